#pragma once
// A title screen built from the UI toolkit and generated sprites: what build/lumigrid shows until
// the game's own scenes are registered. Screenshot tests look for its colours.
#include "engine/core/math.h"

namespace lg {

class Scene;

class TitleDemoScene {
public:
    static constexpr const char* kName = "title_demo";
    /// Colours the screenshot test checks for.
    static constexpr Color kBackground = Color::FromBytes(255, 244, 230);
    static constexpr Color kPrimary = Color::FromBytes(91, 108, 246);

    static void Build(Scene& scene);
};

}  // namespace lg
