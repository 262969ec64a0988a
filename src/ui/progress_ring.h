#pragma once
// ProgressRing: a fraction shown as a ring made of two half rings. The first half turns from 180 to
// 0 degrees while the fraction goes from 0 to 0.5, the second half does the same from 0.5 to 1.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

namespace lg {

class ProgressRing : public Component {
public:
    Ref<RectTransform> firstHalf;
    Ref<RectTransform> secondHalf;

    /// Shows a fraction from 0 to 1 (values outside are clamped, NaN counts as 0).
    void SetProgress(float percent);
    float progress() const { return progress_; }

    /// Rotations of the two halves for a fraction, in degrees.
    static float FirstHalfRotation(float percent);
    static float SecondHalfRotation(float percent);

    /// A new ring shows progress 0 (or whatever was set before it started).
    void Awake() override { Apply(); }
    void Start() override { Apply(); }

private:
    void Apply();

    float progress_ = 0;
};

}  // namespace lg
