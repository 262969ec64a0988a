/*
 * Runs two animations side by side: a vertical fall, whose finish callback returns the flake to
 * its pool, and a horizontal sway that reverses back and forth around the spawn position. The
 * flake's size sets both the fall time and the sway width.
 */
#include "src/theme/snow_flake.h"

#include "engine/core/random.h"
#include "src/ui/ui_animation.h"

namespace lg {

void SnowFlake::Spawned() {
    RectTransform& r = RectT();
    const Vec2 area = ParentRectT().size();
    const float s = Random::Range(minSize, maxSize);
    const float share = maxSize > 0 ? s / maxSize : 1;
    r.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    r.SetSizeDelta({s, s});
    const float x0 = Random::Range(-area.x / 2, area.x / 2);
    r.SetAnchoredPosition({x0, area.y / 2 + s});

    // With the defaults, size 30 gives share 1 and a 6 s fall; size 10 gives share 1/3 and 10 s.
    UIAnimation& fall = UIAnimation::PositionY(r, area.y / 2 + s, -area.y / 2 - s, maxDuration + (minDuration - maxDuration) * share);
    Ref<SnowFlake> self(this);
    fall.OnAnimationFinished = [self](GameObject&) {
        if (self) self->Die();
    };
    fall.Play();

    const float amount = minSwayAmount + (maxSwayAmount - minSwayAmount) * share;
    const float side = Random::Value() < 0.5f ? -1.0f : 1.0f;
    const float t = Random::Range(minSwayDuration, maxSwayDuration);
    UIAnimation& sway = UIAnimation::PositionX(r, x0 - side * amount, x0 + side * amount, t);
    sway.style = UIAnimation::Style::Custom;
    sway.animationCurve = swayAnimCurve;
    sway.loopType = UIAnimation::LoopType::Reverse;
    sway.Play();
    // Starts the sway part-way through, so flakes spawned together do not swing in step.
    sway.elapsedTime = Random::Range(0.0f, t);
}

}  // namespace lg
