#pragma once
// Helpers for the toolkit tests: a canvas at the reference size (one unit per pixel) and pointer
// input in canvas coordinates (y up).
#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"

namespace lg::testing_ui {

inline GameObject& MakeCanvas(Engine& engine, const char* name = "canvas") {
    Canvas::SetScreenSize({1080, 1920});
    GameObject& root = engine.CreateObject(name);
    root.AddComponent<Canvas>();
    return root;
}

/// A child with an image at a centre point (canvas units from the canvas's lower-left) and a size.
inline GameObject& MakeBox(GameObject& parent, const char* name, Vec2 centre, Vec2 size) {
    GameObject& g = parent.CreateChild(name);
    g.rect().SetAnchors({0, 0}, {0, 0});
    g.rect().SetAnchoredPosition(centre);
    g.rect().SetSizeDelta(size);
    g.AddComponent<Image>();
    return g;
}

/// Window position (y down) of a canvas point (y up) on the 1080 x 1920 headless window.
inline Vec2 W(float x, float y) { return EventSystem::ScreenToWindow({x, y}); }

}  // namespace lg::testing_ui
