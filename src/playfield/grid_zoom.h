#pragma once
// GridZoom: magnifies the letter grid of a big board. Where a cell is smaller than a finger can
// aim at (in points: CSS pixels in the page, window points on the desktop), two fingers pinch to
// zoom and drag together to pan, and Ctrl+wheel zooms about the pointer; the wheel alone pans a
// zoomed grid. A board whose cells are already comfortable never zooms. The zoom never goes below
// the fit nor above maxZoom or a cell of largestCellPoints.
//
// It moves the grid's layers (letters, bars, marks) as one: every layer is scaled about the grid's
// centre and shifted by the pan, so whatever lies in them (bars, the keyboard cursor, the guide's
// hand) follows, and hit tests that go through the layers' transform stay exact. While zoomed the
// grid clips what it draws and what it is hit by to its own rectangle.
//
// The view frame used below: the grid's rectangle in UI units, origin at its centre, y up. A
// point c of the unzoomed grid shows at c * zoom + pan.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace lg {

class GameObject;
class Image;
class RectMask2D;

class GridZoom : public Component {
public:
    // ---- Settings ----
    /// A cell smaller than this many points lets the grid zoom.
    float comfortableCellPoints = 44;
    /// The zoom stops where a cell reaches this many points...
    float largestCellPoints = 64;
    /// ...or at this factor, whichever comes first.
    float maxZoom = 3;
    /// Zoom factor of one wheel step with Ctrl.
    float wheelZoomStep = 1.25f;
    /// Cells panned by one wheel step.
    float wheelPanCells = 1;
    /// The thin bars along the bottom and right edges that show where the view is (the grid
    /// keeps them in its letters' colour).
    Color scrollBarColor = Color::FromBytes(46, 49, 99, 115);

    /// The layers moved by the zoom (made by the grid, stretched over it).
    void SetLayers(std::vector<Ref<GameObject>> layers);
    /// The board shown lays out as a block of content units (at zoom 1) with cells of cellUnits.
    /// The limits follow; the zoom and pan stay where they are, within them.
    void Fit(Vec2 content, float cellUnits);
    /// Back to the fit (a new board).
    void Reset();

    bool zoomable() const { return limit_ > 1.0001f; }
    bool zoomed() const { return zoom_ > 1.0001f; }
    float zoom() const { return zoom_; }
    Vec2 pan() const { return pan_; }
    /// The largest zoom for the board shown (1 when it does not zoom).
    float zoomLimit() const { return limit_; }
    /// A cell's side in points at the fit.
    float CellPoints() const;

    /// Zooms by factor, keeping the point at focus (view frame) where it is.
    void ZoomAbout(float factor, Vec2 focus);
    /// Moves the view's content by delta (view frame units).
    void PanBy(Vec2 delta);
    /// Pans the least that shows the square of half side `half` (unzoomed units) around the
    /// unzoomed point c, as far as the pan may go.
    void Reveal(Vec2 c, float half);

    /// A screen point (pixels, y up) in the view frame.
    Vec2 ViewPoint(Vec2 screenPoint) const;
    /// True when the screen point lies on the grid's rectangle.
    bool InView(Vec2 screenPoint) const;
    /// Where a selection dragged to this screen point pushes the view: each axis -1, 0 or +1
    /// (the finger is within half a cell of that edge of a zoomed grid with more board beyond).
    Vec2 EdgePush(Vec2 screenPoint) const;

    // ---- Fingers, passed on by the grid for every pointer pressed on it ----
    /// True when this pointer joins a second finger in a pinch. mayStart: the other finger's
    /// selection (if any) has not left its first cell, so it may give way to the pinch.
    bool PointerDown(int pointerId, Vec2 screenPoint, bool mayStart);
    /// True when the pointer belongs to a pinch (or to one that has ended): the grid ignores it.
    bool PointerMove(int pointerId, Vec2 screenPoint);
    bool PointerUp(int pointerId);
    /// Ctrl+wheel zooms about the pointer, the wheel pans a zoomed grid; false when not taken.
    bool Scroll(Vec2 screenPoint, Vec2 steps, bool ctrl);
    bool pinching() const { return pinchA_ != -1; }

    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Touch {
        int id;
        Vec2 screen;
        bool spent;  ///< was in a pinch that ended: ignored until it lifts
    };
    Touch* FindTouch(int id);
    void Clamp();
    void Apply();
    void ApplyScrollBars(Vec2 view);
    /// The pinch counts from here: the fingers' distance, the zoom and the content point between them.
    void StartPinch();
    Vec2 ViewSize() const;

    std::vector<Ref<GameObject>> layers_;
    Ref<RectMask2D> mask_;
    Ref<Image> barX_, barY_;
    Vec2 content_;
    float cellUnits_ = 0;
    float fitPixelsPerPoint_ = 0;  ///< canvas pixels per unit over pixels per point, at the last fit
    float limit_ = 1;
    float zoom_ = 1;
    Vec2 pan_;
    std::vector<Touch> touches_;
    int pinchA_ = -1, pinchB_ = -1;
    float pinchDistance_ = 0;
    float pinchZoom_ = 1;
    Vec2 pinchAnchor_;
};

}  // namespace lg
