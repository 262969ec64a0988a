#pragma once
// DrawContext: what a graphic needs to emit its draw commands — where its rectangle lands on screen,
// the alpha of the groups above it and the clip of the masks above it.
#include "engine/core/math.h"
#include "engine/ui/affine2.h"
#include "engine/ui/draw_list.h"

namespace lg {

struct DrawContext {
    /// The element's local space to canvas space.
    Affine2 toCanvas;
    /// The element's rectangle in its local space.
    Rect rect;
    /// Screen pixels per canvas unit.
    float canvasScale = 1;
    /// Window height in pixels (to turn y up into y down).
    float screenHeight = 0;
    /// Product of the canvas groups' alpha above and on the element.
    float groupAlpha = 1;
    ClipRect clip;
    const GameObject* source = nullptr;
    /// A drop shadow pass: shift in local units, and the colour to draw with.
    Vec2 shift{0, 0};
    bool overrideColor = false;
    Color color;

    /// The quad of a rectangle given in the element's local space.
    DrawQuad MakeQuad(const Rect& local) const;
    /// Canvas point to window pixel (y down).
    Vec2 ToScreen(Vec2 canvasPoint) const {
        return {canvasPoint.x * canvasScale, screenHeight - canvasPoint.y * canvasScale};
    }
    /// Screen pixels per local unit along x and y.
    float PixelScaleX() const;
    float PixelScaleY() const;
    /// The colour to draw a graphic of colour c with: shadow colour if any, group alpha multiplied.
    Color FinalColor(Color c) const;
    /// A command with the quad, colour, clip and source filled in, made at the end of `out`;
    /// nullptr (and nothing added) when it would be invisible.
    DrawCommand* AppendCommand(DrawList& out, DrawCommandType type, const Rect& local, Color c) const;
};

}  // namespace lg
