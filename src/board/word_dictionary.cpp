/*
 * Keeps the words in one text with an offset per word and looks them up by binary search over word
 * indices. The constructor sorts its input and Parse refuses lines out of order, so both leave the
 * words strictly ascending by bytes, which Narrow and Encode depend on. FromWordList stands apart:
 * it filters a plain list into words that the constructor can take.
 */
#include "src/board/word_dictionary.h"

#include <algorithm>

#include "engine/core/utf8.h"

namespace lg {

WordDictionary::WordDictionary(std::vector<std::string> words) {
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    for (const auto& w : words) {
        // Parse refuses an empty word, so none is taken in here either.
        if (w.empty()) continue;
        starts_.push_back(static_cast<std::uint32_t>(text_.size()));
        text_ += w;
    }
}

// The index must be below size(). The view points into text_, so it must not outlive the
// dictionary.
std::string_view WordDictionary::at(std::size_t i) const {
    const std::size_t begin = starts_[i];
    const std::size_t end = i + 1 < starts_.size() ? starts_[i + 1] : text_.size();
    return std::string_view(text_).substr(begin, end - begin);
}

Result<WordDictionary> WordDictionary::Parse(std::string_view text) {
    using R = Result<WordDictionary>;
    WordDictionary d;
    std::string previous;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        // Counted before notes and blank lines are skipped, so the number in a failure matches the
        // line in the file.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        const std::string where = "line " + std::to_string(lineNumber);
        std::size_t digits = 0, shared = 0;
        // At most four digits are taken, which keeps shared within 9999. After CARD the line "3T"
        // gives shared 3 and the rest "T", so the word is CAR + T = CART.
        while (digits < line.size() && digits < 4 && line[digits] >= '0' && line[digits] <= '9')
            shared = shared * 10 + static_cast<std::size_t>(line[digits++] - '0');
        if (digits == 0) return R::Fail(where + " does not start with its shared length");
        // Without this check substr would quietly stop at the end of the previous word and a wrong
        // word would be built.
        if (shared > previous.size()) return R::Fail(where + " shares more letters than the word before has");
        std::string word = previous.substr(0, shared);
        word.append(line.substr(digits));
        if (word.empty() || !utf8::Decode(word).ok()) return R::Fail(where + " is not a UTF-8 word");
        // Equal words fail too, so the list holds no repeats. previous is empty only before the
        // first word.
        if (!previous.empty() && word <= previous) return R::Fail(where + " is out of order");
        d.starts_.push_back(static_cast<std::uint32_t>(d.text_.size()));
        d.text_ += word;
        previous = std::move(word);
    }
    return d;
}

std::string WordDictionary::Encode(std::string_view note) const {
    std::string out;
    for (std::string_view line = note; !line.empty();) {
        const std::size_t nl = line.find('\n');
        // Each line of the note gets its own mark, since Parse would take an unmarked one for a
        // word; an empty note writes nothing.
        out += "# ";
        out.append(line.substr(0, nl));
        out += '\n';
        line.remove_prefix(nl == std::string_view::npos ? line.size() : nl + 1);
    }
    std::string_view previous;
    for (std::size_t i = 0; i < size(); ++i) {
        const std::string_view word = at(i);
        // The words ascend strictly, so none is a prefix of the one before it: shared ends below
        // word.size() and word[shared] exists.
        std::size_t shared = 0;
        while (shared < word.size() && shared < previous.size() && word[shared] == previous[shared]) ++shared;
        // Never split a letter: step back to the start of a UTF-8 sequence.
        while (shared > 0 && (static_cast<unsigned char>(word[shared]) & 0xC0) == 0x80) --shared;
        out += std::to_string(shared);
        out.append(word.substr(shared));
        out += '\n';
        previous = word;
    }
    return out;
}

std::vector<std::string> WordDictionary::FromWordList(std::string_view text, const std::vector<std::string>& blocklist,
                                                      int minLength, int maxLength) {
    std::vector<std::string> out;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const int n = static_cast<int>(line.size());
        // Counts bytes, which equal letters here because the next check lets only a-z through.
        if (n < minLength || n > maxLength) continue;
        if (!std::all_of(line.begin(), line.end(), [](char c) { return c >= 'a' && c <= 'z'; })) continue;
        std::string word(line);
        for (char& c : word) c = static_cast<char>(c - 'a' + 'A');
        const std::string reversed(word.rbegin(), word.rend());
        const bool blocked = std::any_of(blocklist.begin(), blocklist.end(), [&](const std::string& b) {
            // An empty entry would be found in every word and drop the whole list. Matching is by
            // exact bytes against the upper-cased word, so entries must be upper case. With NAP
            // blocked, PANDA goes as well, since it reads ADNAP backwards.
            return !b.empty() && (word.find(b) != std::string::npos || reversed.find(b) != std::string::npos);
        });
        if (!blocked) out.push_back(std::move(word));
    }
    return out;
}

bool WordDictionary::Contains(std::string_view word) const {
    return IsWord(Narrow(All(), word), word);
}

// Runs two binary searches, both inside the given range. Among CAR, CARD, CART, DOG the prefix CAR
// gives first 0 and end 3, so {0, 3}; CARD then narrows that to {1, 2}. When nothing matches, both
// ends meet and the range is empty.
WordDictionary::Range WordDictionary::Narrow(Range within, std::string_view prefix) const {
    std::uint32_t lo = within.begin, hi = within.end;
    // First word not below the prefix, then the first one past those beginning with it.
    std::uint32_t count = hi - lo;
    while (count > 0) {
        const std::uint32_t step = count / 2, mid = lo + step;
        if (at(mid) < prefix) {
            lo = mid + 1;
            count -= step + 1;
        } else {
            count = step;
        }
    }
    // A word equal to the prefix sorts before its longer forms, so it can only stand here; IsWord
    // relies on that.
    std::uint32_t first = lo;
    count = hi - lo;
    while (count > 0) {
        const std::uint32_t step = count / 2, mid = lo + step;
        // From first onward the matching words stand together at the front, so a match moves the
        // search right and a miss moves it left. A word shorter than the prefix is compared whole
        // and cannot match.
        if (at(mid).substr(0, prefix.size()) == prefix) {
            lo = mid + 1;
            count -= step + 1;
        } else {
            count = step;
        }
    }
    return {first, lo};
}

}  // namespace lg
