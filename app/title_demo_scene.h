#pragma once
// The title screen on its own, its buttons only logging: what --scene title_demo shows.
// Screenshot tests look for its colours.
#include "app/title_screen.h"
#include "engine/core/math.h"

namespace lg {

class Scene;

class TitleDemoScene {
public:
    static constexpr const char* kName = "title_demo";
    /// Colours the screenshot test checks for.
    static constexpr Color kBackground = TitleScreen::kBackground;
    static constexpr Color kPrimary = TitleScreen::kPrimary;

    static void Build(Scene& scene);
};

}  // namespace lg
