#pragma once
// UTF-8 at the edges of the program: files and JSON hold UTF-8, the game works on code points
// (char32_t). Decoding is strict: overlong forms, surrogates, values past U+10FFFF and cut-off
// sequences are errors, never replaced, so a bad file is reported instead of written back as
// U+FFFD.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/result.h"

namespace lg::utf8 {

/// Decodes text into code points. On failure returns false, leaves out partly filled and sets
/// *errorOffset (when given) to the offset of the first byte that is not valid UTF-8.
bool Decode(std::string_view text, std::u32string* out, std::size_t* errorOffset = nullptr);
/// Decodes text; the error reads "invalid UTF-8 at byte N".
Result<std::u32string> Decode(std::string_view text);
/// True when text is valid UTF-8.
bool IsValid(std::string_view text);
/// Number of code points of valid UTF-8 text (bytes that do not start a sequence are not counted).
std::size_t Length(std::string_view text);

/// Appends one code point; a value that is not a scalar value (a surrogate, past U+10FFFF) is
/// written as U+FFFD, since no valid text can hold it.
void Append(std::string& out, char32_t codePoint);
std::string Encode(char32_t codePoint);
std::string Encode(std::u32string_view codePoints);

/// "U+00C9": the code point in the notation of the Unicode charts.
std::string CodeName(char32_t codePoint);

/// The capital of a letter, one code point to one code point: ASCII, Latin-1 Supplement, Latin
/// Extended-A, Greek (with tonos) and basic Cyrillic. Letters whose capital is not one code
/// point (the German sharp s, a Greek vowel with dialytika and tonos) and everything else stay as
/// they are.
char32_t ToUpper(char32_t codePoint);
/// Every code point of text upper-cased; bytes that are not valid UTF-8 are kept as they are.
std::string ToUpper(std::string_view text);

}  // namespace lg::utf8
