#pragma once
// DifficultyInfo: the size, word limits and word directions of generated casual boards at one
// difficulty.
#include <cstdint>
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
    /// The directions its words may run in (bit d for Board::WordDirection d); all eight unless
    /// the content names some.
    std::uint8_t allowedDirections = 0xFF;
};

}  // namespace lg
