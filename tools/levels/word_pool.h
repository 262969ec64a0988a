#pragma once
// WordPool: the entries of a word file (one per line) that a generated level may use.
#include <string>
#include <vector>

#include "engine/core/result.h"

namespace lg {

/// Word file entries, in file order, without duplicates.
class WordPool {
public:
    /// Reads a word file: line feeds separate entries, a carriage return before one is dropped,
    /// surrounding white space is removed, empty and repeated entries are skipped, and so is an
    /// entry longer than maxLength characters (spaces included), as the game does.
    static Result<std::vector<std::string>> Load(const std::string& path, int maxLength);
    static std::vector<std::string> Parse(const std::string& text, int maxLength);
};

}  // namespace lg
