/*
 * Each spawn draws a scale, a horizontal position and a duration, then runs one linear fall from
 * the area's top edge to its bottom edge, whose finish callback returns the drop to its pool.
 */
#include "src/theme/rain_drop_fast.h"

#include "engine/core/random.h"
#include "src/ui/ui_animation.h"

namespace lg {

void RainDropFast::Spawned() {
    RectTransform& r = RectT();
    const Vec2 area = ParentRectT().size();
    const float s = Random::Range(minScale, maxScale);
    r.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    r.SetLocalScale(Vec3{s, s, 1});
    r.SetAnchoredPosition({Random::Range(-area.x / 2, area.x / 2), area.y / 2});
    UIAnimation& fall = Plain(UIAnimation::PositionY(r, area.y / 2, -area.y / 2, Random::Range(minDuration, maxDuration)));
    Ref<RainDropFast> self(this);
    fall.OnAnimationFinished = [self](GameObject&) {
        if (self) self->Die();
    };
    fall.Play();
}

}  // namespace lg
