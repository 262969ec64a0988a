#pragma once
// The game as a player gets it (build/lumigrid with no --scene or --level): the save, common,
// screen, popup and sound managers, the board creator's poller, the game manager configured from
// content/game.json, the screens "main" (continue and the category list), "levels" (a category's
// level tiles) and "game" (the play field with its two hint buttons), the top bar over them, and
// the popups: level completed, the letter picker, not enough coins, settings, a category's menu,
// the unlock offer and the failed-board note.
#include <string>

namespace lg {

class Scene;

class PlayScene {
public:
    static constexpr const char* kName = "game";

    /// With autoplay, the auto player taps through the menus, plays each board and goes on.
    /// With guide, a new player's first board gets the first-level guide (the hand along the
    /// first word, the line on the hints).
    /// playCode: a board code opened once the start-up connection is over ("" for none).
    static void Build(Scene& scene, const std::string& contentDir, bool autoplay, bool guide = false,
                      const std::string& playCode = "");
};

}  // namespace lg
