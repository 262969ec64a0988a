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

class JsonNode;

/// A difficulty entry of game.json's "difficultyInfos", read the one way the game and the tools
/// share. A "directions" list that names no direction rightly leaves all eight allowed and says
/// why in directionsError (when given); the caller decides whether that is fatal.
DifficultyInfo ReadDifficultyInfo(const JsonNode& entry, std::string* directionsError = nullptr);

}  // namespace lg
