#pragma once
// UIAnimation: animates one property of one interface element (a position, scale, turn, size,
// colour or opacity) from a start value to an end value over a duration, with an easing style, an
// optional start delay, looping and a finish callback. An element may carry several.
//
// Made from code through the static creators, which reuse the element's live animation of the same
// type (taking over a running one: new values and duration, other settings kept) and return it
// unplayed; or placed on an element with playOnStart.
//
//   UIAnimation& a = UIAnimation::Alpha(group, 0, 1, 0.5f);
//   a.style = UIAnimation::Style::EaseOut;
//   a.OnAnimationFinished = [](GameObject&) { ... };
//   a.Play();
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/animation_curve.h"

namespace lg {

class CanvasGroup;
class Graphic;
class RectTransform;

class UIAnimation : public Component {
public:
    enum class Type { PositionX = 0, PositionY = 1, ScaleX = 2, ScaleY = 3, RotationZ = 4, Width = 5, Height = 6, Color = 7, Alpha = 8 };
    enum class LoopType { None = 0, Repeat = 1, Reverse = 2 };
    enum class Style { Linear = 0, EaseIn = 1, EaseOut = 2, Custom = 3 };

    /// Free label set in the scene.
    std::string id;
    Type type = Type::PositionX;
    LoopType loopType = LoopType::None;
    Style style = Style::Linear;
    /// Seconds of one run.
    float duration = 0;
    /// Seconds to wait after Play before the run starts.
    float startDelay = 0;
    /// Apply the start value as soon as the animation is played.
    bool startOnFirstFrame = false;
    /// Take the start value from the property when played.
    bool useCurrentFrom = false;
    /// Play when the element starts.
    bool playOnStart = false;
    /// Easing of the Custom style, evaluated at t in [0, 1].
    AnimationCurve animationCurve;
    float elapsedTime = 0;
    float fromValue = 0;
    float toValue = 0;
    ::lg::Color fromColor = ::lg::Color::White();
    ::lg::Color toColor = ::lg::Color::White();
    bool isPlaying = false;
    /// Remove the component when a non-looping run ends.
    bool destroyOnFinish = false;
    /// Removal requested; never reused by the creators.
    bool isDestroyed = false;
    /// Called with the element when a non-looping run ends.
    std::function<void(GameObject&)> OnAnimationFinished;

    /// Starts a run (restarts a running one). Logs an error and does nothing when the element
    /// lacks the graphic (Color) or opacity group (Alpha) the type needs.
    void Play();
    /// Ends the run (and a pending delayed start); the property keeps its value.
    void Stop();
    bool IsPlaying() const { return isPlaying; }
    /// Marks the component destroyed and removes it from the element (at the end of the frame).
    void DestroyAnimation();

    static void DestroyAllAnimations(GameObject& element);
    /// The element's first animation of that type, or nullptr.
    static UIAnimation* GetAnimation(GameObject& element, Type type);
    /// The element's first live animation of that type, or a new one; sets duration,
    /// useCurrentFrom and destroyOnFinish = true.
    static UIAnimation& CreateUIAnimation(GameObject& element, Type type, float duration, bool useCurrentFrom);

    static UIAnimation& PositionX(RectTransform& rect, float from, float to, float duration);
    static UIAnimation& PositionX(RectTransform& rect, float to, float duration);
    static UIAnimation& PositionY(RectTransform& rect, float from, float to, float duration);
    static UIAnimation& PositionY(RectTransform& rect, float to, float duration);
    static UIAnimation& ScaleX(RectTransform& rect, float from, float to, float duration);
    static UIAnimation& ScaleX(RectTransform& rect, float to, float duration);
    static UIAnimation& ScaleY(RectTransform& rect, float from, float to, float duration);
    static UIAnimation& ScaleY(RectTransform& rect, float to, float duration);
    static UIAnimation& RotationZ(RectTransform& rect, float from, float to, float duration);
    static UIAnimation& RotationZ(RectTransform& rect, float to, float duration);
    static UIAnimation& Width(RectTransform& rect, float from, float to, float duration);
    static UIAnimation& Width(RectTransform& rect, float to, float duration);
    static UIAnimation& Height(RectTransform& rect, float from, float to, float duration);
    static UIAnimation& Height(RectTransform& rect, float to, float duration);
    static UIAnimation& Alpha(CanvasGroup& group, float from, float to, float duration);
    static UIAnimation& Alpha(CanvasGroup& group, float to, float duration);
    static UIAnimation& Color(Graphic& graphic, ::lg::Color from, ::lg::Color to, float duration);
    static UIAnimation& Color(Graphic& graphic, ::lg::Color to, float duration);

    /// Eased t for a style (the curve serves Custom).
    static float Ease(Style style, float t, const AnimationCurve& curve);
    static const char* TypeName(Type type);

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static UIAnimation& Numeric(GameObject& element, Type type, const float* from, float to, float duration);
    bool FindTargets();
    float ReadCurrent() const;
    ::lg::Color ReadCurrentColor() const;
    void ApplyValue(float time);
    void BeginRun();

    Ref<Graphic> graphic_;
    Ref<CanvasGroup> group_;
    RoutineId delayRoutine_ = 0;
    /// A delayed start was waiting when the element was hidden; it waits again when it shows.
    bool delayPending_ = false;
};

}  // namespace lg
