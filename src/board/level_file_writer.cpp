/*
 * Builds the JSON text by appending to one string from top to bottom, so the order of the
 * statements is the order of the keys. Five keys are written for every board. The optional ones
 * after them each bring their own leading comma, so every combination of them stays valid JSON.
 */
#include "src/board/level_file_writer.h"

#include "engine/core/json.h"
#include "src/board/board.h"

namespace lg {

std::string LevelFileWriter::Write(const Board& board) {
    std::string out = "{\n";
    out += "  \"rows\": " + std::to_string(board.rows) + ",\n";
    out += "  \"cols\": " + std::to_string(board.cols) + ",\n";

    out += "  \"words\": [";
    for (std::size_t i = 0; i < board.words.size(); ++i) out += (i ? ", " : "") + JsonQuote(board.words[i]);
    out += "],\n";

    out += "  \"boardCharacters\": [\n";
    for (std::size_t r = 0; r < board.boardCharacters.size(); ++r) {
        out += "    [";
        const auto& row = board.boardCharacters[r];
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c) out += ", ";
            out += JsonQuote(Board::LetterText(row[c]));
        }
        // JSON allows no comma after the last element, so only rows with another one below them
        // get it; the placements follow the same rule.
        out += r + 1 < board.boardCharacters.size() ? "],\n" : "]\n";
    }
    out += "  ],\n";

    out += "  \"wordPlacements\": [\n";
    for (std::size_t i = 0; i < board.wordPlacements.size(); ++i) {
        const auto& p = board.wordPlacements[i];
        out += "    {\"word\": " + JsonQuote(p.word) + ", \"row\": " + std::to_string(p.startingPosition.row) +
               ", \"col\": " + std::to_string(p.startingPosition.col) + ", \"h\": " +
               std::to_string(p.horizontalDirection) + ", \"v\": " + std::to_string(p.verticalDirection) + "}";
        out += i + 1 < board.wordPlacements.size() ? ",\n" : "\n";
    }
    // Left without comma or newline: the next optional key writes both, and with none the closing
    // brace brings its own newline.
    out += "  ]";

    // Only -1 means that there is no index; 0 is a value and is written.
    if (board.difficultyIndex != -1) out += ",\n  \"difficultyIndex\": " + std::to_string(board.difficultyIndex);
    if (!board.foundWords.empty()) {
        out += ",\n  \"foundWords\": [";
        // This loop has no index to test, so the flag tells the first entry, which takes no
        // separator.
        bool first = true;
        for (const auto& w : board.foundWords) {
            out += (first ? "" : ", ") + JsonQuote(w);
            first = false;
        }
        out += "]";
    }
    if (!board.letterHintsUsed.empty()) {
        out += ",\n  \"letterHintsUsed\": [";
        bool first = true;
        for (Board::Letter letter : board.letterHintsUsed) {
            out += (first ? "" : ", ") + JsonQuote(Board::LetterText(letter));
            first = false;
        }
        out += "]";
    }
    if (!board.code.empty()) out += ",\n  \"code\": " + JsonQuote(board.code);
    out += "\n}\n";
    return out;
}

}  // namespace lg
