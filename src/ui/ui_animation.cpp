/*
 * Drives timed changes of a single property on an interface element. A creator finds or adds the
 * component for that property and fills in the target values, and Play then looks up what the
 * property needs, fixes the start value and starts the run at once or through a waiting routine.
 * While isPlaying is set, Update adds the frame time and ApplyValue turns it into an eased value
 * written to the element. The end of a run either leads back into Play for a loop, or removes the
 * component if asked and calls the finish callback. Play, Stop and the enable and disable hooks
 * share delayRoutine_ and delayPending_, which track a start that is still waiting.
 */
#include "src/ui/ui_animation.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace lg {

namespace {

// Waits out the delay, then calls begin if the animation still exists; the Ref is tested because
// the component may be gone by then. The step comes in as a plain function pointer because
// BeginRun is private: the lambda is written inside a member function, which has the access this
// free function lacks.
Routine DelayedStart(Ref<UIAnimation> self, float delay, void (*begin)(UIAnimation&)) {
    co_await WaitSeconds(delay);
    if (self) begin(*self);
}

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

}  // namespace

const char* UIAnimation::TypeName(Type type) {
    switch (type) {
        case Type::PositionX: return "PositionX";
        case Type::PositionY: return "PositionY";
        case Type::ScaleX: return "ScaleX";
        case Type::ScaleY: return "ScaleY";
        case Type::RotationZ: return "RotationZ";
        case Type::Width: return "Width";
        case Type::Height: return "Height";
        case Type::Color: return "Color";
        case Type::Alpha: return "Alpha";
    }
    // Reached only by a value outside the enum, such as a bad number cast to Type.
    return "?";
}

// Maps linear progress t to eased progress. At t = 0.5, EaseIn gives 0.125 (slow start) and
// EaseOut gives 1 - 0.125 = 0.875 (slow end). The three built-in styles give 0 at 0 and 1 at 1, so
// a run meets its end values exactly; a Custom curve does so only if its own ends are 0 and 1.
float UIAnimation::Ease(Style style, float t, const AnimationCurve& curve) {
    switch (style) {
        case Style::Linear: return t;
        case Style::EaseIn: return t * t * t;
        case Style::EaseOut: {
            const float u = 1 - t;
            return 1 - u * u * u;
        }
        case Style::Custom: return curve.Evaluate(t);
    }
    return t;
}

// --- creators ---------------------------------------------------------------------------------

UIAnimation* UIAnimation::GetAnimation(GameObject& element, Type type) {
    for (UIAnimation* a : element.GetComponents<UIAnimation>())
        if (a->type == type) return a;
    return nullptr;
}

// Reusing the live component keeps two animations from writing the same property each frame. One
// marked isDestroyed is passed over, since it is about to be removed and would take the new run
// with it.
UIAnimation& UIAnimation::CreateUIAnimation(GameObject& element, Type type, float duration, bool useCurrentFrom) {
    UIAnimation* anim = nullptr;
    for (UIAnimation* a : element.GetComponents<UIAnimation>())
        if (a->type == type && !a->isDestroyed) {
            anim = a;
            break;
        }
    if (!anim) {
        anim = &element.AddComponent<UIAnimation>();
        anim->type = type;
    }
    anim->duration = duration;
    anim->useCurrentFrom = useCurrentFrom;
    anim->destroyOnFinish = true;
    return *anim;
}

// A null from means "start at the present value": fromValue is then left alone here and filled in
// by Play.
UIAnimation& UIAnimation::Numeric(GameObject& element, Type type, const float* from, float to, float duration) {
    UIAnimation& a = CreateUIAnimation(element, type, duration, from == nullptr);
    if (from) a.fromValue = *from;
    a.toValue = to;
    return a;
}

// Defines both overloads for one property. Name serves as the method name and as the Type
// enumerator, so the two must be spelt alike. Passing the address of the parameter from is fine
// because Numeric copies the value before it returns.
#define LG_NUMERIC_CREATORS(Name)                                                                  \
    UIAnimation& UIAnimation::Name(RectTransform& rect, float from, float to, float duration) {    \
        return Numeric(rect.gameObject(), Type::Name, &from, to, duration);                        \
    }                                                                                              \
    UIAnimation& UIAnimation::Name(RectTransform& rect, float to, float duration) {                \
        return Numeric(rect.gameObject(), Type::Name, nullptr, to, duration);                      \
    }
