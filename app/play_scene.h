#pragma once
// The game as a player gets it (build/lumigrid with no --scene or --level): the save, common,
// screen, popup and sound managers, the board creator's poller, the game manager configured from
// content/game.json, the title screen as the home screen "main", the game screen "game" with its
// top bar and its two hint buttons, the level completed panel, the letter picker and the
// not-enough-coins note. The menus (category and level lists, leaderboard) are
// still to come; Play goes straight to the next level of the first category.
#include <string>

namespace lg {

class Scene;

class PlayScene {
public:
    static constexpr const char* kName = "game";

    /// With autoplay, the auto player presses Play, plays each board and presses Next.
    static void Build(Scene& scene, const std::string& contentDir, bool autoplay);
};

}  // namespace lg
