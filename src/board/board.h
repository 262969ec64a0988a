#pragma once
// Board: one word-search puzzle (the letter grid, its words, where each lies, and the player's
// progress on it) and its JSON record, the one format of level files and saved boards.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/result.h"
#include "src/board/position.h"

namespace lg {

/// A word-search puzzle. Plain data: held by value or shared through std::shared_ptr<Board>.
class Board {
public:
    /// The eight directions a word can run in; row 0 is the top row.
    enum class WordDirection {
        Up = 0,
        UpRight = 1,
        Right = 2,
        DownRight = 3,
        Down = 4,
        DownLeft = 5,
        Left = 6,
        UpLeft = 7,
        COUNT = 8,
    };

    /// Where one word lies: its first letter's cell and the row and column step to the next letter.
    struct WordPlacement {
        std::string word;
        Position startingPosition;
        int verticalDirection = 0;    // row step, -1 = upwards
        int horizontalDirection = 0;  // column step, +1 = to the right

        bool operator==(const WordPlacement&) const = default;
    };

    /// One cell's letter: a Unicode code point (the record holds it as UTF-8).
    using Letter = char32_t;
    /// Marks an empty cell while a board is being generated; a finished board has none.
    static constexpr Letter BlankChar = U'\0';

    Board() = default;

    int rows = 0;
    int cols = 0;
    std::vector<std::string> words;  // UTF-8, as the word list shows them
    std::vector<std::vector<Letter>> boardCharacters;  // [row][col]
    std::vector<WordPlacement> wordPlacements;
    int difficultyIndex = -1;
    std::set<std::string> foundWords;
    std::set<Letter> letterHintsUsed;
    /// The board code that makes this board ("code" in the record, only when set): a casual
    /// board, a daily puzzle or a made puzzle keeps it so that it can be shared again.
    std::string code;
    static constexpr std::size_t kMaxCodeTextLength = 2048;

    /// The board record, keys in their written order; "difficultyIndex", "foundWords" and
    /// "letterHintsUsed" and "code" only when they hold something.
    JsonNode ToJson() const;

    /// Replaces this board with the one the record describes. A malformed record (a key of the
    /// wrong type, an empty cell string, a grid that is not rows x cols, a placement that leaves
    /// the grid or does not spell its word) fails with a message naming what is wrong and leaves
    /// this board as it was.
    Status FromJson(const JsonNode& record);

    /// A new board read from a record; fails as FromJson does.
    static Result<Board> FromRecord(const JsonNode& record);
    /// A board the game saved: read under the checker's saved-board rules, which accept what the
    /// generator can make and refuse only what can never be completed.
    static Result<Board> FromSavedRecord(const JsonNode& record);
    /// A new board read from the text of a level file or saved board.
    static Result<Board> FromText(std::string_view text);

    /// "Up", "UpRight", ...; "COUNT" for anything else.
    static const char* WordDirectionName(WordDirection direction);
    /// The word as it lies on the grid, one letter per cell: its code points without spaces.
    /// Text that is not UTF-8 has no letters (an empty result).
    static std::u32string LettersOf(std::string_view word);
    /// The same into *out, reusing its room (for code that reads many words).
    static void LettersOf(std::string_view word, std::u32string* out);
    /// A letter as the record writes it: its UTF-8 text.
    static std::string LetterText(Letter letter);
    /// A letter for a message: 'É' when printable, else its code point name (U+0007).
    static std::string DescribeLetter(Letter letter);

    bool operator==(const Board&) const = default;
};

}  // namespace lg
