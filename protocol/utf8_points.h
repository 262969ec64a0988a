#pragma once
// UTF-8 to code points and back through utf8proc, for the name rule and the letter rule alike.
#include <string>
#include <string_view>
#include <vector>

namespace lg::protocol::points {

/// Decodes well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF); false
/// on anything else, with `out` holding what came before it.
bool Decode(std::string_view text, std::vector<char32_t>& out);

/// Appends one code point as UTF-8.
void Append(std::string& out, char32_t c);

/// The code points as UTF-8.
std::string Encode(const std::vector<char32_t>& points);

/// NFC of text that is already well formed (the text itself if utf8proc cannot).
std::string Nfc(const std::string& text);

}  // namespace lg::protocol::points
