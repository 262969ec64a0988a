#include "src/ui/progress_bar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"

namespace lg {

namespace {
float Clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
}  // namespace

ProgressBar::~ProgressBar() { CancelApply(); }

void ProgressBar::SetProgress(float progress) {
    progress_ = Clamp01(progress);
    pending_ = true;
    if (isActiveAndEnabled()) ScheduleApply();
    // Otherwise OnEnable picks it up.
}

float ProgressBar::BarWidthFor(float progress) const {
    const float full = barFillArea ? barFillArea->rect().width : 0.0f;
    return minSize + (full - minSize) * Clamp01(progress);
}

void ProgressBar::OnEnable() {
    if (pending_) ScheduleApply();
}

void ProgressBar::OnDisable() { CancelApply(); }
void ProgressBar::OnDestroy() { CancelApply(); }

void ProgressBar::ScheduleApply() {
    if (hookId_ != 0) return;
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return;
    // Layout hooks run in the order they were added; the canvas's came first, so this one sees
    // the fill area as the layout pass of this frame left it.
    Ref<ProgressBar> self(this);
    hookEngine_ = engine;
    hookId_ = engine->AddHook(FramePhase::Layout, [self] {
        if (self) self->Apply();
    });
}

void ProgressBar::CancelApply() {
    if (hookId_ != 0 && hookEngine_ && Engine::CurrentOrNull() == hookEngine_) hookEngine_->RemoveHook(hookId_);
    hookId_ = 0;
    hookEngine_ = nullptr;
}

void ProgressBar::Apply() {
    CancelApply();
    if (!pending_ || !isActiveAndEnabled()) return;
    pending_ = false;
    if (bar) bar->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, BarWidthFor(progress_));
}

}  // namespace lg
