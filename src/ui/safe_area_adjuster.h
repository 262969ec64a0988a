#pragma once
// SafeAreaAdjuster: keeps an element inside the device's safe area (clear of notches, rounded
// corners and the home bar) by insetting its top and bottom edges. Runs when the element starts.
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

    void Start() override;
};

}  // namespace lg
