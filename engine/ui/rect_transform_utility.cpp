#include "engine/ui/rect_transform_utility.h"

#include "engine/ui/rect_transform.h"

namespace lg {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                              Vec2* localPoint) {
    const float sf = rect.canvasScaleFactor();
    Affine2 inv;
    if (!rect.LocalToCanvas().Inverse(&inv)) return false;
    *localPoint = inv.Apply(screenPoint / sf);
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint) {
    Vec2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, &local)) return false;
    return rect.rect().Contains(local);
}

Vec2 RectTransformUtility::LocalPointToScreenPoint(const RectTransform& rect, Vec2 localPoint) {
    return rect.LocalToCanvas().Apply(localPoint) * rect.canvasScaleFactor();
}

}  // namespace lg
