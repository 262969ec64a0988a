#pragma once
// RectTransformUtility: between screen points (pixels, y up from the window's bottom-left) and an
// element's local space (origin at its pivot), through every scale and turn on the way.
#include "engine/core/math.h"

namespace lg {

class RectTransform;

class RectTransformUtility {
public:
    /// The screen point in the element's local space; false when the element is collapsed (zero scale).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, Vec2* localPoint);
    /// Whether the screen point lies inside the element's rectangle.
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint);
    /// A local point of the element on screen.
    static Vec2 LocalPointToScreenPoint(const RectTransform& rect, Vec2 localPoint);
    /// The screen box (pixels, y up) that holds the element's rectangle, turned or not.
    static Rect ScreenRect(const RectTransform& rect);
    /// The element's pivot on screen.
    static Vec2 WorldToScreenPoint(const RectTransform& rect) { return LocalPointToScreenPoint(rect, {0, 0}); }
};

}  // namespace lg
