#pragma once
// BonusWords: the real words of the language a board shows besides its list, found once when
// the board is set up by walking every straight line from every cell in all eight directions.
#include <set>
#include <string>
#include <string_view>

#include "src/board/fwd.h"

namespace lg {

class WordDictionary;

/// The bonus-word finder.
class BonusWords {
public:
    /// The shortest bonus word, in letters.
    static constexpr int kMinLetters = 4;

    /// Every dictionary word of at least kMinLetters letters that reads along a straight line of
    /// the board (any of the eight directions), UTF-8, except the board's own words and their
    /// reversals: those count as list words, never as bonus words.
    static std::set<std::string> Find(const Board& board, const WordDictionary& dictionary);
};

}  // namespace lg
