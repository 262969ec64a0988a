#pragma once
// Canvas: the root of a UI tree. It covers the whole window and scales a portrait reference
// resolution (1080 x 1920 by default) to the window size; everything under it is placed in canvas
// units. Each frame, in the engine's Layout phase, it rebuilds the layout of what changed under it.
//
// A canvas may also name a landscape reference: a window wider than tall is then fitted to that
// one instead, so a phone turned sideways keeps its text at the size it had upright rather than
// shrinking the portrait reference into the short side.
//
// The window size is process-wide (Canvas::SetScreenSize, in pixels); the SDL backend sets it on
// start and on every resize. Headless runs keep the default 1080 x 1920, so one canvas unit is one
// pixel there.
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/ui_behaviour.h"

namespace lg {

class Canvas : public UIBehaviour {
public:
    /// How the reference resolution is fitted to the window.
    enum class ScreenMatchMode {
        MatchWidthOrHeight = 0,  // blend of width and height matching by matchWidthOrHeight (0 width, 1 height)
        Expand = 1,              // the whole reference area stays visible (smaller of the two ratios)
        Shrink = 2,              // the reference area fills the window (larger ratio)
    };

    static constexpr Vec2 kDefaultReferenceResolution{1080, 1920};

    /// The window size in pixels (default 1080 x 1920).
    static void SetScreenSize(Vec2 pixels);
    static Vec2 screenSize();

    Vec2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vec2 v) { referenceResolution_ = v; }
    /// Used instead of the reference resolution while the window is wider than tall ({0, 0}: none).
    Vec2 landscapeReferenceResolution() const { return landscapeReference_; }
    void SetLandscapeReferenceResolution(Vec2 v) { landscapeReference_ = v; }
    /// The reference the window is fitted to now.
    Vec2 activeReferenceResolution() const;
    ScreenMatchMode screenMatchMode() const { return matchMode_; }
    void SetScreenMatchMode(ScreenMatchMode m) { matchMode_ = m; }
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m) { match_ = m; }
    /// Higher orders draw above and take the pointer first; equal orders keep creation order.
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    /// Screen pixels per canvas unit.
    float scaleFactor() const;
    /// The canvas's size in canvas units (the window size divided by the scale factor).
    Vec2 size() const;
    /// True when no ancestor carries a canvas; only root canvases lay out and draw.
    bool isRootCanvas() const;

    /// Scale of a reference resolution on a window, by the match mode.
    static float ComputeScaleFactor(Vec2 screen, Vec2 reference, ScreenMatchMode mode, float match);
    /// Scale and size used for root objects that have no canvas (default settings).
    static float DefaultScaleFactor();
    static Vec2 DefaultSize();

    /// The first enabled root canvas, or nullptr.
    static Canvas* Main();
    /// Enabled root canvases in drawing order (sortingOrder, then creation order).
    static void RootCanvases(std::vector<Canvas*>* out);

    void OnEnable() override;
    void OnDisable() override;
    ~Canvas() override;

private:
    Vec2 referenceResolution_ = kDefaultReferenceResolution;
    Vec2 landscapeReference_{0, 0};
    ScreenMatchMode matchMode_ = ScreenMatchMode::Expand;
    float match_ = 0.5f;
    int sortingOrder_ = 0;
    int hookId_ = 0;
    class Engine* hookEngine_ = nullptr;
    unsigned long long serial_ = 0;
};

}  // namespace lg
