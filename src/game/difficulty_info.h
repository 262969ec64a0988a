#pragma once
// DifficultyInfo: the size and word limits of generated casual boards at one difficulty.
#include <string>

namespace lg {

struct DifficultyInfo {
    /// Label of the difficulty in menus.
    std::string name;
    int boardRowSize = 0;
    int boardColumnSize = 0;
    int maxWords = 0;
    /// Longer word file lines are not used at this difficulty.
    int maxWordLength = 0;
};

}  // namespace lg
