#include "src/theme/ui_line.h"

#include <cmath>

#include "engine/ui/affine2.h"
#include "engine/ui/draw_context.h"
#include "engine/ui/rect_transform.h"

namespace lg {

void UILine::SetEnds(Vec2 a, Vec2 b) {
    while (linePoints.size() < 2) linePoints.push_back({0, 0});
    linePoints[0] = a;
    linePoints[1] = b;
    Redraw();
}

void UILine::Redraw() {
    // The draw list is made from the points every frame; the rectangle is marked so that anything
    // caching the element's look (layout, tests) sees the change.
    rectTransform().SetDirty();
}

void UILine::AppendDrawCommands(const DrawContext& context, DrawList& out) const {
    const bool rounded = lineRoundness > 0 && sprite && sprite->hasBorder() && sprite->height() > 0;
    for (std::size_t i = 1; i < linePoints.size(); ++i) {
        const Vec2 a = linePoints[i - 1], b = linePoints[i];
        const Vec2 d = b - a;
        const float length = d.Length();
        if (length <= 0 && !rounded) continue;
        const float degrees = std::atan2(d.y, d.x) * 180.0f / 3.14159265358979323846f;
        DrawContext band = context;
        band.toCanvas = context.toCanvas * Affine2::TRS((a + b) * 0.5f, degrees, {1, 1});
        const float w = rounded ? length + thickness : length;
        DrawCommand* c = band.AppendCommand(out, DrawCommandType::Image, Rect{-w / 2, -thickness / 2, w, thickness}, DrawColor());
        if (!c) return;  // invisible: so is every other band
        if (!rounded) continue;
        c->sprite = sprite.get();
        c->drawMode = ImageDrawMode::Sliced;
        // Ends as round as the band is thick, whatever the picture's own size.
        const float cap = c->quad.size.y / 2;
        c->screenBorder = SpriteBorder{cap, 0, cap, 0};
    }
}

}  // namespace lg
