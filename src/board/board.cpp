/*
 * Turns a word-search board into its JSON record and back. On the way in, the record first passes
 * BoardChecker, and only when that finds nothing does Read fill a Board, testing types, sizes and
 * placements again as it goes. Read writes straight into the board it is given and stops at the
 * first failure, so its callers hand it a new one and let go of it when it fails. ToJson writes
 * the keys Read looks up and leaves out optional ones at their default, which Read restores. The
 * letter helpers at the end settle how a word maps to cells, for the checker as well.
 */
#include "src/board/board.h"

#include <utility>
#include <vector>

#include "src/board/board_checker.h"

#include "engine/core/utf8.h"

namespace lg {
namespace {

std::string Key(std::string_view name) {
    std::string out;
    out.reserve(name.size() + 2);
    out.push_back('"');
    out.append(name);
    out.push_back('"');
    return out;
}

// Names a list entry for a message: At("words", 2) gives "words"[2], with the quotes closed before
// the index.
std::string At(std::string_view name, int i) { return Key(name) + "[" + std::to_string(i) + "]"; }

// Numbers are read leniently (number text is a number, other text reads 0), so only values that
// can never be a number are refused.
bool ReadInt(const JsonNode& n, const std::string& what, int def, int* out, std::string* error) {
    // A missing key takes the caller's default and counts as success, so an older or shorter
    // record still reads; the caller has to pick a default that means "not set", as -1 does for
    // difficultyIndex.
    if (n.IsNull()) { *out = def; return true; }
    if (!n.IsNumber() && !n.IsString()) {
        *error = what + " is " + n.KindName() + ", not a number";
        return false;
    }
    *out = n.AsInt(def);
    return true;
}

// An absent list reads as empty; anything else that is not an array is refused.
bool CheckArray(const JsonNode& n, const std::string& what, std::string* error) {
    if (n.IsNull() || n.IsArray()) return true;
    *error = what + " is " + n.KindName() + ", not an array";
    return false;
}

bool ReadText(const JsonNode& n, const std::string& what, std::string* out, std::string* error) {
    if (!n.IsString()) {
        *error = what + " is " + n.KindName() + ", not text";
        return false;
    }
    *out = n.AsString();
    return true;
}

// A cell or a letter hint: exactly one code point.
bool ReadLetter(const JsonNode& n, const std::string& what, Board::Letter* out, std::string* error) {
    std::string text;
    if (!ReadText(n, what, &text, error)) return false;
    if (text.empty()) {
        *error = what + " is an empty string";
        return false;
    }
    std::u32string letters;
    // Counts code points, not bytes or visible glyphs: a precomposed É is one and passes, while E
    // followed by a combining accent is two and is refused, because a cell holds a single
    // char32_t.
    if (!utf8::Decode(text, &letters) || letters.size() != 1) {
        *error = what + " is " + JsonQuote(text) + ", not one character";
        return false;
    }
    *out = letters[0];
    return true;
}

// Fills b from the record, key by key, and returns false with the first problem in *error. b must
// come in empty, since lists are appended to, and it is left half filled on failure. The order
// matters: the sizes and the grid are read and matched against each other before the placements,
// which index into the grid.
bool Read(const JsonNode& json, Board& b, std::string* error) {
    if (!json.IsObject()) {
        *error = std::string("the board record is ") + json.KindName() + ", not an object";
        return false;
    }
    if (!ReadInt(json["rows"], Key("rows"), 0, &b.rows, error)) return false;
    if (!ReadInt(json["cols"], Key("cols"), 0, &b.cols, error)) return false;
    if (!ReadInt(json["difficultyIndex"], Key("difficultyIndex"), -1, &b.difficultyIndex, error)) return false;

    const JsonNode words = json["words"];
    if (!CheckArray(words, Key("words"), error)) return false;
    for (int i = 0; i < words.Count(); ++i) {
        std::string w;
        if (!ReadText(words[i], At("words", i), &w, error)) return false;
        b.words.push_back(std::move(w));
    }

    const JsonNode grid = json["boardCharacters"];
    if (!CheckArray(grid, Key("boardCharacters"), error)) return false;
    for (int r = 0; r < grid.Count(); ++r) {
        const JsonNode row = grid[r];
        const std::string rowName = At("boardCharacters", r);
        if (!row.IsArray()) {
            *error = rowName + " is " + row.KindName() + ", not an array";
            return false;
        }
        auto& cells = b.boardCharacters.emplace_back();
        for (int c = 0; c < row.Count(); ++c) {
            Board::Letter letter = 0;
            if (!ReadLetter(row[c], rowName + "[" + std::to_string(c) + "]", &letter, error)) return false;
            cells.push_back(letter);
        }
    }
    // The declared size must equal the real one before anything below runs, because the placement
    // checks test against rows and cols and then index boardCharacters directly. A record with
    // rows 5 and four rows of letters would otherwise be read past its end.
    if (static_cast<int>(b.boardCharacters.size()) != b.rows) {
        *error = Key("boardCharacters") + " has " + std::to_string(b.boardCharacters.size()) + " rows but " +
                 Key("rows") + " is " + std::to_string(b.rows);
        return false;
    }
    // Tests each row by itself, so a ragged grid is caught even when its total number of cells
    // would be right.
    for (int r = 0; r < b.rows; ++r) {
        if (static_cast<int>(b.boardCharacters[r].size()) != b.cols) {
            *error = At("boardCharacters", r) + " has " + std::to_string(b.boardCharacters[r].size()) +
                     " cells but " + Key("cols") + " is " + std::to_string(b.cols);
            return false;
        }
    }

    const JsonNode placements = json["wordPlacements"];
    if (!CheckArray(placements, Key("wordPlacements"), error)) return false;
    for (int i = 0; i < placements.Count(); ++i) {
        const JsonNode p = placements[i];
        const std::string name = At("wordPlacements", i);
        if (!p.IsObject()) {
            *error = name + " is " + p.KindName() + ", not an object";
            return false;
        }
        Board::WordPlacement wp;
        if (!ReadText(p["word"], name + ".word", &wp.word, error)) return false;
        // The zeros used for a missing number do not let an incomplete placement in: the checker
        // runs before Read and refuses a placement that lacks row, col, h or v.
        if (!ReadInt(p["row"], name + ".row", 0, &wp.startingPosition.row, error)) return false;
        if (!ReadInt(p["col"], name + ".col", 0, &wp.startingPosition.col, error)) return false;
        if (!ReadInt(p["h"], name + ".h", 0, &wp.horizontalDirection, error)) return false;
        if (!ReadInt(p["v"], name + ".v", 0, &wp.verticalDirection, error)) return false;

        // Adds the word to the index, as in "wordPlacements"[3] ("CAT"), so that the messages
        // below can be understood without counting entries.
        const std::string label = name + " (\"" + wp.word + "\")";
        const int h = wp.horizontalDirection, v = wp.verticalDirection;
        if (h < -1 || h > 1 || v < -1 || v > 1) {
            *error = label + " has steps h " + std::to_string(h) + ", v " + std::to_string(v) +
                     "; each must be -1, 0 or 1";
            return false;
        }
        // With both steps 0 all letters would fall on the starting cell, so a one-letter word
        // needs a direction as well.
        if (h == 0 && v == 0) {
            *error = label + " has no direction (h and v are both 0)";
            return false;
        }
        // Spaces take no cell, so "ICE CREAM" has to cover eight cells, not nine.
        const std::u32string letters = Board::LettersOf(wp.word);
        if (letters.empty()) {
            *error = label + " has no letters";
            return false;
        }
        const int length = static_cast<int>(letters.size());
        // Walks the whole word for its bounds before any letter is compared. Letter k lies at row
        // + k * v, col + k * h: "CAT" from row 2, col 0 with h 1 and v -1 covers (2,0), (1,1) and
        // (0,2), while from row 1 its last letter would land on row -1 and the placement is
        // refused.
        for (int k = 0; k < length; ++k) {
            const int r = wp.startingPosition.row + k * v;
            const int c = wp.startingPosition.col + k * h;
            if (r < 0 || r >= b.rows || c < 0 || c >= b.cols) {
                *error = label + " leaves the " + std::to_string(b.rows) + "x" + std::to_string(b.cols) +
                         " grid at row " + std::to_string(r) + ", col " + std::to_string(c);
                return false;
            }
        }
        // The grid can be indexed without further tests here, since the loop above has proved each
        // of these cells to be inside it. The comparison is exact by code point, so a lower-case
        // letter does not match its capital.
        for (int k = 0; k < length; ++k) {
            const int r = wp.startingPosition.row + k * v;
            const int c = wp.startingPosition.col + k * h;
            if (b.boardCharacters[r][c] != letters[k]) {
                *error = label + " does not match the grid: row " + std::to_string(r) + ", col " +
                         std::to_string(c) + " holds " + Board::DescribeLetter(b.boardCharacters[r][c]) +
                         " where the word has " + Board::DescribeLetter(letters[k]);
                return false;
            }
        }
        b.wordPlacements.push_back(std::move(wp));
    }

    const JsonNode found = json["foundWords"];
    if (!CheckArray(found, Key("foundWords"), error)) return false;
    for (int i = 0; i < found.Count(); ++i) {
        std::string w;
        if (!ReadText(found[i], At("foundWords", i), &w, error)) return false;
        // Goes into a set, so a word the record lists twice counts once and the order in the
        // record is lost. The same holds for the letter hints below.
        b.foundWords.insert(std::move(w));
    }

    const JsonNode hints = json["letterHintsUsed"];
    if (!CheckArray(hints, Key("letterHintsUsed"), error)) return false;
    for (int i = 0; i < hints.Count(); ++i) {
        Board::Letter letter = 0;
        if (!ReadLetter(hints[i], At("letterHintsUsed", i), &letter, error)) return false;
        b.letterHintsUsed.insert(letter);
    }
    // The board's code, when it was made from one; anything else there is ignored (the code is
    // read again, strictly, only when it is used).
    const JsonNode code = json["code"];
    // The limit is in bytes. A code that is too long or is not text leaves b.code empty, and the
    // board still loads; it just cannot be shared by code.
    if (code.IsString() && code.AsString().size() <= Board::kMaxCodeTextLength) b.code = code.AsString();
    return true;
}

}  // namespace

// Writes what Read expects: the grid as rows of one-character strings, and a placement's steps
// under the short keys h (column step) and v (row step). A key renamed here has to be renamed in
// Read and in BoardChecker::CheckRecord too.
JsonNode Board::ToJson() const {
    JsonNode json = JsonNode::Object();
    json.Set("rows", rows);
    json.Set("cols", cols);

    JsonNode wordArray = JsonNode::Array();
    for (const auto& w : words) wordArray.Append(std::string_view(w));
    json.Set("words", wordArray);

    JsonNode grid = JsonNode::Array();
    for (const auto& row : boardCharacters) {
        JsonNode cells = JsonNode::Array();
        for (Letter letter : row) cells.Append(LetterText(letter));
        grid.Append(cells);
    }
    json.Set("boardCharacters", grid);

    JsonNode placements = JsonNode::Array();
    for (const auto& p : wordPlacements) {
        JsonNode o = JsonNode::Object();
        o.Set("word", p.word);
        o.Set("row", p.startingPosition.row);
        o.Set("col", p.startingPosition.col);
        o.Set("h", p.horizontalDirection);
        o.Set("v", p.verticalDirection);
        placements.Append(o);
    }
    json.Set("wordPlacements", placements);

    // -1 is the default Read uses for an absent key, so leaving it out loses nothing. Empty found
    // words, hints and code are dropped on the same ground.
    if (difficultyIndex != -1) json.Set("difficultyIndex", difficultyIndex);
    if (!foundWords.empty()) {
        JsonNode found = JsonNode::Array();
        // The set hands its words out sorted, so the same progress gives the same list whatever
        // order the words were found in.
        for (const auto& w : foundWords) found.Append(std::string_view(w));
        json.Set("foundWords", found);
    }
    if (!letterHintsUsed.empty()) {
        JsonNode hints = JsonNode::Array();
        for (Letter letter : letterHintsUsed) hints.Append(LetterText(letter));
        json.Set("letterHintsUsed", hints);
    }
    if (!code.empty()) json.Set("code", code);
    return json;
}

namespace {

// The game plays exactly what the level tool's check passes: the same checks, and its first
// problem as the reason.
bool Refused(const JsonNode& record, std::string* error,
             BoardChecker::Rules rules = BoardChecker::Rules::NewBoard) {
    // The checker collects all the problems it can find, but a caller of Board gets just the first
    // as its error. An empty list is the only sign of success.
    std::vector<std::string> problems = BoardChecker::CheckRecord(record, rules);
    if (problems.empty()) return false;
    *error = std::move(problems.front());
    return true;
}

}  // namespace

// Reads into a separate board and moves it over this one only at the end, which is what keeps the
// current puzzle and its progress intact when the record is bad.
Status Board::FromJson(const JsonNode& record) {
    Board fresh;
    std::string error;
    // The || matters: Read is not called once the checker has refused the record, so error keeps
    // the checker's message.
    if (Refused(record, &error) || !Read(record, fresh, &error)) return Status::Fail(std::move(error));
    *this = std::move(fresh);
    return Status::Ok();
}

Result<Board> Board::FromRecord(const JsonNode& record) {
    Board b;
    std::string error;
    if (Refused(record, &error) || !Read(record, b, &error)) return Result<Board>::Fail(std::move(error));
    return b;
}

// Differs from FromRecord only in the rules given to the checker: a board without words, or with
// two words overlapping along one line, is accepted here. Read tests neither, so it needs no rules
// of its own.
Result<Board> Board::FromSavedRecord(const JsonNode& record) {
    Board b;
    std::string error;
    if (Refused(record, &error, BoardChecker::Rules::SavedBoard) || !Read(record, b, &error))
        return Result<Board>::Fail(std::move(error));
    return b;
}

// ParseRecord limits the size of the text and the number of values before a tree is walked. The
// result is held to the new-board rules, so a saved board that only the saved rules accept fails
// here.
Result<Board> Board::FromText(std::string_view text) {
    auto json = BoardChecker::ParseRecord(text);
    if (!json) return Result<Board>::Fail(json.error());
    return FromRecord(*json);
}

const char* Board::WordDirectionName(WordDirection direction) {
    switch (direction) {
        case WordDirection::Up: return "Up";
        case WordDirection::UpRight: return "UpRight";
        case WordDirection::Right: return "Right";
        case WordDirection::DownRight: return "DownRight";
        case WordDirection::Down: return "Down";
        case WordDirection::DownLeft: return "DownLeft";
        case WordDirection::Left: return "Left";
        case WordDirection::UpLeft: return "UpLeft";
        // Takes in COUNT itself as well as any number cast to the enum from outside its range.
        default: return "COUNT";
    }
}

std::u32string Board::LettersOf(std::string_view word) {
    std::u32string out;
    LettersOf(word, &out);
    return out;
}

void Board::LettersOf(std::string_view word, std::u32string* out) {
    // Clears what a failed decode may have left, so bad text ends up the same as a word made of
    // spaces alone: empty, which callers report as having no letters.
    if (!utf8::Decode(word, out)) out->clear();
    // Removes only the plain space U+0020. A no-break space, a hyphen or an apostrophe stays and
    // needs a cell of its own.
    std::erase(*out, U' ');
}

std::string Board::LetterText(Letter letter) { return utf8::Encode(letter); }

std::string Board::DescribeLetter(Letter letter) {
    // Control characters (C0, DEL, C1) and what is no character at all are named by their code.
    const bool printable = letter >= 0x20 && !(letter >= 0x7F && letter < 0xA0) && letter <= 0x10FFFF &&
                           !(letter >= 0xD800 && letter <= 0xDFFF);
    // U+0085 falls in the C1 range and is named by its code, while U+00A0 just after that range is
    // quoted as a character.
    if (!printable) return utf8::CodeName(letter);
    return "'" + utf8::Encode(letter) + "'";
}

}  // namespace lg
