#pragma once
// UILine: a polyline through its points (in the element's local space), drawn as one straight
// band of `thickness` per segment. With lineRoundness above 0 and a picture with side borders (a
// pill), every band is drawn with that picture, its ends rounded and reaching half the thickness
// past each point, so the joins of a polyline close; at 0 the bands are plain rectangles.
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace lg {

class UILine : public Graphic {
public:
    float thickness = 3;
    float lineRoundness = 1;
    std::vector<Vec2> linePoints;
    /// The picture each band is drawn with when rounded (nine-sliced along its length).
    SpriteRef sprite;

    UILine() { SetRaycastTarget(false); }

    /// Sets the first two points, adding them when the line has fewer, and redraws.
    void SetEnds(Vec2 a, Vec2 b);
    /// Marks the line for drawing again after its points changed.
    void Redraw();

    void AppendDrawCommands(const DrawContext& context, DrawList& out) const override;
};

}  // namespace lg
