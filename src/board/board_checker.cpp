/*
 * Finds what is wrong with a board and returns it as a list of readable lines; an empty list means
 * the board passes. A record goes through ParseRecord when it is text, then WithinLimits, which
 * can end the check early, then CheckRecord's own type checks, which copy what is usable into a
 * Model. CheckModel then judges the Model's shape, words, placements and overlaps. CheckBoard
 * fills a Model from a Board in memory and goes straight to CheckModel. The steps append to one
 * list, so its first entry comes from the earliest step that found something.
 */
#include "src/board/board_checker.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

#include "engine/core/utf8.h"
#include "src/board/board.h"
#include "src/board/board_creator_worker.h"

namespace lg {
namespace {

// What the checker reads, kept apart from Board so that a ragged or broken grid can still be
// examined and every problem reported, not just the first.
struct Placement {
    std::string word;
    // h is the column step and v the row step, as in the record's keys; letter k lies at row + k *
    // v, col + k * h.
    int row = 0, col = 0, h = 0, v = 0;
};

// Holds the record as declared, without making its parts agree: rows and cols may differ from the
// grid's real size, rows of the grid may differ in length, and words and found words may repeat.
// Code that reads it has to test the bounds itself.
struct Model {
    int rows = 0, cols = 0;
    std::vector<std::string> words;
    std::vector<std::vector<Board::Letter>> grid;
    std::vector<Placement> placements;
    std::vector<std::string> foundWords;
};

// Puts the text between quotes as it is, without escaping, so it suits messages but not JSON
// output.
std::string Quoted(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out.push_back('"');
    out.append(s);
    out.push_back('"');
    return out;
}

std::string CellName(int r, int c) { return "row " + std::to_string(r) + ", col " + std::to_string(c); }

std::string Letter(Board::Letter c) { return c == Board::BlankChar ? "no letter" : Board::DescribeLetter(c); }

// Text counts as a number here because AsInt and AsDouble read it as one: "7" is accepted for 7. A
// missing key is neither, so it gives false.
bool IsNumeric(const JsonNode& n) { return n.IsNumber() || n.IsString(); }

// Fifteen significant digits print whole values without a decimal point (12, not 12.000000) and
// keep a fraction such as 12.5 visible; huge values switch to an exponent, so the buffer is long
// enough for any double.
std::string NumberText(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

// A word as a problem line shows it: whole when short, its start and its length otherwise.
std::string WordText(const std::string& w) {
    // The limits are bytes, not characters, so a word in a script with multi-byte letters is
    // shortened sooner.
    if (w.size() <= 40) return Quoted(w);
    // Starts at byte 24 and backs up while that byte continues a character. If a two-byte letter
    // fills bytes 23 and 24, cut moves to 23 and the letter is left out whole, so the message
    // stays valid UTF-8.
    std::size_t cut = 24;
    while (cut > 0 && (static_cast<unsigned char>(w[cut]) & 0xC0) == 0x80) --cut;  // whole characters only
    return Quoted(w.substr(0, cut)) + "... (" + std::to_string(w.size()) + " bytes)";
}

// What no board can be is refused from the record's sizes and counts alone, before anything is
// built from it: a grid past the generator's caps, more words than cells, a word longer than any
// grid line can be, more placements than words (each word has exactly one). False when nothing
// more should be read.
bool WithinLimits(const JsonNode& record, std::vector<std::string>& problems) {
    constexpr int kMaxSide = BoardCreatorWorker::kMaxSide;
    constexpr int kMaxCells = BoardCreatorWorker::kMaxCells;
    const JsonNode rowsNode = record["rows"], colsNode = record["cols"];
    // Without both sizes there is nothing to measure against, so the rest of the limits are
    // skipped; CheckRecord then reports a wrong type, or CheckModel a size of 0 for a missing key.
    if (!IsNumeric(rowsNode) || !IsNumeric(colsNode)) return true;  // reported as shape problems
    // Read as doubles so that a size too big for an int is compared as it stands, before
    // CheckRecord turns it into an int.
    const double rows = rowsNode.AsDouble(), cols = colsNode.AsDouble();
    for (const auto& [name, v] : {std::pair<const char*, double>{"rows", rows}, {"cols", cols}})
        if (std::isfinite(v) && std::floor(v) != v) {
            problems.push_back("grid shape: " + Quoted(name) + " is " + NumberText(v) + ", not a whole number");
            return false;
        }
    // Needs both tests: the sides bound each dimension, and the product stops a grid whose sides
    // are each allowed but which has too many cells together. Multiplying doubles cannot overflow
    // the way ints could.
    if (rows > kMaxSide || cols > kMaxSide || rows * cols > kMaxCells) {
        problems.push_back("grid shape: " + NumberText(rows) + " x " + NumberText(cols) +
                           " is larger than a board can be (at most " + std::to_string(kMaxSide) +
                           " rows and columns, " + std::to_string(kMaxCells) + " cells)");
        return false;
    }
    const JsonNode words = record["words"];
    // The casts come after the caps above, so the product fits. A grid with a side below 1 gets 0
    // cells, which switches off the word count test and leaves the bad size for CheckModel to
    // report.
    const long cells = rows >= 1 && cols >= 1 ? static_cast<long>(rows) * static_cast<long>(cols) : 0;
    // A 3 x 3 grid may list nine words but not ten.
    if (cells > 0 && words.Count() > cells) {
        problems.push_back("the board lists " + std::to_string(words.Count()) + " words but its grid has only " +
                           std::to_string(cells) + " cells");
        return false;
    }
    int tooLong = 0;
    std::string first;
    for (int i = 0; i < words.Count(); ++i) {
        if (!words[i].IsString()) continue;
        const std::string w = words[i].AsString();
        // tooLong++ runs only for a word that is too long, and first is taken while the count is
        // still 0. With three such words the message names the first and says that 2 more are too.
        // The length is in letters without spaces, the number of cells the word would need.
        if (static_cast<long>(Board::LettersOf(w).size()) > kMaxSide && tooLong++ == 0) first = w;
    }
    if (tooLong > 0) {
        problems.push_back("word " + WordText(first) + " is longer than any board's line (" + std::to_string(kMaxSide) +
                           " cells)" + (tooLong > 1 ? "; " + std::to_string(tooLong - 1) + " more words are too" : ""));
        return false;
    }
    const JsonNode placements = record["wordPlacements"];
    // The usual way out. Lists of the wrong type are passed on to CheckRecord, which names the
    // type it found. Equal counts do not prove a match either; CheckModel pairs words and
    // placements by name.
    if (!words.IsArray() || !placements.IsArray() || placements.Count() <= words.Count()) return true;
    // More placements than words: name the extra ones without walking any of them.
    std::map<std::string, int> listed, placed;
    // Only the keys matter here; the stored 0 is not read.
    for (int i = 0; i < words.Count(); ++i)
        if (words[i].IsString()) listed[words[i].AsString()] = 0;
    // Keeps the report short when a record holds thousands of stray placements: the first 20
    // problems are kept as lines and the rest are counted in more.
    constexpr std::size_t kMaxLines = 20;
    std::vector<std::string> lines;
    long more = 0;
    auto add = [&](std::string line) {
        if (lines.size() < kMaxLines) lines.push_back(std::move(line));
        else ++more;
    };
    // Sorts the placements by word alone, without looking at their cells. For the words A and B
    // with placements A, A and B, this loop adds no line and the next one reports that A has 2
    // placements.
    for (int i = 0; i < placements.Count(); ++i) {
        const std::string w = placements[i]["word"].AsString();
        if (!listed.count(w)) add("placement " + std::to_string(i) + " (" + WordText(w) + ") is for a word that is not in the word list");
        else ++placed[w];
    }
    for (const auto& [w, n] : placed)
        if (n > 1) add("word " + WordText(w) + " has " + std::to_string(n) + " placements");
    if (more > 0) lines.push_back("... and " + std::to_string(more) + " more placement problems");
    if (lines.empty())
        lines.push_back("the board has " + std::to_string(placements.Count()) + " placements for " +
                        std::to_string(words.Count()) + " words; each word has exactly one");
    problems.insert(problems.end(), lines.begin(), lines.end());
    // False stops CheckRecord right here, so these lines are the whole report and the grid is not
    // looked at.
    return false;
}

// Appends to problems and keeps going after a fault, so one run shows as much as possible.
// NewBoard rules add two demands to those for a saved board: at least one word, and no two words
// overlapping along the same line.
void CheckModel(const Model& m, std::vector<std::string>& problems, BoardChecker::Rules rules) {
    const bool fresh = rules == BoardChecker::Rules::NewBoard;
    if (m.rows < 1) problems.push_back("grid shape: " + Quoted("rows") + " is " + std::to_string(m.rows) + ", a grid needs at least one row");
    if (m.cols < 1) problems.push_back("grid shape: " + Quoted("cols") + " is " + std::to_string(m.cols) + ", a grid needs at least one column");
    if (static_cast<int>(m.grid.size()) != m.rows)
        problems.push_back("grid shape: " + std::to_string(m.grid.size()) + " rows of letters, but " + Quoted("rows") + " is " +
                           std::to_string(m.rows));
    for (std::size_t r = 0; r < m.grid.size(); ++r) {
        if (static_cast<int>(m.grid[r].size()) != m.cols)
            problems.push_back("grid shape: row " + std::to_string(r) + " has " + std::to_string(m.grid[r].size()) +
                               " letters, but " + Quoted("cols") + " is " + std::to_string(m.cols));
        for (std::size_t c = 0; c < m.grid[r].size(); ++c)
            if (m.grid[r][c] == Board::BlankChar)
                problems.push_back("cell " + CellName(static_cast<int>(r), static_cast<int>(c)) + " holds no letter");
    }
    // Tests a cell against both the stored grid and the declared size, since the two may disagree:
    // with rows 3 and four stored rows, row 3 still counts as outside. The order of the tests
    // matters, because m.grid[r] may only be touched once r is known to be in range. *out is left
    // alone when it returns false.
    auto letterAt = [&](int r, int c, Board::Letter* out) {
        if (r < 0 || c < 0 || r >= static_cast<int>(m.grid.size()) || c >= static_cast<int>(m.grid[r].size())) return false;
        if (r >= m.rows || c >= m.cols) return false;
        *out = m.grid[r][c];
        return true;
    };

    // A board without words comes from a word list without words: the game made it, so a saved one stands.
    if (fresh && m.words.empty()) problems.push_back("the board has no words");

    // Words are matched by their exact bytes, so a difference in case or spacing makes two
    // different words.
    std::map<std::string, int> listed, placed;
    for (const auto& w : m.words) ++listed[w];
    for (const auto& [w, n] : listed)
        if (n > 1) problems.push_back("word " + Quoted(w) + " is listed " + std::to_string(n) + " times");
    for (const auto& p : m.placements) ++placed[p.word];
    // Asks for exactly one placement for each listed word, however often it is listed. A word
    // listed twice and placed twice gives two lines, one for the list and one for the placements.
    for (const auto& [w, n] : listed) {
        const int count = placed.count(w) ? placed[w] : 0;
        if (count == 0) problems.push_back("word " + Quoted(w) + " has no placement");
        else if (count > 1) problems.push_back("word " + Quoted(w) + " has " + std::to_string(count) + " placements");
    }

    // Which placements cover each cell, and along which line (a direction and its opposite are one line).
    struct Cover { int placement; int axisR, axisC; };
    // Keyed by row, then column. A map keeps the cells sorted, which later makes the reported
    // shared cell the topmost one, and the leftmost within that row.
    std::map<std::pair<int, int>, std::vector<Cover>> covers;

    for (std::size_t i = 0; i < m.placements.size(); ++i) {
        const Placement& p = m.placements[i];
        const std::string name = "placement " + std::to_string(i) + " (" + Quoted(p.word) + ")";
        // No continue here: the placement's cells are still checked, so a stray word that also
        // leaves the grid is reported for both.
        if (!listed.count(p.word)) problems.push_back(name + " is for a word that is not in the word list");
        if (p.h < -1 || p.h > 1 || p.v < -1 || p.v > 1) {
            problems.push_back(name + " has steps h " + std::to_string(p.h) + ", v " + std::to_string(p.v) +
                               "; each must be -1, 0 or 1");
            continue;
        }
        if (p.h == 0 && p.v == 0) {
            problems.push_back(name + " has no direction (h and v are both 0)");
            continue;
        }
        const std::u32string letters = Board::LettersOf(p.word);
        if (letters.empty()) {
            problems.push_back(name + " has no letters");
            continue;
        }
        // One sign per line, so that a word and one running the other way on it compare equal.
        int axisR = p.v, axisC = p.h;
        // Makes the row step positive, or the column step when the row step is 0. Left (0,-1)
        // becomes (0,1), the same as right, and up-right (-1,1) becomes (1,-1), the same as
        // down-left.
        if (axisR < 0 || (axisR == 0 && axisC < 0)) { axisR = -axisR; axisC = -axisC; }
        const int length = static_cast<int>(letters.size());
        bool inside = true;
        // Looks at bounds only and stops at the first cell outside. The loop after it is skipped
        // when inside is false, so a placement that leaves the grid gets one line and adds nothing
        // to covers.
        for (int k = 0; k < length && inside; ++k) {
            const int r = p.row + k * p.v, c = p.col + k * p.h;
            Board::Letter have = 0;
            if (!letterAt(r, c, &have)) {
                problems.push_back(name + " leaves the grid at " + CellName(r, c));
                inside = false;
            }
        }
        for (int k = 0; k < length && inside; ++k) {
            const int r = p.row + k * p.v, c = p.col + k * p.h;
            Board::Letter have = 0;
            letterAt(r, c, &have);
            // One mismatch ends the placement, since a word put one cell off would otherwise give
            // a line for nearly every letter. The cells matched before it stay in covers and still
            // count for overlaps.
            if (have != letters[k]) {
                problems.push_back(name + " does not spell its word: " + CellName(r, c) + " holds " + Letter(have) +
                                   " where the word has " + Letter(letters[k]));
                break;
            }
            covers[{r, c}].push_back(Cover{static_cast<int>(i), axisR, axisC});
        }
    }

    std::map<std::pair<int, int>, std::pair<int, int>> reported;  // placement pair -> first shared cell
    // Two words that share a cell and have the same axis must lie on one line. "CAT" and "CATS",
    // both running right from row 0, col 0, share three cells but are reported once, at row 0, col
    // 0, because emplace keeps the first cell stored for a pair. Words that cross have different
    // axes, such as (0,1) and (1,0), and are fine. Placements were added in index order, so a pair
    // comes out lower index first and is not stored twice in reverse.
    for (const auto& [cell, list] : covers)
        for (std::size_t a = 0; a < list.size(); ++a)
            for (std::size_t b = a + 1; b < list.size(); ++b)
                // Words sharing a line are a fairness matter for a new board, no reason to drop a saved one.
                if (fresh && list[a].axisR == list[b].axisR && list[a].axisC == list[b].axisC)
                    reported.emplace(std::make_pair(list[a].placement, list[b].placement), cell);
    for (const auto& [pair, cell] : reported)
        problems.push_back("words " + Quoted(m.placements[pair.first].word) + " and " + Quoted(m.placements[pair.second].word) +
                           " share " + CellName(cell.first, cell.second) + " along the same line");

    // Applies under both rule sets: progress on a word the board does not have is refused even in
    // a saved game.
    for (const auto& f : m.foundWords)
        if (!listed.count(f)) problems.push_back("found word " + Quoted(f) + " is not a word of the board");
}

}  // namespace

// Checks a board already in memory. WithinLimits is not applied, as it works on a record, and the
// board's hints, code and difficulty are not looked at.
std::vector<std::string> BoardChecker::CheckBoard(const Board& board, Rules rules) {
    Model m;
    m.rows = board.rows;
    m.cols = board.cols;
    m.words = board.words;
    m.grid = board.boardCharacters;
    // Placement takes its steps as h then v, while Board::WordPlacement declares the vertical step
    // first. All four numbers are ints, so the compiler would not notice a swap.
    for (const auto& p : board.wordPlacements)
        m.placements.push_back(Placement{p.word, p.startingPosition.row, p.startingPosition.col, p.horizontalDirection,
                                         p.verticalDirection});
    m.foundWords.assign(board.foundWords.begin(), board.foundWords.end());
    std::vector<std::string> problems;
    CheckModel(m, problems, rules);
    return problems;
}

// Limits the work before doing it: the byte count is tested before parsing, and the parser itself
// gives up past kMaxRecordValues, which catches a small text made of very many tiny values. That
// case gets its own message, because the text may be valid JSON.
Result<JsonNode> BoardChecker::ParseRecord(std::string_view text) {
    if (text.size() > kMaxRecordBytes)
        return Result<JsonNode>::Fail("the file is " + std::to_string(text.size()) +
                                      " bytes, more than a level file can be (" + std::to_string(kMaxRecordBytes) + ")");
    auto json = JsonNode::Parse(text, kMaxRecordValues);
    if (json) return json;
    if (json.kind() == ErrorKind::TooLarge)
        return Result<JsonNode>::Fail("the record has " + json.error() + ", more than any board has");
    return Result<JsonNode>::Fail("not valid JSON: " + json.error());
}

// A text that cannot be parsed yields a single problem, as there is no record to look into.
std::vector<std::string> BoardChecker::CheckText(std::string_view text) {
    auto json = ParseRecord(text);
    if (!json) return {json.error()};
    return CheckRecord(*json);
}

std::vector<std::string> BoardChecker::CheckRecord(const JsonNode& record, Rules rules) {
    std::vector<std::string> problems;
    if (!record.IsObject()) {
        // The checker reads keys, so a null is a key that is not there.
        problems.push_back(std::string("the record is ") + record.KindName("missing") + ", not a JSON object");
        return problems;
    }
    // Has to come before the Model is built, so that an oversized record is turned down without
    // its grid or words being copied.
    if (!WithinLimits(record, problems)) return problems;
    Model m;
    // Reports a wrong type but still returns def, so that the check can go on. A missing key gives
    // def without a line of its own; for rows and cols that is 0, which CheckModel then reports.
    auto number = [&](const JsonNode& n, const std::string& what, int def) {
        if (n.IsNull()) return def;
        if (!IsNumeric(n)) {
            problems.push_back(what + " is " + n.KindName("missing") + ", not a number");
            return def;
        }
        return n.AsInt(def);
    };
    // required decides only what a missing key means: a problem, or a list that may be absent. A
    // value of another type is reported either way, and false tells the caller to skip its loop.
    auto array = [&](const JsonNode& n, const std::string& what, bool required) {
        if (n.IsArray()) return true;
        if (n.IsNull() && !required) return false;
        problems.push_back(what + " is " + n.KindName("missing") + ", not an array");
        return false;
    };
    auto text = [&](const JsonNode& n, const std::string& what, std::string* out) {
        if (n.IsString()) {
            *out = n.AsString();
            return true;
        }
        problems.push_back(what + " is " + n.KindName("missing") + ", not text");
        return false;
    };

    m.rows = number(record["rows"], Quoted("rows"), 0);
    m.cols = number(record["cols"], Quoted("cols"), 0);
    // Called only for the problem it may add; the value plays no part in the checks.
    number(record["difficultyIndex"], Quoted("difficultyIndex"), -1);

    const JsonNode words = record["words"];
    if (array(words, Quoted("words"), true))
        for (int i = 0; i < words.Count(); ++i) {
            std::string w;
            if (text(words[i], Quoted("words") + "[" + std::to_string(i) + "]", &w)) m.words.push_back(std::move(w));
        }

    const JsonNode grid = record["boardCharacters"];
    if (array(grid, Quoted("boardCharacters"), true))
        for (int r = 0; r < grid.Count(); ++r) {
            const std::string rowName = Quoted("boardCharacters") + "[" + std::to_string(r) + "]";
            // The row is added before its type is tested, so later rows keep their index and
            // placements are compared with the right letters. A row that is not an array stays
            // empty.
            auto& row = m.grid.emplace_back();
            if (!array(grid[r], rowName, true)) continue;
            for (int c = 0; c < grid[r].Count(); ++c) {
                std::string cell;
                const std::string cellName = "cell " + CellName(r, c);
                if (!text(grid[r][c], cellName, &cell)) {
                    row.push_back(U'?');
                    continue;
                }
                std::u32string letters;
                const bool decoded = utf8::Decode(cell, &letters);
                if (!decoded || letters.size() != 1)
                    problems.push_back(cellName + " is " + JsonQuote(cell) + ", not one character");
                // A cell with two characters has been reported by now; its first one is kept so
                // that words through it can still be compared.
                row.push_back(decoded && !letters.empty() ? letters[0] : U'?');
            }
        }

    const JsonNode placements = record["wordPlacements"];
    if (array(placements, Quoted("wordPlacements"), true))
        for (int i = 0; i < placements.Count(); ++i) {
            const JsonNode p = placements[i];
            const std::string name = "placement " + std::to_string(i);
            if (!p.IsObject()) {
                problems.push_back(name + " is " + p.KindName("missing") + ", not an object");
                continue;
            }
            Placement pl;
            bool ok = text(p["word"], name + " " + Quoted("word"), &pl.word);
            // Goes through all four keys without stopping, so a placement lacking both row and v
            // gets a line for each. Unlike a missing rows or cols, none of these has a default.
            for (const char* key : {"row", "col", "h", "v"})
                if (!IsNumeric(p[key])) {
                    problems.push_back(name + " " + Quoted(key) + " is " + p[key].KindName("missing") + ", not a number");
                    ok = false;
                }
            // A placement that is not complete stays out of the Model, so its word may be reported
            // as having no placement as well.
            if (!ok) continue;
            pl.row = p["row"].AsInt();
            pl.col = p["col"].AsInt();
            pl.h = p["h"].AsInt();
            pl.v = p["v"].AsInt();
            m.placements.push_back(std::move(pl));
        }

    const JsonNode found = record["foundWords"];
    if (array(found, Quoted("foundWords"), false))
        for (int i = 0; i < found.Count(); ++i) {
            std::string w;
            if (text(found[i], Quoted("foundWords") + "[" + std::to_string(i) + "]", &w)) m.foundWords.push_back(std::move(w));
        }
    const JsonNode hints = record["letterHintsUsed"];
    // Hints are checked here and not stored, since nothing in CheckModel depends on them. They
    // need not occur in the grid.
    if (array(hints, Quoted("letterHintsUsed"), false))
        for (int i = 0; i < hints.Count(); ++i) {
            std::string h;
            const std::string what = Quoted("letterHintsUsed") + "[" + std::to_string(i) + "]";
            std::u32string letters;
            // The && keeps an entry that is not text from being reported a second time as not one
            // character.
            if (text(hints[i], what, &h) && (!utf8::Decode(h, &letters) || letters.size() != 1))
                problems.push_back(what + " is " + JsonQuote(h) + ", not one character");
        }

    // Runs even when problems were found above, on whatever could be read. Its lines come after
    // those, so a type error stays ahead of its consequences in the list.
    CheckModel(m, problems, rules);
    return problems;
}

}  // namespace lg
