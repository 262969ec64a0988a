#pragma once
// Hand-made boards for board and level-file tests (rows of letters and the placements on them),
// the dictionary word pool the board search tests and benchmark draw from, and a wait for the
// board creator's thread.
#include <chrono>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/utf8.h"
#include "src/board/board.h"
#include "src/board/board_creator.h"

namespace lg::testing_board {

struct Placed {
    std::string word;
    int row, col, v, h;
};

/// The letters of a row written as UTF-8 text, one cell per code point.
inline std::vector<Board::Letter> Row(std::string_view text) {
    std::u32string letters;
    utf8::Decode(text, &letters);
    return {letters.begin(), letters.end()};
}

/// A board from its rows of letters (UTF-8) and its placements, words listed in placement order.
inline Board MakeBoard(const std::vector<std::string>& rows, const std::vector<Placed>& placed) {
    Board b;
    b.rows = static_cast<int>(rows.size());
    for (const auto& r : rows) b.boardCharacters.push_back(Row(r));
    b.cols = static_cast<int>(b.boardCharacters[0].size());
    for (const auto& p : placed) {
        b.words.push_back(p.word);
        b.wordPlacements.push_back({p.word, Position(p.row, p.col), p.v, p.h});
    }
    return b;
}

/// The words of tests/data/board/dictionary_words.txt, one a line, blank lines left out.
inline std::vector<std::string> LoadPool() {
    std::ifstream in(std::string(LUMIGRID_TEST_DATA_DIR) + "/board/dictionary_words.txt");
    std::vector<std::string> words;
    for (std::string w; std::getline(in, w);)
        if (!w.empty()) words.push_back(w);
    return words;
}

// Waits for the worker's thread, not for a time: the delivery itself is then tested by frames.
inline bool WaitUntilFinished() {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!BoardCreator::IsFinished()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::yield();
    }
    return true;
}

}  // namespace lg::testing_board
