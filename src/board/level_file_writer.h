#pragma once
// LevelFileWriter: the text of a level file, laid out for people: one grid row per line, one
// placement per line. The keys and their order are those of Board::ToJson, so the game reads
// it like any other board record.
#include <string>

#include "src/board/fwd.h"

namespace lg {

/// Writes board records as readable level files.
class LevelFileWriter {
public:
    /// The record text of a level: "rows", "cols", "words", "boardCharacters", "wordPlacements",
    /// and the progress keys and "code" only when the board holds something for them.
    static std::string Write(const Board& board);
};

}  // namespace lg
