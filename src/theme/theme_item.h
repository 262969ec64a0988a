#pragma once
// One theme's value for one declared slot. Only the member matching the slot's type is used.
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/ui/sprite.h"

namespace lg {

struct ThemeItem {
    Color color = Color::White();
    SpriteRef image;
    /// Empty: the slot shows nothing (a template slot removes its previous copy).
    Prefab objectTemplate;
};

}  // namespace lg
