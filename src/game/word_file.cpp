#include "src/game/word_file.h"

#include <unordered_set>

namespace lg {

std::vector<std::string> WordFile::Entries(std::string_view text, int maxLength) {
    std::vector<std::string> entries;
    std::unordered_set<std::string_view> taken;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        std::string_view piece = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        while (!piece.empty() && (piece.back() == '\r' || piece.back() == '\n')) piece.remove_suffix(1);
        if (!piece.empty() && static_cast<int>(piece.size()) <= maxLength && taken.insert(piece).second)
            entries.emplace_back(piece);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return entries;
}

}  // namespace lg
