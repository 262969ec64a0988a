#include "tools/levels/language_dictionary.h"

#include <algorithm>
#include <set>
#include <unordered_map>
#include <utility>

#include "engine/core/utf8.h"
#include "protocol/letter_rule.h"

namespace lg {
namespace {

/// One letter as the grid shows it, and whether it was lower case; asked once per letter, since
/// the Polish list alone has four million forms.
struct LetterForms {
    struct Form {
        char32_t grid = 0;  // 0: upper-casing does not keep it one letter
        bool lower = false;
    };
    std::unordered_map<char32_t, Form> known;

    const Form& Of(char32_t c) {
        auto [at, added] = known.try_emplace(c);
        if (added) {
            const std::string letter = utf8::Encode(c);
            const std::string grid = protocol::GridForm(letter);
            const auto decoded = utf8::Decode(grid);
            if (decoded.ok() && decoded->size() == 1) at->second.grid = (*decoded)[0];
            at->second.lower = grid != letter;
        }
        return at->second;
    }
};

}  // namespace

std::vector<std::string> LanguageDictionary::FromWordList(std::string_view text, const Rule& rule) {
    const std::set<char32_t> letters(rule.alphabet.begin(), rule.alphabet.end());
    std::vector<std::u32string> blocked;
    for (const std::string& b : rule.blocklist)
        if (auto decoded = utf8::Decode(b); decoded.ok() && !decoded->empty()) blocked.push_back(*decoded);
    LetterForms forms;
    std::vector<std::pair<std::size_t, std::string>> kept;  // letter count, grid form
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Six bytes a letter at most: a longer line cannot fit the grid.
        if (line.empty() || line.size() > static_cast<std::size_t>(rule.maxLength) * 6) continue;
        auto spelled = utf8::Decode(line);
        if (!spelled.ok()) continue;
        // Below U+0300 (the combining marks) every letter is already composed: skip the NFC pass.
        if (!std::all_of(spelled->begin(), spelled->end(), [](char32_t c) { return c < 0x300; }))
            spelled = utf8::Decode(protocol::Normalized(line));
        if (!spelled.ok()) continue;
        const int n = static_cast<int>(spelled->size());
        if (n < rule.minLength || n > rule.maxLength) continue;
        std::u32string grid;
        bool fits = true;
        for (std::size_t i = 0; i < spelled->size() && fits; ++i) {
            const LetterForms::Form& form = forms.Of((*spelled)[i]);
            // Upper-casing keeps one letter one letter; a word it lengthens cannot be laid on the grid.
            fits = form.grid != 0 && (form.lower || (i == 0 && rule.keepCapitalised)) && letters.count(form.grid) != 0;
            grid += form.grid;
        }
        if (!fits) continue;
        const std::u32string reversed(grid.rbegin(), grid.rend());
        const bool shows = std::any_of(blocked.begin(), blocked.end(), [&](const std::u32string& b) {
            return grid.find(b) != std::u32string::npos || reversed.find(b) != std::u32string::npos;
        });
        if (!shows) kept.emplace_back(grid.size(), utf8::Encode(grid));
    }
    std::sort(kept.begin(), kept.end());
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    if (rule.maxWords > 0 && kept.size() > rule.maxWords) kept.resize(rule.maxWords);
    std::vector<std::string> out;
    out.reserve(kept.size());
    for (auto& entry : kept) out.push_back(std::move(entry.second));
    return out;
}

}  // namespace lg
