#pragma once
// The letter rule of the grid: how a word of a word list becomes the letters of its cells, in
// any of the game's languages, and which letters a grid cannot hold. Built on utf8proc (the
// Unicode character database, case mapping and NFC), as the name rule is.
//
// A word is normalised to NFC, then upper-cased letter by letter with Unicode's simple mapping,
// which keeps one letter one letter (Polish Ż, Russian Ё, French Œ). German ß becomes the
// capital sharp s ẞ (U+1E9E): "STRAẞE" keeps the word's letters and its length on the board,
// where "STRASSE" would add a cell the word does not have. One cell holds one grapheme, which
// after NFC must be one code point; a letter with a mark that has no precomposed form is refused.
#include <string>
#include <string_view>
#include <vector>

namespace lg::protocol {

/// The word as the grid shows it: NFC, upper case (ß as ẞ). Text that is not UTF-8 is returned
/// unchanged (the readers refuse it on their own).
std::string GridForm(std::string_view word);

/// NFC of well-formed UTF-8; text that is not UTF-8 unchanged.
std::string Normalized(std::string_view text);

/// The extended grapheme clusters of NFC text, each as UTF-8 ("É", "Й", "e\u0301" when it does
/// not compose); empty for text that is not UTF-8.
std::vector<std::string> Graphemes(std::string_view text);

/// Whether a letter can stand in a grid cell, and why not.
enum class GridScript {
    Supported,
    RightToLeft,  ///< Hebrew, Arabic and other scripts written right to left.
    Caseless,     ///< A letter of a script without upper and lower case (CJK, Thai ...).
};
GridScript GridScriptOf(char32_t c);

/// The reason in words, for a content author: "a right-to-left script", ...
const char* GridScriptName(GridScript s);

}  // namespace lg::protocol
