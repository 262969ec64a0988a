#pragma once
// WordCheck: what a selection of letters spells on a board. A selection reads in either direction;
// a board word matches by its letters alone (its spaces are not on the grid), compared exactly,
// case and accents included. Plain values only: the board is its word list and found words.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace lg {

class WordCheck {
public:
    /// The first word of `words` not in `found` that the selection spells, as the board stores it
    /// (spaces included); none for no match or a selection that is not UTF-8.
    static std::optional<std::string> Match(const std::vector<std::string>& words, const std::set<std::string>& found,
                                            std::string_view selected);
    /// The entry of `bonusWords` the selection spells, forwards or backwards; none otherwise.
    static std::optional<std::string> MatchBonus(const std::set<std::string>& bonusWords, std::string_view selected);
    /// The words still to be found, in list order.
    static std::vector<std::string> Unfound(const std::vector<std::string>& words, const std::set<std::string>& found);
    /// A word as a selection spells it: its letters without the spaces, as UTF-8.
    static std::string AsSelection(std::string_view word);
};

}  // namespace lg
