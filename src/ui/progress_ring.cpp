#include "src/ui/progress_ring.h"

#include <algorithm>
#include <cmath>

namespace lg {

namespace {
float Clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
}  // namespace

float ProgressRing::FirstHalfRotation(float percent) { return 180.0f - 180.0f * Clamp01(2 * Clamp01(percent)); }

float ProgressRing::SecondHalfRotation(float percent) {
    return 180.0f - 180.0f * Clamp01(2 * (Clamp01(percent) - 0.5f));
}

void ProgressRing::SetProgress(float percent) {
    progress_ = Clamp01(percent);
    Apply();
}

void ProgressRing::Apply() {
    // Only the turn about the screen's normal changes; scale and placement stay as the scene set them.
    if (firstHalf) firstHalf->SetLocalRotation(FirstHalfRotation(progress_));
    if (secondHalf) secondHalf->SetLocalRotation(SecondHalfRotation(progress_));
}

}  // namespace lg