LG_NUMERIC_CREATORS(PositionX)
LG_NUMERIC_CREATORS(PositionY)
LG_NUMERIC_CREATORS(ScaleX)
LG_NUMERIC_CREATORS(ScaleY)
LG_NUMERIC_CREATORS(RotationZ)
LG_NUMERIC_CREATORS(Width)
LG_NUMERIC_CREATORS(Height)
#undef LG_NUMERIC_CREATORS

UIAnimation& UIAnimation::Alpha(CanvasGroup& group, float from, float to, float duration) {
    return Numeric(group.gameObject(), Type::Alpha, &from, to, duration);
}

UIAnimation& UIAnimation::Alpha(CanvasGroup& group, float to, float duration) {
    return Numeric(group.gameObject(), Type::Alpha, nullptr, to, duration);
}

UIAnimation& UIAnimation::Color(Graphic& graphic, ::lg::Color from, ::lg::Color to, float duration) {
    UIAnimation& a = CreateUIAnimation(graphic.gameObject(), Type::Color, duration, false);
    a.fromColor = from;
    a.toColor = to;
    return a;
}

UIAnimation& UIAnimation::Color(Graphic& graphic, ::lg::Color to, float duration) {
    UIAnimation& a = CreateUIAnimation(graphic.gameObject(), Type::Color, duration, true);
    a.toColor = to;
    return a;
}

// --- running ----------------------------------------------------------------------------------

bool UIAnimation::FindTargets() {
    // The rectangle (positions, sizes) and the transform (scale, turn) are on every element.
    if (type == Type::Color) {
        graphic_ = Ref<Graphic>(GetComponent<Graphic>());
        if (!graphic_) {
            Log::Error("UIAnimation", std::string("Cannot play the ") + TypeName(type) + " animation on \"" +
                       gameObject().name() + "\": it has no graphic");
            return false;
        }
    } else if (type == Type::Alpha) {
        group_ = Ref<CanvasGroup>(GetComponent<CanvasGroup>());
        if (!group_) {
            Log::Error("UIAnimation", std::string("Cannot play the ") + TypeName(type) + " animation on \"" +
                       gameObject().name() + "\": it has no opacity group");
            return false;
        }
    }
    return true;
}

// Reads the same component that ApplyValue writes for the type, so the two switches must stay in
// step. Alpha depends on group_, which is why Play calls FindTargets first.
float UIAnimation::ReadCurrent() const {
    const RectTransform& r = rectTransform();
    switch (type) {
        case Type::PositionX: return r.anchoredPosition().x;
        case Type::PositionY: return r.anchoredPosition().y;
        case Type::ScaleX: return r.localScale().x;
        case Type::ScaleY: return r.localScale().y;
        case Type::RotationZ: return r.localRotation();
        case Type::Width: return r.sizeDelta().x;
        case Type::Height: return r.sizeDelta().y;
        case Type::Alpha: return group_ ? group_->alpha() : 0.0f;
        case Type::Color: return 0;
    }
    return 0;
}

::lg::Color UIAnimation::ReadCurrentColor() const { return graphic_ ? graphic_->color() : ::lg::Color::White(); }

// Writes the value for a time since the run began. The time is capped at duration, so a late frame
// cannot overshoot: with duration 2, a time of 2.03 gives t = 1. A linear run from 0 to 10 has t =
// 0.25 and value 2.5 at time 0.5. A zero duration goes straight to t = 1, which also avoids
// dividing by zero.
void UIAnimation::ApplyValue(float time) {
    const float t = duration > 0 ? std::min(time, duration) / duration : 1.0f;
    const float e = Ease(style, t, animationCurve);
    if (type == Type::Color) {
        if (!graphic_) return;
        // A Custom curve may leave the range 0 to 1, so colour channels are clamped; the numeric
        // types below are not, which lets a curve swing past the end value.
        graphic_->SetColor({Clamp01(fromColor.r + (toColor.r - fromColor.r) * e),
                            Clamp01(fromColor.g + (toColor.g - fromColor.g) * e),
                            Clamp01(fromColor.b + (toColor.b - fromColor.b) * e),
                            Clamp01(fromColor.a + (toColor.a - fromColor.a) * e)});
        return;
    }
    const float v = fromValue + (toValue - fromValue) * e;
    RectTransform& r = rectTransform();
    // Each case changes one component and reads the others back, so that animations of X and Y, or
    // width and height, can run side by side on one element.
    switch (type) {
        case Type::PositionX: r.SetAnchoredPosition({v, r.anchoredPosition().y}); break;
        case Type::PositionY: r.SetAnchoredPosition({r.anchoredPosition().x, v}); break;
        case Type::ScaleX: { Vec3 s = r.localScale(); s.x = v; r.SetLocalScale(s); break; }
        case Type::ScaleY: { Vec3 s = r.localScale(); s.y = v; r.SetLocalScale(s); break; }
        case Type::RotationZ: r.SetLocalRotation(v); break;
        case Type::Width: r.SetSizeDelta({v, r.sizeDelta().y}); break;
        case Type::Height: r.SetSizeDelta({r.sizeDelta().x, v}); break;
        case Type::Alpha: if (group_) group_->SetAlpha(v); break;
        case Type::Color: break;
    }
}

