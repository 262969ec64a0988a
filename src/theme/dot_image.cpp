/*
 * Moves a dot between two edges with one animation per axis, while its opacity follows a clock of
 * its own. Spawned picks the ends, works out the travel time and starts both animations; Update
 * adds up age_, fades through OpacityAt and, once the time is up, puts the dot on its end point
 * and calls Die. busy_ is set only during a trip, so Update does nothing outside one.
 */
#include "src/theme/dot_image.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "src/ui/ui_animation.h"

namespace lg {

namespace {

// The type is set only on creation, so a slot must be asked for with the same type each time.
UIAnimation& Kept(GameObject& g, Ref<UIAnimation>& slot, UIAnimation::Type type) {
    if (!slot) {
        UIAnimation& a = g.AddComponent<UIAnimation>();
        a.type = type;
        slot = Ref<UIAnimation>(&a);
    }
    UIAnimation& a = *slot;
    a.destroyOnFinish = false;
    a.useCurrentFrom = false;
    a.OnAnimationFinished = nullptr;
    a.style = UIAnimation::Style::Linear;
    a.loopType = UIAnimation::LoopType::None;
    return a;
}

}  // namespace

Vec2 DotImage::PointOn(Edge edge, Vec2 area) {
    const float hw = area.x / 2, hh = area.y / 2;
    switch (edge) {
        case Edge::Top: return {Random::Range(-hw, hw), hh};
        case Edge::Bottom: return {Random::Range(-hw, hw), -hh};
        case Edge::Left: return {-hw, Random::Range(-hh, hh)};
        case Edge::Right: return {hw, Random::Range(-hh, hh)};
    }
    return {0, 0};
}

// With travel 10 and fadeDuration 1, age 0.5 gives 0.5 and age 9.75 gives 0.25. With travel 1 the
// fade is cut to 0.5, so full opacity is reached only at the midpoint. The early return keeps a
// zero fade from dividing by zero.
float DotImage::OpacityAt(float age, float travel, float fadeDuration) {
    const float f = std::min(fadeDuration, travel / 2);
    if (f <= 0) return age < travel ? 1.0f : 0.0f;
    return std::clamp(std::min(age / f, (travel - age) / f), 0.0f, 1.0f);
}

void DotImage::Spawned() {
    const Vec2 area = ParentRectT().size();
    const int from = Random::Range(0, 4);
    const int to = (from + Random::Range(1, 4)) % 4;  // any edge but the one it starts on
    start_ = PointOn(static_cast<Edge>(from), area);
    end_ = PointOn(static_cast<Edge>(to), area);
    // A speed of zero or less gives a trip of no length, which the next Update ends.
    travel_ = speed > 0 ? (end_ - start_).Length() / speed : 0;
    age_ = 0;

    // Whatever an earlier trip left running stops; the dot starts unseen.
    for (Ref<UIAnimation>* a : {&moveX_, &moveY_})
        if (*a) (*a)->Stop();
    CG().SetAlpha(0);
    RectTransform& r = RectT();
    r.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    r.SetAnchoredPosition(start_);

    UIAnimation& x = Kept(gameObject(), moveX_, UIAnimation::Type::PositionX);
    x.fromValue = start_.x;
    x.toValue = end_.x;
    x.duration = travel_;
    x.Play();
    UIAnimation& y = Kept(gameObject(), moveY_, UIAnimation::Type::PositionY);
    y.fromValue = start_.y;
    y.toValue = end_.y;
    y.duration = travel_;
    y.Play();
    busy_ = true;
}

void DotImage::Update() {
    if (!busy_) return;
    Engine::Current().RequestFrame();
    age_ += Engine::Current().deltaTime();
    if (age_ >= travel_) {
        busy_ = false;
        for (Ref<UIAnimation>* a : {&moveX_, &moveY_})
            if (*a) (*a)->Stop();
        RectT().SetAnchoredPosition(end_);
        Die();
        return;
    }
    CG().SetAlpha(OpacityAt(age_, travel_, fadeDuration));
}

}  // namespace lg
