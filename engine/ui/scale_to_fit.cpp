/*
 * Derives one uniform scale from the tighter axis of content against parent, then rewrites this
 * object's anchors, pivot, offsets and scale from it.
 */
#include "engine/ui/scale_to_fit.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace lg {

float ScaleToFit::ScaleFor(Vec2 parent, Vec2 content, float margin) {
    float s = 1;
    if (content.x > 0) s = std::min(s, std::max(0.0f, parent.x - 2 * margin) / content.x);
    if (content.y > 0) s = std::min(s, std::max(0.0f, parent.y - 2 * margin) / content.y);
    return std::max(s, 0.05f);
}

void ScaleToFit::Fit() {
    GameObject* parent = gameObject().parent();
    if (!parent || !content) return;
    const Vec2 area = parent->rect().rect().size();
    // A parent 400 wide, content 800 wide and margin 40 give 320 / 800 = 0.4, so the rectangle
    // grows to 1000, 300 on each side.
    const float s = ScaleFor(area, content->rect().size(), margin);
    RectTransform& r = rectTransform();
    // Stretched over the parent, grown so that once scaled it covers the parent again.
    const Vec2 grow = (area / s - area) / 2;
    r.SetAnchors({0, 0}, {1, 1});
    r.SetPivot({0.5f, 0.5f});
    if (!(r.offsetMin() == Vec2{-grow.x, -grow.y})) r.SetOffsetMin({-grow.x, -grow.y});
    if (!(r.offsetMax() == grow)) r.SetOffsetMax(grow);
    r.SetLocalScale(Vec3{s, s, 1});
}

}  // namespace lg
