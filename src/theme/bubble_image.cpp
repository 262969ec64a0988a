#include "src/theme/bubble_image.h"

#include "engine/core/random.h"
#include "src/ui/ui_animation.h"

namespace lg {

namespace {

// A kept animation of the decoration's own: replayed on every spawn, never removed.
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
    return a;
}

}  // namespace

void BubbleImage::Spawned() {
    RectTransform& r = RectT();
    const Vec2 area = ParentRectT().size();
    const float s = Random::Range(minSize, maxSize);
    const float share = maxSize > 0 ? s / maxSize : 1;
    r.SetSizeDelta({s, s});
    const Vec2 start = r.anchoredPosition();

    UIAnimation& rise = Kept(gameObject(), rise_, UIAnimation::Type::PositionY);
    rise.fromValue = start.y;
    rise.toValue = area.y / 2 + s;
    rise.duration = maxDuration + (minDuration - maxDuration) * share;
    // A curve left unset reads as a straight line rather than a bubble stuck at the bottom.
    rise.style = floatAnimCurve.length() > 0 ? UIAnimation::Style::Custom : UIAnimation::Style::Linear;
    rise.animationCurve = floatAnimCurve;
    rise.loopType = UIAnimation::LoopType::None;
    rise.Play();

    UIAnimation& sway = Kept(gameObject(), sway_, UIAnimation::Type::PositionX);
    sway.fromValue = start.x - s;
    sway.toValue = start.x + s;
    sway.duration = kSwayDuration;
    sway.style = swayAnimCurve.length() > 0 ? UIAnimation::Style::Custom : UIAnimation::Style::Linear;
    sway.animationCurve = swayAnimCurve;
    sway.loopType = UIAnimation::LoopType::Reverse;
    sway.Play();
    busy_ = true;
}

void BubbleImage::LateUpdate() {
    // After the animations of the frame: a bubble that reached the top goes back at once.
    if (!busy_ || !rise_ || rise_->IsPlaying()) return;
    busy_ = false;
    if (sway_) sway_->Stop();
    Die();
}

}  // namespace lg
