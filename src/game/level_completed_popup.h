#pragma once
// The "level_completed" popup's input and output. Until the popup itself joins this header,
// app/level_completed_panel shows it.
#include "src/ui/popup_manager.h"

namespace lg {

struct LevelCompletedPopupData {
    static constexpr const char* kId = "level_completed";

    /// Handed over by GameManager::BoardCompleted.
    struct In {
        /// The board was a progress level (not a casual board).
        bool progressMode = false;
        /// Coins the board earned.
        int coinsAwarded = 0;
        /// The completed level index; -1 for a casual board.
        int levelIndex = -1;
        /// The level is the last of its category.
        bool lastLevel = false;
    };
    /// The button the player pressed; the game manager only looks at whether it was cancelled.
    using Out = PopupAction;
};

}  // namespace lg
