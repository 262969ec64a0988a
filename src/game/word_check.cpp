/*
 * Tells whether a selection of letters, read forwards or backwards, spells a board word or a bonus
 * word, and returns the entry as its list holds it. Nothing is kept between calls: the caller
 * passes in the lists and the found words each time.
 */
#include "src/game/word_check.h"

#include "engine/core/utf8.h"
#include "src/board/board.h"

namespace lg {

std::optional<std::string> WordCheck::Match(const std::vector<std::string>& words, const std::set<std::string>& found,
                                            std::string_view selected) {
    // Letters are compared as code points, so a word read backwards reverses its letters, not
    // the bytes of their UTF-8.
    std::u32string letters;
    if (!utf8::Decode(selected, &letters)) return std::nullopt;
    const std::u32string reversed(letters.rbegin(), letters.rend());
    std::u32string candidate;
    for (const std::string& word : words) {
        // The found set is searched by the stored spelling, spaces included, not by the selected
        // letters.
        if (found.count(word) != 0) continue;
        Board::LettersOf(word, &candidate);
        if (letters == candidate || reversed == candidate) return word;
    }
    return std::nullopt;
}

std::optional<std::string> WordCheck::MatchBonus(const std::set<std::string>& bonusWords, std::string_view selected) {
    std::u32string letters;
    if (bonusWords.empty() || !utf8::Decode(selected, &letters)) return std::nullopt;
    std::string word(selected);
    // Unlike Match, this compares whole strings and strips no spaces; the forward reading wins
    // when both are entries.
    if (bonusWords.count(word) != 0) return word;
    // Reversed by code point, so "ÉTA" is looked up as "ATÉ".
    word = utf8::Encode(std::u32string(letters.rbegin(), letters.rend()));
    if (bonusWords.count(word) != 0) return word;
    return std::nullopt;
}

std::vector<std::string> WordCheck::Unfound(const std::vector<std::string>& words, const std::set<std::string>& found) {
    std::vector<std::string> unfound;
    for (const std::string& word : words)
        if (found.count(word) == 0) unfound.push_back(word);
    return unfound;
}

std::string WordCheck::AsSelection(std::string_view word) { return utf8::Encode(Board::LettersOf(word)); }

}  // namespace lg
