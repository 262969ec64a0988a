#include "src/ui/safe_area_adjuster.h"

#include <algorithm>
#include <memory>

#include "engine/platform/application.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace lg {

Vec2 SafeAreaAdjuster::Insets(const Rect& safeArea, float displayHeight, float scale) {
    if (scale <= 0) scale = 1;
    // y is measured from the bottom, so the lower margin is y and the upper one what is left above.
    const float bottom = std::max(0.0f, safeArea.y);
    const float top = std::max(0.0f, displayHeight - (safeArea.y + safeArea.height));
    return {bottom / scale, top / scale};
}

float SafeAreaAdjuster::SideInset(const Rect& safeArea, float displayWidth, float scale) {
    if (scale <= 0) scale = 1;
    const float left = std::max(0.0f, safeArea.x);
    const float right = std::max(0.0f, displayWidth - (safeArea.x + safeArea.width));
    return std::max(left, right) / scale;
}

// A banner network may move the safe area once it is up, and a turned phone the window: both
// show here, so the screen follows without knowing who moved it.
void SafeAreaAdjuster::LateUpdate() {
    if (!(Canvas::screenSize() == appliedFor_) || !(Application::safeArea() == appliedSafe_)) ApplySafeArea();
}

void SafeAreaAdjuster::ApplySafeArea() {
    appliedFor_ = Canvas::screenSize();
    appliedSafe_ = Application::safeArea();
    const Vec2 display = Application::screenSize();
    if (display.y <= 0) return;
    Canvas* canvas = Canvas::Main();
    const float scale = canvas ? canvas->scaleFactor() : Canvas::DefaultScaleFactor();
    const Rect safe = appliedSafe_;
    const Vec2 insets = Insets(safe, display.y, scale);
    RectTransform& r = RectT();
    r.SetOffsetMin({r.offsetMin().x, insets.x});
    r.SetOffsetMax({r.offsetMax().x, -insets.y});
    // Stretched across: the width shrinks about the middle, the position across stays as it is.
    if (r.anchorMin().x != r.anchorMax().x) {
        const float side = SideInset(safe, display.x, scale);
        r.SetSizeDelta({-2 * side, r.sizeDelta().y});
    }
}

void SafeAreaAdjuster::Start() { ApplySafeArea(); }

}  // namespace lg
