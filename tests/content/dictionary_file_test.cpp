// The bonus-word dictionary of the content: it reads, it is the rebuild from Debian's word list,
// and it holds no blocked word.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/content_files.h"
#include "src/board/bonus_words.h"
#include "src/board/word_dictionary.h"
#include "tools/level_tool_run.h"

namespace lg {
namespace {

using namespace content_test;

TEST(DictionaryFile, ReadsAndHoldsOnlyLongEnoughWordsWithoutABlockedOne) {
    const auto text = testing_tools::ReadFile(ContentPath("dictionary.txt"));
    auto dictionary = WordDictionary::Parse(text);
    ASSERT_TRUE(dictionary.ok()) << dictionary.error();
    EXPECT_GT(dictionary->size(), 10000u);
    const auto blocked = ReadListEntries(ContentPath("blocklist.txt"));
    for (std::size_t i = 0; i < dictionary->size(); ++i) {
        const std::string word(dictionary->at(i));
        ASSERT_GE(word.size(), static_cast<std::size_t>(BonusWords::kMinLetters)) << word;
        const std::string reversed(word.rbegin(), word.rend());
        for (const auto& b : blocked)
            ASSERT_TRUE(word.find(b) == std::string::npos && reversed.find(b) == std::string::npos) << word << " shows " << b;
    }
}

TEST(DictionaryFile, IsTheRebuildFromTheSystemWordList) {
    if (!std::filesystem::exists("/usr/share/dict/american-english")) GTEST_SKIP() << "wamerican is not installed";
    const auto run = testing_tools::Tool({"dictionary", "--verify", ContentPath("dictionary.txt")});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
}

}  // namespace
}  // namespace lg
