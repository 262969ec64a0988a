#pragma once
// The characters a player name may not carry, shared by the game (which mends a name before it
// sends it) and the server (which refuses what is not mended), so both read a name alike.
#include <cstddef>

namespace lg::protocol {

struct CodeRange {
    char32_t first;
    char32_t last;
};

/// Unicode 15 category Cf: bidirectional controls, zero-width characters, the soft hyphen...
inline constexpr CodeRange kFormatCharacters[] = {
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
    {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E},
    {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};

/// The Unicode White_Space property.
inline constexpr CodeRange kSpaces[] = {
    {0x0009, 0x000D}, {0x0020, 0x0020}, {0x0085, 0x0085}, {0x00A0, 0x00A0}, {0x1680, 0x1680},
    {0x2000, 0x200A}, {0x2028, 0x2029}, {0x202F, 0x202F}, {0x205F, 0x205F}, {0x3000, 0x3000},
};

template <std::size_t N>
constexpr bool InRanges(const CodeRange (&ranges)[N], char32_t c) {
    for (const CodeRange& r : ranges)
        if (c >= r.first && c <= r.last) return true;
    return false;
}

/// C0, DEL and C1 controls (tab and line breaks among them).
constexpr bool IsControlCharacter(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }
constexpr bool IsFormatCharacter(char32_t c) { return InRanges(kFormatCharacters, c); }
constexpr bool IsUnicodeSpace(char32_t c) { return InRanges(kSpaces, c); }

}  // namespace lg::protocol
