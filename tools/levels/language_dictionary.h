#pragma once
// The bonus words of a language other than English, from a system word list: the list's words
// that the language's grid can spell, as the grid spells them.
#include <string>
#include <string_view>
#include <vector>

namespace lg {

struct LanguageDictionary {
    struct Rule {
        std::u32string alphabet;                // grid letters (repeats allowed)
        std::vector<std::string> blocklist;     // grid form
        int minLength = 4;
        int maxLength = 14;
        /// German writes every noun with a capital; elsewhere a capital marks a name.
        bool keepCapitalised = false;
        /// 0: no cap. Otherwise the shortest words are kept (then in order), the longest dropped.
        std::size_t maxWords = 0;
    };

    /// The words of text (one per line) that are lower case as spelled (the first letter may be a
    /// capital under keepCapitalised), minLength to maxLength letters after NFC, of the alphabet's
    /// letters once upper-cased, and show no blocked word either way round; in grid form.
    static std::vector<std::string> FromWordList(std::string_view text, const Rule& rule);
};

}  // namespace lg
