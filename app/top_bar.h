#pragma once
// STAND-IN: replaced by TopBar (coins, keys, category name and level number, fading with screen switches).
// TopBar: the game screen's header as the player reads it: the category's name, the level number
// with the found count, and the coins; its back button leaves the game screen (or, while the
// level completed panel is open, closes that cancelled, which leaves as well).
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace lg {

class GameManager;
class LevelCompletedPanel;
class Text;

class TopBar : public Component {
public:
    Ref<GameManager> gameManager;
    Ref<LevelCompletedPanel> levelCompletedPanel;
    Ref<Text> categoryText;
    Ref<Text> levelText;
    Ref<Text> coinsText;

    /// Bound to the back button.
    void ClickedBack();

    /// "Level 3 · 2 of 5 words" for the shown board.
    static std::string LevelLine(int levelIndex, int found, int total);

    void LateUpdate() override;

private:
    std::string shownCategory_, shownLevel_, shownCoins_;
};

}  // namespace lg
