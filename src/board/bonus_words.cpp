/*
 * Reads outward from each cell in all eight directions, growing a UTF-8 prefix letter by letter
 * while a dictionary range narrows beside it. What matches a word goes into a set, so a word shown
 * twice counts once. The board's own words are taken out only after the whole walk.
 */
#include "src/board/bonus_words.h"

#include "engine/core/utf8.h"
#include "src/board/board.h"
#include "src/board/word_dictionary.h"

namespace lg {

std::set<std::string> BonusWords::Find(const Board& board, const WordDictionary& dictionary) {
    std::set<std::string> found;
    if (dictionary.empty()) return found;
    const int rows = static_cast<int>(board.boardCharacters.size());
    std::string prefix;
    for (int r = 0; r < rows; ++r) {
        const int cols = static_cast<int>(board.boardCharacters[static_cast<std::size_t>(r)].size());
        for (int c = 0; c < cols; ++c)
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) {
                    if (dr == 0 && dc == 0) continue;
                    prefix.clear();
                    WordDictionary::Range range = dictionary.All();
                    int letters = 0;
                    // Each letter narrows the words that still begin with the run so far; the walk
                    // stops when none does, which on a board of random filler is within a few letters.
                    for (int y = r, x = c; y >= 0 && y < rows && x >= 0; y += dr, x += dc) {
                        const auto& row = board.boardCharacters[static_cast<std::size_t>(y)];
                        if (x >= static_cast<int>(row.size())) break;
                        utf8::Append(prefix, row[static_cast<std::size_t>(x)]);
                        ++letters;
                        // The prefix has grown by one letter since the last call, which is what
                        // Narrow requires of the range handed in; that is why each direction
                        // starts again from All().
                        range = dictionary.Narrow(range, prefix);
                        if (range.empty()) break;
                        // A hit does not end the walk: after BRAKE the next letter may still
                        // complete BRAKES.
                        if (letters >= kMinLetters && dictionary.IsWord(range, prefix)) found.insert(prefix);
                    }
                }
    }
    for (const std::string& word : board.words) {
        const std::u32string letters = Board::LettersOf(word);
        found.erase(utf8::Encode(letters));
        found.erase(utf8::Encode(std::u32string(letters.rbegin(), letters.rend())));
    }
    return found;
}

}  // namespace lg
