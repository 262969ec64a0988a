#pragma once
// ProgressBar: a bar whose width shows a fraction: minSize at 0, the whole fill area at 1. The width
// is applied at the end of the frame, once layout has settled the fill area's width; a bar that is
// hidden keeps the last fraction and shows it at the end of the first frame it is visible again.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

namespace lg {

class Engine;

class ProgressBar : public Component {
public:
    ~ProgressBar() override;

    /// The rectangle whose width is the bar's full length.
    Ref<RectTransform> barFillArea;
    /// The rectangle that grows with the progress.
    Ref<RectTransform> bar;
    /// Width of the bar at progress 0 (rounded ends need some room).
    float minSize = 60;

    /// Shows a fraction from 0 to 1 (values outside are clamped, NaN counts as 0).
    void SetProgress(float progress);
    /// The last fraction asked for.
    float progress() const { return progress_; }
    /// True while a fraction waits for the end of a frame (or for the bar to be shown).
    bool hasPendingProgress() const { return pending_; }
    /// The width the bar gets for a fraction, with the fill area as it is now.
    float BarWidthFor(float progress) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ScheduleApply();
    void CancelApply();
    void Apply();

    float progress_ = 0;
    bool pending_ = false;
    int hookId_ = 0;
    Engine* hookEngine_ = nullptr;
};

}  // namespace lg
