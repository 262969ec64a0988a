#pragma once
// The name row of the home screen, under the top bar: the profile picture (a drawn face until the
// social one arrives), the player's name or the loading label, the nickname entry, the
// change-name button and the social login button. Only the loading label shows at first; the
// game manager shows the rest as the start-up goes on.
#include "app/menu_settings.h"
#include "engine/core/object.h"

namespace lg {

class Button;
class GameManager;
class GameObject;

class NameRow {
public:
    /// Height of the row and the gap under it, in canvas units.
    static constexpr float kHeight = 130;
    static constexpr float kGap = 20;
    /// Characters the entry takes: room to type past the 20 a nickname may have, so that the
    /// player is told instead of silently stopped.
    static constexpr int kEntryCharacterLimit = 32;

    /// Builds the row on the home screen, top at `top` below the screen's top edge, and hands
    /// its parts to the game manager, with the buttons and the entry bound to its operations.
    static void Build(GameObject& screen, float top, const MenuSettings& m, GameManager& manager);
};

}  // namespace lg
