// The bonus-word dictionary of the content: it reads, it is the rebuild from Debian's word list,
// and it holds no blocked word.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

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
    // The lower bound catches a file that still parses but has lost most of its words.
    EXPECT_GT(dictionary->size(), 10000u);
    const auto blocked = ReadListEntries(ContentPath("blocklist.txt"));
    for (std::size_t i = 0; i < dictionary->size(); ++i) {
        const std::string word(dictionary->at(i));
        // Length and reversal work on bytes, which equal letters only as long as the words of this
        // file are plain ASCII.
        ASSERT_GE(word.size(), static_cast<std::size_t>(BonusWords::kMinLetters)) << word;
        // A word found on the grid can also be read from its other end, so a blocked entry must
        // not appear in the reversed spelling either.
        const std::string reversed(word.rbegin(), word.rend());
        for (const auto& b : blocked)
            ASSERT_TRUE(word.find(b) == std::string::npos && reversed.find(b) == std::string::npos) << word << " shows " << b;
    }
}

TEST(DictionaryFile, IsTheRebuildFromTheSystemWordList) {
    // The source list belongs to a system package, so a machine without it skips the comparison
    // instead of failing.
    if (!std::filesystem::exists("/usr/share/dict/american-english")) GTEST_SKIP() << "wamerican is not installed";
    // The tool compares the file with its own rebuild, and its exit status is the verdict. Its
    // output is shown when the status is not 0.
    const auto run = testing_tools::Tool({"dictionary", "--verify", ContentPath("dictionary.txt")});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
}

struct LanguageCase {
    // Used three times: as the folder below words/, as the --language argument and as the suffix
    // of the test name, so it has to be unique and alphanumeric.
    const char* code;
    const char* source;  // the system list the dictionary is rebuilt from; empty: hunspell-ru
    const char* sample;  // a common word, as the grid spells it
};

class LanguageDictionaryFile : public ::testing::TestWithParam<LanguageCase> {
protected:
    std::string File() const { return ContentPath(std::string("words/") + GetParam().code + "/dictionary.txt"); }
};

TEST_P(LanguageDictionaryFile, ReadsAndHoldsTheLanguagesCommonWords) {
    auto dictionary = WordDictionary::Parse(testing_tools::ReadFile(File()));
    ASSERT_TRUE(dictionary.ok()) << dictionary.error();
    EXPECT_GT(dictionary->size(), 10000u);
    // The sample fixes the spelling as well as the word: STRAẞE has to be stored with the capital
    // ẞ, so a list that spells it STRASSE fails here.
    EXPECT_TRUE(dictionary->Contains(GetParam().sample)) << GetParam().sample;
}

TEST_P(LanguageDictionaryFile, IsTheRebuildFromTheSystemWordList) {
    std::vector<std::string> args{"dictionary", "--language", GetParam().code, "--verify", File()};
    // Its own name: the cases run side by side, each in a process of its own.
    const std::string scratch = testing::TempDir() + "lumigrid_unmunch_" + std::to_string(::getpid()) + ".txt";
    if (GetParam().source[0] != '\0') {
        // GTEST_SKIP returns from the test, so the tool is not run without its source.
        if (!std::filesystem::exists(GetParam().source)) GTEST_SKIP() << GetParam().source << " is not installed";
    } else {
        // hunspell-ru ships stems and suffix rules: unmunch spells out every form.
        if (!std::filesystem::exists("/usr/share/hunspell/ru_RU.dic") || std::system("command -v unmunch >/dev/null") != 0)
            GTEST_SKIP() << "hunspell-ru or unmunch (hunspell-tools) is not installed";
        // The word forms go to the scratch file and the messages of unmunch are dropped; its exit
        // status is checked next, before the tool reads the result.
        const std::string command =
            "unmunch /usr/share/hunspell/ru_RU.dic /usr/share/hunspell/ru_RU.aff >" + scratch + " 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
        args.insert(args.begin() + 3, {"--words", scratch});
    }
    const auto run = testing_tools::Tool(args);
    // The tool has finished with the scratch file by now, and removing it before the check clears
    // it away whether or not the check passes.
    if (GetParam().source[0] == '\0') std::filesystem::remove(scratch);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageDictionaryFile,
                         ::testing::Values(LanguageCase{"de", "/usr/share/dict/ngerman", "STRAẞE"},
                                           LanguageCase{"es", "/usr/share/dict/spanish", "CANCIÓN"},
                                           LanguageCase{"fr", "/usr/share/dict/french", "ÉCOLE"},
                                           LanguageCase{"pl", "/usr/share/dict/polish", "ŻABA"},
                                           LanguageCase{"ru", "", "СОБАКА"}),
                         [](const auto& info) { return std::string(info.param.code); });

}  // namespace
}  // namespace lg
