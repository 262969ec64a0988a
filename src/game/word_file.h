#pragma once
// WordFile: reads a category's word file, one entry per line. The game's casual boards and the
// level tool read word files through this one reader, so a file means the same to both.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"

namespace lg {

class WordFile {
public:
    /// The usable entries of a word file's text, in file order. Lines are split at line feeds and
    /// lose their trailing carriage returns; spaces and tabs around an entry stay (the board
    /// generator trims them, after this length test). Empty lines, repeats (exact comparison) and
    /// entries longer than maxLength characters (code points), spaces included, are skipped.
    /// The text must be UTF-8: a file with a line that is not fails, naming the line, rather than
    /// placing bytes that are no letters.
    static Result<std::vector<std::string>> Entries(std::string_view text, int maxLength);
    /// Entries of a word list in a language other than English, in the grid's letters: each
    /// normalised and upper-cased by the letter rule (protocol/letter_rule.h), repeats that this
    /// makes dropped. English lists ("en" or no language) are read as Entries reads them.
    static Result<std::vector<std::string>> GridEntries(std::string_view text, int maxLength, std::string_view language);
};

}  // namespace lg