void UIAnimation::BeginRun() {
    // On the delayed path the routine is finishing as this runs. Clearing its id keeps a later
    // OnDisable from taking it for a start still waiting and running the animation again.
    delayRoutine_ = 0;
    isPlaying = true;
    elapsedTime = 0;
}

void UIAnimation::Play() {
    delayPending_ = false;
    if (delayRoutine_ != 0) {  // a restart drops the start still waiting
        StopRoutine(delayRoutine_);
        delayRoutine_ = 0;
    }
    if (!FindTargets()) return;
    // The start value is read when Play is called, not when the delay is over, so a change made to
    // the property during the wait does not move the starting point.
    if (useCurrentFrom) {
        if (type == Type::Color) fromColor = ReadCurrentColor();
        else fromValue = ReadCurrent();
    }
    // With a delay, this shows the start value throughout the wait; otherwise the element keeps
    // its look until the first Update of the run.
    if (startOnFirstFrame) ApplyValue(0);
    if (startDelay <= 0) {
        BeginRun();
        return;
    }
    // A run that was under way when Play was called must not go on writing values during the new
    // delay.
    isPlaying = false;
    delayRoutine_ = StartRoutine(DelayedStart(Ref<UIAnimation>(this), startDelay, [](UIAnimation& a) { a.BeginRun(); }));
}

void UIAnimation::Stop() {
    isPlaying = false;
    delayPending_ = false;
    if (delayRoutine_ != 0) {
        StopRoutine(delayRoutine_);
        delayRoutine_ = 0;
    }
}

// Stop comes first so that no further Update writes to the property before the component is
// removed at the end of the frame.
void UIAnimation::DestroyAnimation() {
    Stop();
    isDestroyed = true;
    GameObject::Destroy(this);
}

void UIAnimation::DestroyAllAnimations(GameObject& element) {
    for (UIAnimation* a : element.GetComponents<UIAnimation>()) a->DestroyAnimation();
}

void UIAnimation::Start() {
    if (playOnStart) Play();
}

// Only a waiting start is handled here. A run already under way keeps isPlaying and elapsedTime,
// and so its place.
void UIAnimation::OnDisable() {
    // Hiding the element ends the waiting routine; the start it waited for must not be lost, or a
    // delayed run (and whatever waits for its finish) would never come once the element shows again.
    if (delayRoutine_ != 0) delayPending_ = true;
    delayRoutine_ = 0;
}

void UIAnimation::OnEnable() {
    if (!delayPending_) return;
    delayPending_ = false;
    // The wait begins again with the whole startDelay; time already waited before hiding is not
    // counted.
    delayRoutine_ = StartRoutine(DelayedStart(Ref<UIAnimation>(this), startDelay, [](UIAnimation& a) { a.BeginRun(); }));
}

void UIAnimation::Update() {
    if (!isPlaying) return;
    Engine::Current().RequestFrame();  // also through a stretch that looks the same (a delay)
    elapsedTime += Time::deltaTime();
    ApplyValue(elapsedTime);
    // The end value has been applied by now, as ApplyValue caps the time. Any time beyond duration
    // is dropped, since BeginRun resets elapsedTime to 0 for the next loop.
    if (elapsedTime < duration) return;
    isPlaying = false;
    if (loopType == LoopType::Reverse) {
        // Play would otherwise read the start value afresh and overwrite the swapped one. Swapping
        // both pairs saves asking for the type; a run from 0 to 1 is followed by one from 1 to 0,
        // then 0 to 1 again.
        useCurrentFrom = false;
        std::swap(fromValue, toValue);
        std::swap(fromColor, toColor);
    }
    if (loopType == LoopType::Repeat || loopType == LoopType::Reverse) {
        // Going through Play means that startDelay applies before each loop, not just the first.
        Play();
        return;
    }
    // Marked destroyed before the callback runs, so a creator called from it adds a fresh
    // component instead of reusing this one.
    if (destroyOnFinish) DestroyAnimation();
    if (OnAnimationFinished) {
        // The callback may start a new animation on this element or replace this callback.
        auto finished = OnAnimationFinished;
        finished(gameObject());
    }
}

}  // namespace lg
