// Every word file of the shipped categories: enough distinct, well-formed, correctly spelled and
// inoffensive entries for the level boards and the casual boards built from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/content_files.h"

namespace lg::content_test {
namespace {

constexpr const char* kDictionaryPath = "/usr/share/dict/american-english";
constexpr size_t kMinEntries = 120;
constexpr size_t kMaxEntryLength = 12;  // spaces included, so the longest fits a 12-wide board
constexpr size_t kMinLetters = 3;

// Upper-cased dictionary words (possessives dropped), loaded once for the whole suite.
const std::set<std::string>& Dictionary() {
    static const std::set<std::string> words = [] {
        std::set<std::string> out;
        for (std::string line : ReadLines(kDictionaryPath)) {
            if (line.find('\'') != std::string::npos) continue;
            for (char& c : line) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            out.insert(line);
        }
        return out;
    }();
    return words;
}

const std::set<std::string>& ReviewedWords() {
    static const std::set<std::string> words = [] {
        auto entries = ReadListEntries(ContentPath("words/not_in_dictionary.txt"));
        return std::set<std::string>(entries.begin(), entries.end());
    }();
    return words;
}

const std::vector<std::string>& Blocklist() {
    static const std::vector<std::string> words = ReadListEntries(ContentPath("blocklist.txt"));
    return words;
}

std::vector<std::string> SplitWords(const std::string& entry) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= entry.size()) {
        size_t space = entry.find(' ', start);
        if (space == std::string::npos) space = entry.size();
        parts.push_back(entry.substr(start, space - start));
        start = space + 1;
    }
    return parts;
}

// Upper-case letters in words separated by single spaces, nothing around them.
bool WellFormed(const std::string& entry) {
    if (entry.empty() || entry.front() == ' ' || entry.back() == ' ') return false;
    if (entry.find("  ") != std::string::npos) return false;
    return std::all_of(entry.begin(), entry.end(), [](char c) { return (c >= 'A' && c <= 'Z') || c == ' '; });
}

class WordFileTest : public ::testing::TestWithParam<CategoryRow> {
protected:
    std::vector<std::string> Lines() const {
        return ReadLines(ContentPath("words/" + GetParam().saveId + ".txt"));
    }
};

TEST_P(WordFileTest, HasEnoughDistinctEntries) {
    auto lines = Lines();
    ASSERT_FALSE(lines.empty()) << "missing or empty word file for " << GetParam().saveId;
    std::set<std::string> distinct;
    for (const auto& line : lines) {
        EXPECT_TRUE(distinct.insert(line).second) << "repeated entry " << line;
    }
    EXPECT_GE(distinct.size(), kMinEntries);
}

TEST_P(WordFileTest, EntriesAreWellFormedAndFitTheBoards) {
    for (const auto& line : Lines()) {
        EXPECT_TRUE(WellFormed(line)) << "malformed entry '" << line << "'";
        EXPECT_LE(line.size(), kMaxEntryLength) << line;
        EXPECT_GE(WithoutSpaces(line).size(), kMinLetters) << line;
    }
}

// Early levels need short words and late levels long ones.
TEST_P(WordFileTest, LengthsSpreadFromShortToLong) {
    size_t shortOnes = 0, longOnes = 0;
    for (const auto& line : Lines()) {
        size_t letters = WithoutSpaces(line).size();
        if (letters <= 5) ++shortOnes;
        if (letters >= 8) ++longOnes;
    }
    EXPECT_GE(shortOnes, 25u);
    EXPECT_GE(longOnes, 15u);
}

// A palindrome reads the same from either end, so the board would hold it twice.
TEST_P(WordFileTest, NoPalindromes) {
    for (const auto& line : Lines()) {
        std::string letters = WithoutSpaces(line);
        EXPECT_FALSE(std::equal(letters.begin(), letters.end(), letters.rbegin())) << line;
    }
}

// A word on the board is read both ways, so it must not carry a blocked word in either direction.
TEST_P(WordFileTest, NoBlockedWordInsideAnEntry) {
    ASSERT_FALSE(Blocklist().empty());
    for (const auto& line : Lines()) {
        std::string letters = WithoutSpaces(line);
        std::string reversed(letters.rbegin(), letters.rend());
        for (const auto& blocked : Blocklist()) {
            EXPECT_EQ(letters.find(blocked), std::string::npos) << line << " contains " << blocked;
            EXPECT_EQ(reversed.find(blocked), std::string::npos) << line << " contains " << blocked << " backwards";
        }
    }
}

TEST_P(WordFileTest, EveryWordIsSpelledAsInTheDictionary) {
    ASSERT_TRUE(std::filesystem::exists(kDictionaryPath)) << "install wamerican (scripts/install-deps)";
    for (const auto& line : Lines()) {
        for (const auto& word : SplitWords(line)) {
            EXPECT_TRUE(Dictionary().count(word) || ReviewedWords().count(word))
                << word << " (in " << line << ") is neither in the dictionary nor in not_in_dictionary.txt";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Categories, WordFileTest, ::testing::ValuesIn(Categories()),
                         [](const auto& info) { return info.param.saveId; });

TEST(WordFolderTest, HoldsExactlyTheCategoryFiles) {
    std::set<std::string> expected{"not_in_dictionary.txt"};
    for (const auto& row : Categories()) expected.insert(row.saveId + ".txt");
    std::set<std::string> found;
    // The other languages' lists sit in folders of their own (words/<code>/).
    for (const auto& entry : std::filesystem::directory_iterator(ContentPath("words")))
        if (!entry.is_directory()) found.insert(entry.path().filename().string());
    EXPECT_EQ(found, expected);
}

// The reviewed list stays short and honest: only words the dictionary lacks and a category uses.
TEST(ReviewedWordsTest, EachIsMissingFromTheDictionaryAndUsed) {
    ASSERT_TRUE(std::filesystem::exists(kDictionaryPath));
    std::set<std::string> used;
    for (const auto& row : Categories())
        for (const auto& line : ReadLines(ContentPath("words/" + row.saveId + ".txt")))
            for (const auto& word : SplitWords(line)) used.insert(word);
    ASSERT_FALSE(ReviewedWords().empty());
    for (const auto& word : ReviewedWords()) {
        EXPECT_TRUE(WellFormed(word) && word.find(' ') == std::string::npos) << word;
        EXPECT_EQ(Dictionary().count(word), 0u) << word << " is in the dictionary; remove it from the list";
        EXPECT_EQ(used.count(word), 1u) << word << " is used by no word file";
    }
}

TEST(BlocklistTest, EntriesAreUpperCaseWordsOfThreeLettersOrMore) {
    ASSERT_FALSE(Blocklist().empty());
    for (const auto& word : Blocklist()) {
        EXPECT_TRUE(WellFormed(word) && word.find(' ') == std::string::npos) << word;
        EXPECT_GE(word.size(), kMinLetters) << word;
    }
}

}  // namespace
}  // namespace lg::content_test
