#pragma once
// WordFile: reads a category's word file, one entry per line. The game's casual boards and the
// level tool read word files through this one reader, so a file means the same to both.
#include <string>
#include <string_view>
#include <vector>

namespace lg {

class WordFile {
public:
    /// The usable entries of a word file's text, in file order. Lines are split at line feeds and
    /// lose their trailing carriage returns; spaces and tabs around an entry stay (the board
    /// generator trims them, after this length test). Empty lines, repeats (exact comparison) and
    /// entries longer than maxLength characters, spaces included, are skipped.
    static std::vector<std::string> Entries(std::string_view text, int maxLength);
};

}  // namespace lg
