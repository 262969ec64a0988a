#pragma once
// Small text helpers shared by the game's readers.
#include <string_view>

namespace lg {

/// s without the white space (space, tab, line feed, carriage return, form feed, vertical tab)
/// at either end.
constexpr std::string_view TrimWhitespace(std::string_view s) {
    constexpr std::string_view kWhitespace = " \t\n\r\f\v";
    const std::size_t first = s.find_first_not_of(kWhitespace);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kWhitespace) - first + 1);
}

}  // namespace lg
