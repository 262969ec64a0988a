#pragma once
// FairnessCheck: the rules that make a board fair to play, beyond the placement rules of
// BoardChecker: every listed word can be read exactly once on the grid (an accidental second
// copy, or a word hidden inside a longer one, would let the player find it in the wrong place),
// and no blocked word can be read anywhere, in any of the eight directions.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"
#include "src/board/fwd.h"

namespace lg {

/// Fairness rules of a finished board.
class FairnessCheck {
public:
    /// One way of reading letters on the grid: a start cell and a row and column step.
    struct Reading {
        int row = 0;
        int col = 0;
        int dr = 0;
        int dc = 0;
        bool operator==(const Reading&) const = default;
    };

    /// A reading that breaks a rule: a second copy of a board word, or a blocked word.
    struct Violation {
        std::string word;  // the board word as listed, or the blocked word
        bool blocked = false;
        Reading reading;
    };

    /// Every start cell and direction from which letters (no spaces) can be read, in row-major
    /// cell order, directions Up to UpLeft within a cell.
    static std::vector<Reading> FindReadings(const Board& board, std::string_view letters);
    /// The readings that break a rule. A listed word that cannot be read at all is left to
    /// BoardChecker, which reports its placement.
    static std::vector<Violation> Violations(const Board& board, const std::vector<std::string>& blocklist);
    /// The violations as lines of text ("word \"CAT\" can be read 2 times: ...").
    static std::vector<std::string> Problems(const Board& board, const std::vector<std::string>& blocklist);
    /// Problems of the text of a level file: the record must read as a board first.
    static std::vector<std::string> CheckText(std::string_view text, const std::vector<std::string>& blocklist);

    /// Reads a blocklist file: one word per line, text after '#' is a note, blank lines skipped;
    /// words are kept as written (the boards are upper case, so is the list).
    static Result<std::vector<std::string>> LoadBlocklist(const std::string& path);
    static std::vector<std::string> ParseBlocklist(std::string_view text);
};

}  // namespace lg
