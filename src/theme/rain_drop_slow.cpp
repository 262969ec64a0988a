/*
 * Takes a drop through three states. Spawned finds or makes the area's shared trail pool, starts
 * the slide and enters Dropping, where Update shrinks the drop and emits trail drops. The slide's
 * finish call or the size limit moves it to Waiting, which lasts until trail_ is empty; then it
 * turns Idle and calls Die. Each trail drop leaves trail_ when its fade ends, and that is what
 * lets the wait finish.
 */
#include "src/theme/rain_drop_slow.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/ui/graphic.h"
#include "src/support/pool_object.h"
#include "src/ui/ui_animation.h"

namespace lg {

void RainDropSlow::Spawned() {
    RectTransform& r = RectT();
    GameObject* parent = gameObject().parent();
    const Vec2 area = ParentRectT().size();
    StopAnimations();

    TrailPool* shared = parent ? parent->GetComponent<TrailPool>() : nullptr;
    if (parent && !shared) shared = &parent->AddComponent<TrailPool>();
    if (shared && !shared->pool && rainDropTemplate) {
        // One copy is asked for up front so that the loop below has a graphic to read the colour
        // from, before any fade has changed it.
        shared->pool = std::make_unique<ObjectPool>(rainDropTemplate, 1, parent, ObjectPool::PoolBehaviour::Transparent);
        for (const auto& copy : shared->pool->poolObjects())
            if (copy)
                if (Graphic* g = copy->GetComponent<Graphic>()) shared->templateColor = g->color();
    }
    trailPool_ = Ref<TrailPool>(shared);

    const float s = Random::Range(minSize, maxSize);
    r.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    r.SetSizeDelta({s, s});
    // Centred half a drop beyond the edge, so it starts just out of view: an area 800 high and a
    // size of 20 give a slide from 410 to -410.
    r.SetAnchoredPosition({Random::Range(-area.x / 2, area.x / 2), (area.y + s) / 2});
    UIAnimation& slide = Plain(UIAnimation::PositionY(r, (area.y + s) / 2, -(area.y + s) / 2,
                                                      Random::Range(minDuration, maxDuration)));
    Ref<RainDropSlow> self(this);
    // Acts only on a drop still in Dropping, so a finish call cannot pull one that is already Idle
    // back to Waiting.
    slide.OnAnimationFinished = [self](GameObject&) {
        if (self && self->state_ == State::Dropping) self->state_ = State::Waiting;
    };
    slide.Play();
    state_ = State::Dropping;
    trailTimer_ = 0;
    if (trail_.capacity() == 0) trail_.reserve(16);  // steady frames then add no memory
}

void RainDropSlow::Update() {
    const float dt = Time::deltaTime();
    if (state_ != State::Idle) Engine::Current().RequestFrame();
    if (state_ == State::Dropping) {
        RectTransform& r = RectT();
        const Vec2 size = r.sizeDelta();
        const Vec2 smaller{std::max(size.x - shrinkRate * dt, 0.0f), std::max(size.y - shrinkRate * dt, 0.0f)};
        r.SetSizeDelta(smaller);
        // From size 20, losing 2 a second, the limit of 6 is reached after 7 seconds: an 8 second
        // slide is cut short, a 4 second one ends at size 12.
        if (smaller.x <= minShrinkSize) {
            StopAnimations();
            state_ = State::Waiting;
        }
        trailTimer_ += dt;
        if (trailTimer_ >= rainDropSpacing) {
            // Starting again from zero means at most one trail drop a frame, however long the
            // frame was.
            trailTimer_ = 0;
            EmitTrailDrop();
        }
    } else if (state_ == State::Waiting) {
        // Trail drops destroyed with another area read empty and are not waited for.
        trail_.erase(std::remove_if(trail_.begin(), trail_.end(), [](const Ref<GameObject>& d) { return !d; }), trail_.end());
        if (trail_.empty()) {
            state_ = State::Idle;
            Die();
        }
    }
}

void RainDropSlow::EmitTrailDrop() {
    ObjectPool* pool = trailPool();
    if (!pool) return;
    GameObject* drop = pool->GetObject();
    if (!drop) return;
    const float offset = trailRight_ ? Random::Range(0.0f, rainDropOffset) : Random::Range(-rainDropOffset, 0.0f);
    trailRight_ = !trailRight_;
    const RectTransform& r = RectT();
    RectTransform& t = drop->rect();
    t.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    t.SetSizeDelta({r.sizeDelta().x * rainDropScaleDown, r.sizeDelta().y * rainDropScaleDown});
    t.SetAnchoredPosition({r.anchoredPosition().x + offset, r.anchoredPosition().y});
    Graphic* g = drop->GetComponent<Graphic>();
    if (!g) {  // nothing to show or fade
        ObjectPool::ReturnObjectToPool(*drop);
        return;
    }
    trail_.emplace_back(drop);
    // A reused copy still has the transparent end colour of its last fade, so the start colour
    // comes from the pool's record and not from the graphic.
    const Color from = trailPool_->templateColor;
    g->SetColor(from);
    UIAnimation& fade = UIAnimation::Color(*g, from, Color(1, 1, 1, 0), rainDropFadeDuration);
    fade.destroyOnFinish = false;  // replayed by the trail drop's next use
    fade.style = UIAnimation::Style::Linear;
    fade.loopType = UIAnimation::LoopType::None;
    fade.startDelay = rainDropStayDuration;
    Ref<RainDropSlow> self(this);
    // The trail drop goes back even when the slow drop no longer exists, which is why
    // ReturnTrailDrop is static; only the list update needs self.
    fade.OnAnimationFinished = [self](GameObject& faded) {
        ReturnTrailDrop(faded);
        if (self) self->ForgetTrailDrop(faded);
    };
    fade.Play();
}

void RainDropSlow::ReturnTrailDrop(GameObject& drop) {
    PoolObject* po = drop.GetComponent<PoolObject>();
    if (po && po->pool) ObjectPool::ReturnObjectToPool(drop);
    else GameObject::Destroy(&drop);  // its pool was forgotten: nothing would hand it out again
}

// Does nothing when the drop is not listed. The loop must end at the erase, which invalidates the
// iterator.
void RainDropSlow::ForgetTrailDrop(GameObject& drop) {
    for (auto it = trail_.begin(); it != trail_.end(); ++it)
        if (it->get() == &drop) {
            trail_.erase(it);
            break;
        }
}

void RainDropSlow::OnDestroy() {
    // The pool's parking place may be going too; the next spawn makes a new one.
    if (trailPool_) trailPool_->pool.reset();
}

}  // namespace lg
