#pragma once
// WordPool: the entries of a word file that a generated level may use, read by the game's reader.
#include <string>
#include <vector>

#include "engine/core/result.h"

namespace lg {

class WordPool {
public:
    /// Reads a word file as the game does (WordFile::Entries): in file order, without empty lines,
    /// repeats or entries longer than maxLength characters. Fails when the file cannot be read or
    /// is not UTF-8. A list in another language than English is read in the grid's letters
    /// (WordFile::GridEntries).
    static Result<std::vector<std::string>> Load(const std::string& path, int maxLength, const std::string& language = "en");
};

}  // namespace lg
