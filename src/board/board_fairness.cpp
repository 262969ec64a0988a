/*
 * Finds where a letter grid spells a word it should not, describes those places, and redraws
 * filler cells until none is left. FindReadings is the one scan underneath: ViolationsOf runs it
 * over the listed words and the blocklist, and Describe and Repair work on the list that comes
 * back. Repair checks, redraws and checks again, and the order of the violations decides the order
 * of its random draws. FairWords compares words with each other without a grid, and ParseBlocklist
 * turns text into the list the others take.
 */
#include "src/board/board_fairness.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <utility>

#include "engine/core/json.h"
#include "engine/core/random.h"
#include "engine/core/utf8.h"
#include "src/board/board.h"

namespace lg {
namespace {

// Row and column steps of Board::WordDirection, Up first.
constexpr int kSteps[8][2] = {{-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}};

// The index into kSteps doubles as the WordDirection value, so the two orders must stay the same.
// A step outside the table, such as 0, 0, gives "?".
const char* DirectionName(int dr, int dc) {
    for (int d = 0; d < 8; ++d)
        if (kSteps[d][0] == dr && kSteps[d][1] == dc) return Board::WordDirectionName(static_cast<Board::WordDirection>(d));
    return "?";
}

std::string DescribeReading(const BoardFairness::Reading& r) {
    return "row " + std::to_string(r.row) + ", col " + std::to_string(r.col) + " going " + DirectionName(r.dr, r.dc);
}

// Anything off the grid reads as BlankChar, which lets FindReadings step past an edge without a
// bounds check of its own. The column is tested against its own row, so rows may differ in length.
Board::Letter Cell(const Board& board, int row, int col) {
    if (row < 0 || col < 0 || row >= static_cast<int>(board.boardCharacters.size())) return Board::BlankChar;
    const auto& line = board.boardCharacters[static_cast<std::size_t>(row)];
    return col < static_cast<int>(line.size()) ? line[static_cast<std::size_t>(col)] : Board::BlankChar;
}

// A word's letters both ways round, made once per word: inner reads inside it either way.
struct Spelled {
    // backward is built from forward, so forward must stay declared first: members are initialised
    // in declaration order.
    std::u32string forward, backward;
    explicit Spelled(std::u32string letters) : forward(std::move(letters)), backward(forward.rbegin(), forward.rend()) {}
    bool Holds(std::u32string_view inner) const {
        return forward.find(inner) != std::u32string::npos || backward.find(inner) != std::u32string::npos;
    }
};

// A blocked word as letters; one that is not UTF-8 can match nothing.
std::u32string Decoded(std::string_view text) {
    std::u32string out;
    if (!utf8::Decode(text, &out)) out.clear();
    return out;
}

// Short words decoded into one buffer: a list of u32strings would allocate for every word of
// more than three letters, and the blocklist and the words are read for every casual board.
class LetterList {
public:
    enum class Spaces { Kept, Dropped };  // blocked words are matched as written, words as placed
    // Appends every text to all_ and records where it ends: CAT and DOG give CATDOG with ends 3
    // and 6. A text without letters still gets an end, so index i here is index i of texts.
    LetterList(const std::vector<std::string>& texts, Spaces spaces) {
        ends_.reserve(texts.size());
        std::u32string one;
        for (const auto& t : texts) {
            if (spaces == Spaces::Dropped) Board::LettersOf(t, &one);
            else if (!utf8::Decode(t, &one)) one.clear();  // not UTF-8: no letters, matches nothing
            all_ += one;
            ends_.push_back(all_.size());
        }
    }
    // The view points into all_, so the list must outlive it.
    std::u32string_view operator[](std::size_t i) const {
        const std::size_t begin = i ? ends_[i - 1] : 0;
        return std::u32string_view(all_).substr(begin, ends_[i] - begin);
    }
    std::size_t size() const { return ends_.size(); }

private:
    std::u32string all_;
    std::vector<std::size_t> ends_;
};

}  // namespace

// Tries each cell holding the first letter as a start and walks all eight directions from it. A
// one-letter word needs no walk, so it counts eight times per matching cell, once for each
// direction.
std::vector<BoardFairness::Reading> BoardFairness::FindReadings(const Board& board, std::u32string_view letters) {
    std::vector<Reading> found;
    if (letters.empty()) return found;
    const int n = static_cast<int>(letters.size());
    const int rows = static_cast<int>(board.boardCharacters.size());
    for (int r = 0; r < rows; ++r) {
        const int cols = static_cast<int>(board.boardCharacters[static_cast<std::size_t>(r)].size());
        for (int c = 0; c < cols; ++c) {
            if (Cell(board, r, c) != letters[0]) continue;
            for (const auto& step : kSteps) {
                int k = 1;
                while (k < n && Cell(board, r + k * step[0], c + k * step[1]) == letters[static_cast<std::size_t>(k)]) ++k;
                if (k == n) found.push_back({r, c, step[0], step[1]});
            }
        }
    }
    return found;
}

namespace {

// The letters of the board's words and of the blocked words, decoded once for every check of a
// repair rather than once per check.
struct Letters {
    LetterList words;    // of board.words, in order
    LetterList blocked;  // of the blocklist, in order
};

Letters LettersFor(const Board& board, const std::vector<std::string>& blocklist) {
    return Letters{LetterList(board.words, LetterList::Spaces::Dropped), LetterList(blocklist, LetterList::Spaces::Kept)};
}

// Listed words come first, then blocked words; Repair draws in this order, so changing it changes
// the repaired board. A listed word with n readings gives n - 1 violations, while a blocked word
// gives one for each reading.
std::vector<BoardFairness::Violation> ViolationsOf(const Board& board, const std::vector<std::string>& blocklist,
                                                   const Letters& letters) {
    using Reading = BoardFairness::Reading;
    std::vector<BoardFairness::Violation> out;
    for (std::size_t i = 0; i < board.words.size(); ++i) {
        const std::string& word = board.words[i];
        const auto readings = BoardFairness::FindReadings(board, letters.words[i]);
        if (readings.size() <= 1) continue;
        // The placed copy is the fair one; every other reading is an accident.
        Reading placed{-1, -1, 0, 0};
        // The placement's vertical step is the reading's row step and the horizontal one its
        // column step. When no placement names the word, row -1 stays, which equals no reading.
        for (const auto& p : board.wordPlacements)
            if (p.word == word) placed = {p.startingPosition.row, p.startingPosition.col, p.verticalDirection, p.horizontalDirection};
        bool skippedPlaced = false;
        for (const auto& r : readings) {
            if (!skippedPlaced && r == placed) {
                skippedPlaced = true;
                continue;
            }
            out.push_back({word, false, r});
        }
        // At least two readings were added for this word by now, so the one removed is its own.
        // With three readings and no match, two stay as violations.
        if (!skippedPlaced) out.pop_back();  // no placement matches: keep one copy as "the" word
    }
    for (std::size_t i = 0; i < blocklist.size(); ++i)
        for (const auto& r : BoardFairness::FindReadings(board, letters.blocked[i])) out.push_back({blocklist[i], true, r});
    return out;
}

}  // namespace

std::vector<BoardFairness::Violation> BoardFairness::Violations(const Board& board,
                                                                const std::vector<std::string>& blocklist) {
    return ViolationsOf(board, blocklist, LettersFor(board, blocklist));
}

std::vector<std::string> BoardFairness::Problems(const Board& board, const std::vector<std::string>& blocklist) {
    return Describe(Violations(board, blocklist));
}

// The words vector keeps the order in which words first appear, since the map sorts its keys.
// Blocked readings get a line each, after all the listed words.
std::vector<std::string> BoardFairness::Describe(const std::vector<Violation>& violations) {
    std::vector<std::string> words, blocked;
    std::map<std::string, std::vector<Reading>> extra;
    for (const auto& v : violations) {
        if (v.blocked) {
            blocked.push_back("blocked word " + JsonQuote(v.word) + " can be read at " + DescribeReading(v.reading));
            continue;
        }
        if (!extra.count(v.word)) words.push_back(v.word);
        extra[v.word].push_back(v.reading);
    }
    std::vector<std::string> problems;
    for (const auto& word : words) {
        const auto& readings = extra[word];
        std::string line = "word " + JsonQuote(word) + " can be read " + std::to_string(readings.size() + 1) +
                           " times; besides its placement, at ";
        for (std::size_t i = 0; i < readings.size(); ++i) line += (i ? "; " : "") + DescribeReading(readings[i]);
        problems.push_back(line);
    }
    problems.insert(problems.end(), blocked.begin(), blocked.end());
    return problems;
}

// maxRounds counts redraw passes: with 1 the board is checked, redrawn and checked once more
// before giving up, and with 0 it is only checked. A board that is fair from the start takes
// nothing from rng and succeeds even with an empty alphabet.
BoardFairness::RepairResult BoardFairness::Repair(Board& board, const std::vector<std::string>& blocklist,
                                                  std::string_view alphabet, Rng& rng, int maxRounds) {
    RepairResult result;
    const int rows = static_cast<int>(board.boardCharacters.size());
    // Marks the cells under a placed word. These are never redrawn, because a new letter there
    // would break the word.
    std::vector<std::vector<bool>> placed(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r)
        placed[static_cast<std::size_t>(r)].assign(board.boardCharacters[static_cast<std::size_t>(r)].size(), false);
    const auto inside = [&](int r, int c) {
        return r >= 0 && r < rows && c >= 0 && c < static_cast<int>(placed[static_cast<std::size_t>(r)].size());
    };
    for (const auto& p : board.wordPlacements) {
        const int len = static_cast<int>(Board::LettersOf(p.word).size());
        for (int k = 0; k < len; ++k) {
            const int r = p.startingPosition.row + k * p.verticalDirection;
            const int c = p.startingPosition.col + k * p.horizontalDirection;
            if (inside(r, c)) placed[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = true;
        }
    }
    const std::u32string letters = Decoded(alphabet);
    const int alphabetSize = static_cast<int>(letters.size());
    const Letters words = LettersFor(board, blocklist);  // redraws change filler only, never the words
    for (int round = 0;; ++round) {
        auto violations = ViolationsOf(board, blocklist, words);
        if (violations.empty()) {
            result.fair = true;
            return result;
        }
        if (round == maxRounds || alphabetSize == 0) {
            result.left = std::move(violations);
            return result;
        }
        ++result.rounds;
        // One redraw per violation, all from this check: a cell redrawn for an earlier violation
        // may be drawn again for a later one. The level files depend on this exact sequence.
        for (const auto& v : violations) {
            const auto& r = v.reading;
            // The length must match the letters the reading was found with: ICE CREAM spans eight
            // cells as a listed word, nine as a blocked one, where the space counts.
            const int len = static_cast<int>(v.blocked ? Decoded(v.word).size() : Board::LettersOf(v.word).size());
            std::vector<std::pair<int, int>> free;
            for (int k = 0; k < len; ++k) {
                const int row = r.row + k * r.dr, col = r.col + k * r.dc;
                if (!placed[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)]) free.push_back({row, col});
            }
            // No cell can change without harming a placed word, for example when a placed ANNA is
            // read from its other end. Cells redrawn earlier in this pass keep their new letters.
            if (free.empty()) {
                result.left = std::move(violations);
                return result;
            }
            const auto [row, col] = free[static_cast<std::size_t>(rng.Next(static_cast<int>(free.size())))];
            Board::Letter& cell = board.boardCharacters[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
            const Board::Letter old = cell;
            // Drawing the old letter again would leave the reading in place, so it draws until the
            // letter differs, at most 16 times. A one-letter alphabet offers no choice and gets a
            // single draw.
            for (int guard = 0; guard < 16 && (cell == old || alphabetSize == 1); ++guard) {
                cell = letters[static_cast<std::size_t>(rng.Next(alphabetSize))];
                ++result.redraws;
                if (alphabetSize == 1) break;
            }
        }
    }
}

// The first pass drops words that are unfit on their own, the second compares the remaining ones
// with each other. A word dropped in the first pass therefore hides no other: with REDDER gone as
// a palindrome, RED can stay.
std::vector<std::string> BoardFairness::FairWords(const std::vector<std::string>& words,
                                                  const std::vector<std::string>& blocklist) {
    const LetterList blocked(blocklist, LetterList::Spaces::Kept);
    std::vector<std::pair<const std::string*, Spelled>> kept;  // (entry, letters)
    kept.reserve(words.size());
    for (const auto& w : words) {
        Spelled letters(Board::LettersOf(w));
        // An entry without letters skips these tests and is kept; its empty spelling would
        // otherwise count as a palindrome.
        if (!letters.forward.empty()) {
            if (letters.forward == letters.backward) continue;
            bool shows = false;
            for (std::size_t b = 0; b < blocked.size() && !shows; ++b)
                shows = !blocked[b].empty() && letters.Holds(blocked[b]);
            if (shows) continue;
        }
        kept.emplace_back(&w, std::move(letters));
    }
    std::vector<std::string> out;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const std::u32string& letters = kept[i].second.forward;
        bool hidden = false;
        for (std::size_t j = 0; j < kept.size() && !hidden && !letters.empty(); ++j) {
            if (j == i) continue;
            const std::u32string& other = kept[j].second.forward;
            // Of two equally long words only the earlier can hide the later, or TAR and RAT would
            // drop each other.
            if (other.size() > letters.size() || (other.size() == letters.size() && j < i))
                hidden = kept[j].second.Holds(letters);
        }
        if (!hidden) out.push_back(*kept[i].first);
    }
    return out;
}

Result<std::vector<std::string>> BoardFairness::ParseBlocklist(std::string_view text) {
    // A blocked word that is not UTF-8 could never be matched: the list would block less than it says.
    std::u32string letters;
    if (std::size_t bad = 0; !utf8::Decode(text, &letters, &bad)) {
        const std::size_t lineStart = bad == 0 ? std::string_view::npos : text.rfind('\n', bad - 1);
        const std::size_t column = lineStart == std::string_view::npos ? bad : bad - lineStart - 1;
        const auto line = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(bad), '\n') + 1;
        return Result<std::vector<std::string>>::Fail("line " + std::to_string(line) +
                                                      " is not UTF-8 text (invalid UTF-8 at byte " +
                                                      std::to_string(column + 1) + " of the line)");
    }
    std::vector<std::string> words;
    std::istringstream in{std::string(text)};
    std::string line;
    while (std::getline(in, line)) {
        // The note is cut first so that spaces before it count as trailing and are trimmed.
        // Trimming \r as well handles lines ending in CR LF; spaces inside an entry stay.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos) continue;
        const auto last = line.find_last_not_of(" \t\r");
        words.push_back(line.substr(first, last - first + 1));
    }
    return words;
}

}  // namespace lg
