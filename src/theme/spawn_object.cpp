#include "src/theme/spawn_object.h"

#include "src/support/object_pool.h"
#include "src/ui/ui_animation.h"

namespace lg {

RectTransform& SpawnObject::ParentRectT() const {
    GameObject* parent = gameObject().parent();
    return parent ? parent->rect() : gameObject().rect();
}

UIAnimation& SpawnObject::Plain(UIAnimation& animation) {
    // Kept when it ends, so that the next life of the copy replays it instead of adding another.
    animation.destroyOnFinish = false;
    animation.style = UIAnimation::Style::Linear;
    animation.loopType = UIAnimation::LoopType::None;
    animation.startDelay = 0;
    animation.OnAnimationFinished = nullptr;
    return animation;
}

void SpawnObject::StopAnimations() {
    for (const auto& c : gameObject().components())  // no list made: this runs on every spawn
        if (auto* a = dynamic_cast<UIAnimation*>(c.get())) a->Stop();
}

void SpawnObject::Die() { ObjectPool::ReturnObjectToPool(gameObject()); }

void SpawnObject::FadeIn(float duration) {
    CG().SetAlpha(0);
    // Plain: a reused fade must not carry the last fade-out's return.
    UIAnimation& a = Plain(UIAnimation::Alpha(CG(), 0, 1, duration));
    a.Play();
}

void SpawnObject::FadeOut(float duration) {
    UIAnimation& a = Plain(UIAnimation::Alpha(CG(), 1, 0, duration));
    Ref<SpawnObject> self(this);
    a.OnAnimationFinished = [self](GameObject&) {
        if (self) self->Die();
    };
    a.Play();
}

}  // namespace lg
