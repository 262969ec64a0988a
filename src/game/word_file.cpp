#include "src/game/word_file.h"

#include <unordered_set>

#include "engine/core/utf8.h"
#include "protocol/letter_rule.h"

namespace lg {

Result<std::vector<std::string>> WordFile::Entries(std::string_view text, int maxLength) {
    std::vector<std::string> entries;
    std::unordered_set<std::string_view> taken;
    std::size_t start = 0;
    for (int line = 1; start <= text.size(); ++line) {
        const std::size_t end = text.find('\n', start);
        std::string_view piece = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        while (!piece.empty() && (piece.back() == '\r' || piece.back() == '\n')) piece.remove_suffix(1);
        // A byte order mark (at the start of the file, or of a line pasted from another) is no
        // part of a word.
        while (piece.substr(0, 3) == "\xEF\xBB\xBF") piece.remove_prefix(3);
        std::u32string letters;
        std::size_t bad = 0;
        if (!utf8::Decode(piece, &letters, &bad))
            return Result<std::vector<std::string>>::Fail("line " + std::to_string(line) +
                                                          " is not UTF-8 text (invalid UTF-8 at byte " +
                                                          std::to_string(bad + 1) + " of the line)");
        if (!piece.empty() && static_cast<int>(letters.size()) <= maxLength && taken.insert(piece).second)
            entries.emplace_back(piece);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return entries;
}

Result<std::vector<std::string>> WordFile::GridEntries(std::string_view text, int maxLength, std::string_view language) {
    if (language.empty() || language == "en") return Entries(text, maxLength);
    // Normalised before the length test, so a letter written with a combining mark counts once.
    return Entries(protocol::GridForm(text), maxLength);
}

}  // namespace lg
