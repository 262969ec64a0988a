#pragma once
// TransitionInfo: how a screen arrives or leaves — at once, or by a fade or a horizontal swipe of
// a given length and easing. Set with the screen; onTransition fires each time it starts.
#include "engine/ui/animation_curve.h"
#include "engine/ui/ui_event.h"
#include "src/ui/ui_animation.h"

namespace lg {

/// Listeners bound with the screen; raised when a transition starts (not when it ends).
using OnTransitionEvent = UIEvent<>;

struct TransitionInfo {
    enum class Type { Fade = 0, Swipe = 1 };

    /// False: shown or hidden at once.
    bool animate = false;
    Type animationType = Type::Fade;
    /// Seconds, when not immediate.
    float animationDuration = 0;
    UIAnimation::Style animationStyle = UIAnimation::Style::Linear;
    /// Easing of the Custom style.
    AnimationCurve animationCurve;
    OnTransitionEvent onTransition;
};

}  // namespace lg
