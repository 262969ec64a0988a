/*
 * Converts points between an element's local space and the screen in two steps: the LocalToCanvas
 * map covers position, scale and rotation, and the canvas scale factor turns canvas units into
 * pixels.
 */
#include "engine/ui/rect_transform_utility.h"

#include <algorithm>

#include "engine/ui/rect_transform.h"

namespace lg {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                              Vec2* localPoint) {
    const float sf = rect.canvasScaleFactor();
    Affine2 inv;
    // A map flattened by a zero scale has no inverse; localPoint is then left unwritten.
    if (!rect.LocalToCanvas().Inverse(&inv)) return false;
    *localPoint = inv.Apply(screenPoint / sf);
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint) {
    Vec2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, &local)) return false;
    return rect.rect().Contains(local);
}

Rect RectTransformUtility::ScreenRect(const RectTransform& rect) {
    Vec2 c[4];
    rect.GetWorldCorners(c);
    const float sf = rect.canvasScaleFactor();
    // A turned element's corners have no fixed order on screen, so the box comes from the extremes
    // of all four.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0 * sf, y0 * sf, (x1 - x0) * sf, (y1 - y0) * sf};
}

Vec2 RectTransformUtility::LocalPointToScreenPoint(const RectTransform& rect, Vec2 localPoint) {
    return rect.LocalToCanvas().Apply(localPoint) * rect.canvasScaleFactor();
}

}  // namespace lg
