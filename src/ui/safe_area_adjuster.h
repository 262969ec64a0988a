#pragma once
// SafeAreaAdjuster: keeps an element inside the device's safe area (clear of notches, rounded
// corners and the home bar) by insetting its top and bottom edges, and both side edges by the
// larger side margin (a phone on its side has its notch left or right; equal sides keep a swipe's
// resting place in the middle). Runs when the element starts and again whenever the window
// changes size (a turned phone moves the notch) or the safe area moves (a banner network that
// comes up can take some of it).
#include "engine/core/math.h"
#include "src/ui/ui_base.h"

namespace lg {

class SafeAreaAdjuster : public UIBase {
public:
    /// Insets the rectangle's top and bottom edges by the safe area's margins, in canvas units.
    void ApplySafeArea();
    /// The (bottom, top) insets in canvas units for a safe area (y from the display's bottom) on a
    /// display of height displayHeight drawn at scale.
    static Vec2 Insets(const Rect& safeArea, float displayHeight, float scale);
    /// The larger of the left and right margins in canvas units, on a display that wide.
    static float SideInset(const Rect& safeArea, float displayWidth, float scale);

    void Start() override;
    void LateUpdate() override;

private:
    Vec2 appliedFor_{-1, -1};
    Rect appliedSafe_{};
};

}  // namespace lg
