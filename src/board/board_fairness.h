#pragma once
// BoardFairness: the rules that make a board fair to play, beyond the placement rules of
// BoardChecker: every listed word can be read exactly once on the grid (an accidental second
// copy, or a word hidden inside a longer one, would let the player find it in the wrong place),
// and no blocked word can be read anywhere, in any of the eight directions. Repair mends a board
// by redrawing filler letters (cells no word lies on); the level builder and the casual board
// worker both use it.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"
#include "src/board/fwd.h"

namespace lg {

class Rng;

/// Fairness rules of a finished board, and the filler repair that enforces them.
class BoardFairness {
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

    /// Checks Repair makes before it gives up.
    static constexpr int kRepairRounds = 100;

    /// What Repair did.
    struct RepairResult {
        bool fair = false;
        /// Checks that found something to redraw.
        int rounds = 0;
        /// Filler letters drawn.
        int redraws = 0;
        /// When not fair: what the last check found.
        std::vector<Violation> left;
    };

    /// Every start cell and direction from which letters (no spaces) can be read, in row-major
    /// cell order, directions Up to UpLeft within a cell.
    static std::vector<Reading> FindReadings(const Board& board, std::u32string_view letters);
    /// The readings that break a rule. A listed word that cannot be read at all is left to
    /// BoardChecker, which reports its placement.
    static std::vector<Violation> Violations(const Board& board, const std::vector<std::string>& blocklist);
    /// The violations as lines of text ("word \"CAT\" can be read 2 times: ...").
    static std::vector<std::string> Problems(const Board& board, const std::vector<std::string>& blocklist);
    static std::vector<std::string> Describe(const std::vector<Violation>& violations);

    /// Redraws, from alphabet (UTF-8, one letter per code point) with rng, one filler cell of every violation, check after check,
    /// until the board is fair or maxRounds checks have found something. Placed letters never
    /// change. Gives up at once when a violation lies wholly on placed letters (crossing words
    /// spell it: only another arrangement helps) or the alphabet is empty.
    static RepairResult Repair(Board& board, const std::vector<std::string>& blocklist, std::string_view alphabet,
                               Rng& rng, int maxRounds = kRepairRounds);

    /// The words, in their order, without those no board can hold fairly: a palindrome (it reads
    /// from both ends), a word that shows a blocked word, and a word that reads inside a longer
    /// one of the list, either way round (of two with the same letters, the first stays).
    static std::vector<std::string> FairWords(const std::vector<std::string>& words,
                                              const std::vector<std::string>& blocklist);

    /// Reads the text of a blocklist file: one word per line, text after '#' is a note, blank
    /// lines skipped; words are kept as written (the boards are upper case, so is the list).
    /// Text that is not UTF-8 fails, naming the line.
    static Result<std::vector<std::string>> ParseBlocklist(std::string_view text);
};

}  // namespace lg
