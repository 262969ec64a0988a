#pragma once
// WordDictionary: the words of the language a drag may spell for a bonus, kept as one sorted
// block of UTF-8 text so that a prefix narrows to a range with two binary searches. The content
// file is front-coded: each line is the count of leading bytes shared with the line before,
// then the rest of the word: "BRAKE" followed by "BRAKES" is written "5S".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"

namespace lg {

/// A sorted list of upper-case words, read once from the content.
class WordDictionary {
public:
    /// A half-open range of word indices sharing a prefix.
    struct Range {
        std::uint32_t begin = 0;
        std::uint32_t end = 0;
        bool empty() const { return begin >= end; }
    };

    WordDictionary() = default;
    /// Takes words in any order; repeats are dropped.
    explicit WordDictionary(std::vector<std::string> words);

    /// Reads a front-coded file. Lines starting with '#' are notes. Fails, naming the line, on a
    /// line without its count, a count longer than the word before, a word that is not UTF-8 or
    /// a word out of order.
    static Result<WordDictionary> Parse(std::string_view text);
    /// The front-coded text of the words, with a note line first.
    std::string Encode(std::string_view note) const;

    /// The words of a system word list (one per line) worth a bonus: only lower-case a-z (no
    /// names, no possessives), minLength to maxLength letters, none showing a blocked word either
    /// way round; upper-cased.
    static std::vector<std::string> FromWordList(std::string_view text, const std::vector<std::string>& blocklist,
                                                 int minLength, int maxLength);

    std::size_t size() const { return starts_.size(); }
    bool empty() const { return starts_.empty(); }
    std::string_view at(std::size_t i) const;
    bool Contains(std::string_view word) const;
    /// Every word.
    Range All() const { return {0, static_cast<std::uint32_t>(starts_.size())}; }
    /// The words of `within` that begin with prefix; within must hold every word beginning with
    /// prefix minus its last letter (start from All()).
    Range Narrow(Range within, std::string_view prefix) const;
    /// Whether the range's first word is exactly the prefix it was narrowed to.
    bool IsWord(Range range, std::string_view prefix) const {
        return !range.empty() && at(range.begin) == prefix;
    }

private:
    std::string text_;                   // the words one after the other
    std::vector<std::uint32_t> starts_;  // where each begins in text_; it ends where the next begins
};

}  // namespace lg
