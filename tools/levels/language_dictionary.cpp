#include "tools/levels/language_dictionary.h"

#include <algorithm>
#include <set>
#include <utility>

#include "engine/core/utf8.h"
#include "protocol/letter_rule.h"

namespace lg {
namespace {

bool IsLower(char32_t c) {
    const std::string letter = utf8::Encode(c);
    return protocol::GridForm(letter) != letter;
}

}  // namespace

std::vector<std::string> LanguageDictionary::FromWordList(std::string_view text, const Rule& rule) {
    const std::set<char32_t> letters(rule.alphabet.begin(), rule.alphabet.end());
    std::vector<std::u32string> blocked;
    for (const std::string& b : rule.blocklist)
        if (auto decoded = utf8::Decode(b); decoded.ok() && !decoded->empty()) blocked.push_back(*decoded);
    std::vector<std::pair<std::size_t, std::string>> kept;  // letter count, grid form
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Six bytes a letter at most: a longer line cannot fit the grid.
        if (line.empty() || line.size() > static_cast<std::size_t>(rule.maxLength) * 6) continue;
        auto spelled = utf8::Decode(protocol::Normalized(line));
        if (!spelled.ok()) continue;
        const int n = static_cast<int>(spelled->size());
        if (n < rule.minLength || n > rule.maxLength) continue;
        bool lower = true;
        for (std::size_t i = 0; i < spelled->size() && lower; ++i)
            lower = IsLower((*spelled)[i]) || (i == 0 && rule.keepCapitalised);
        if (!lower) continue;
        auto grid = utf8::Decode(protocol::GridForm(utf8::Encode(*spelled)));
        // Upper-casing keeps one letter one letter; a word it lengthens cannot be laid on the grid.
        if (!grid.ok() || grid->size() != spelled->size()) continue;
        if (!std::all_of(grid->begin(), grid->end(), [&](char32_t c) { return letters.count(c) != 0; })) continue;
        const std::u32string reversed(grid->rbegin(), grid->rend());
        const bool shows = std::any_of(blocked.begin(), blocked.end(), [&](const std::u32string& b) {
            return grid->find(b) != std::u32string::npos || reversed.find(b) != std::u32string::npos;
        });
        if (!shows) kept.emplace_back(grid->size(), utf8::Encode(*grid));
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
