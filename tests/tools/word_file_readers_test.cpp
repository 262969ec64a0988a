// The game and the level tool read a word file through one reader; every case here is run
// through both callers, so a file can never mean one thing to the game and another to the tool.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/text_asset.h"
#include "level_tool_run.h"
#include "src/game/category_info.h"
#include "src/game/game_manager.h"
#include "src/game/word_file.h"
#include "tools/levels/word_pool.h"

namespace lg {
namespace {

namespace fs = std::filesystem;

// One word file and what must come out of it, in order. The name becomes part of a test name and
// of a temporary file name, so it may hold only letters, digits and underscores and must be
// unique.
struct WordFileCase {
    const char* name;
    std::string text;
    int maxLength;
    std::vector<std::string> entries;
};

// GoogleTest finds this by argument lookup and prints the case name; without it a failure would
// show the struct as raw bytes.
void PrintTo(const WordFileCase& c, std::ostream* os) { *os << c.name; }

enum class Caller { Game, LevelTool };

// The game gets the text as an in-memory asset, while the tool has to read a real file, so that
// path also covers loading from disk.
std::vector<std::string> ReadThrough(Caller caller, const WordFileCase& c) {
    if (caller == Caller::Game) {
        Engine engine;
        GameManager& gm = engine.CreateObject("game_manager").AddComponent<GameManager>();
        CategoryInfo category;
        category.saveId = "animals";
        category.wordFile = TextAsset::FromString("animals_words", c.text);
        return gm.LoadWords(category, c.maxLength);
    }
    const fs::path file = fs::temp_directory_path() /
                          ("lumigrid_words_" + std::string(c.name) + "_" + std::to_string(::getpid()) + ".txt");
    testing_tools::WriteFile(file, c.text);
    auto pool = WordPool::Load(file.string(), c.maxLength);
    // Removed before the check, so that no file stays behind whatever the result.
    fs::remove(file);
    // The message after << is evaluated only when the check fails, so error() is never called on a
    // pool that loaded.
    EXPECT_TRUE(pool) << pool.error();
    return pool ? *pool : std::vector<std::string>{};
}

class WordFileReaders : public ::testing::TestWithParam<std::tuple<WordFileCase, Caller>> {};

TEST_P(WordFileReaders, ReadTheSameEntries) {
    const auto& [c, caller] = GetParam();
    EXPECT_EQ(ReadThrough(caller, c), c.entries);
    // The shared reader is also called directly, which tells a fault in the reader apart from one
    // in a caller.
    const auto entries = WordFile::Entries(c.text, c.maxLength);
    ASSERT_TRUE(entries) << entries.error();
    EXPECT_EQ(*entries, c.entries);
}

// Carriage returns at the end of a line are dropped before entries are compared, so "DOG" and
// "DOG\r" are duplicates, and the first one keeps its place. Duplicates must match exactly:
// another case or an extra space makes a new entry. An entry as long as the limit is kept: " CAT "
// has 5 characters and passes at 5, while "  CAT", also 5, is dropped at 4. The first accented
// entry takes 5 bytes but counts as 4 letters, so it passes at 4.
const WordFileCase kCases[] = {
    {"crlf", "CAT\r\nDOG\r\nEMU", 5, {"CAT", "DOG", "EMU"}},
    {"every_trailing_cr", "CAT\r\r\nDOG\r", 5, {"CAT", "DOG"}},
    // Surrounding white space stays with the entry and counts towards its length; the generator
    // trims it when it places the word.
    {"spaces", " CAT \nCAT\n", 5, {" CAT ", "CAT"}},
    {"spaces_count_towards_the_length", "  CAT\nDOG\n", 4, {"DOG"}},
    {"tabs", "\tCAT\nCAT\t\nCAT\n", 5, {"\tCAT", "CAT\t", "CAT"}},
    {"inner_space", "ICE CREAM\n", 9, {"ICE CREAM"}},
    {"duplicates", "CAT\nDOG\nCAT\nDOG\r\n", 5, {"CAT", "DOG"}},
    {"case_differs", "Cat\nCAT\n", 3, {"Cat", "CAT"}},
    {"empty_lines", "\n\nCAT\n\n\r\n\nDOG\n\n", 5, {"CAT", "DOG"}},
    {"nothing", "", 10, {}},
    {"over_the_limit", "ELEPHANT\nCAT\nICE CREAM\n", 7, {"CAT"}},
    {"at_the_limit", "ELEPHANT\nCAT\n", 8, {"ELEPHANT", "CAT"}},
    {"all_over", "CAT\nDOG\nCAT\n", 2, {}},
    // Lengths count letters (code points), not the bytes of their UTF-8.
    {"accented_at_the_limit", "CAF\xC3\x89\nNI\xC3\x91O\nDOG\n", 4, {"CAF\xC3\x89", "NI\xC3\x91O", "DOG"}},
    {"accented_over_the_limit", "M\xC3\x9CHLE\n\xC3\x98L\n", 4, {"\xC3\x98L"}},
    {"greek", "\xCE\xA9\xCE\x9C\xCE\x95\xCE\x93\xCE\x91\n\xCE\x94\xCE\x95\xCE\x9B\xCE\xA4\xCE\x91 \xCE\xA9\n", 5,
     {"\xCE\xA9\xCE\x9C\xCE\x95\xCE\x93\xCE\x91"}},
    {"same_letters_other_case", "\xC3\xA9t\xC3\xA9\n\xC3\x89T\xC3\x89\n", 3, {"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89"}},
};

// A file that is not UTF-8 is refused as a whole, naming the line; its bytes never reach a board.
struct BrokenCase {
    const char* name;
    std::string text;
    // The reader's own message. The game puts the asset and category in front of it, and the tool
    // the file path.
    const char* error;
};

void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenWordFile : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenWordFile, IsAnErrorForTheGameAndTheTool) {
    const BrokenCase& c = GetParam();
    // A limit of 100 is far above every line here, so length cannot be the reason an entry is
    // missing.
    const auto entries = WordFile::Entries(c.text, 100);
    ASSERT_FALSE(entries);
    EXPECT_EQ(entries.error(), c.error);

    Engine engine;
    GameManager& gm = engine.CreateObject("game_manager").AddComponent<GameManager>();
    CategoryInfo category;
    category.saveId = "food";
    category.wordFile = TextAsset::FromString("food_words", c.text);
    LogCapture log;
    // The game logs the error and goes on with an empty list, whereas the tool hands the error
    // back to its caller.
    EXPECT_TRUE(gm.LoadWords(category, 100).empty());
    EXPECT_TRUE(log.Has(LogLevel::Error, std::string("[GameManager] The word file food_words of category food is not used: ") +
                                             c.error));

    const fs::path file = fs::temp_directory_path() /
                          ("lumigrid_broken_words_" + std::string(c.name) + "_" + std::to_string(::getpid()) + ".txt");
    testing_tools::WriteFile(file, c.text);
    auto pool = WordPool::Load(file.string(), 100);
    // This has to come before the ASSERT below, which would leave the test early and the file
    // behind.
    fs::remove(file);
    ASSERT_FALSE(pool);
    EXPECT_EQ(pool.error(), "word file " + file.string() + ": " + c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenWordFile,
    ::testing::Values(BrokenCase{"latin1", "DOG\nCAF\xC9\nNI\xD1O\n", "line 2 is not UTF-8 text (invalid UTF-8 at byte 4 of the line)"},
                      BrokenCase{"cut_off", "\xCE\xA9\xCE", "line 1 is not UTF-8 text (invalid UTF-8 at byte 3 of the line)"},
                      BrokenCase{"overlong", "CAT\r\nDOG\r\n\xC0\xAF\r\n", "line 3 is not UTF-8 text (invalid UTF-8 at byte 1 of the line)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each case runs once for each caller, so the suffix is needed to keep the test names unique.
std::string CaseName(const ::testing::TestParamInfo<std::tuple<WordFileCase, Caller>>& info) {
    return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) == Caller::Game ? "_game" : "_tool");
}

INSTANTIATE_TEST_SUITE_P(Cases, WordFileReaders,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(Caller::Game, Caller::LevelTool)),
                         CaseName);

}  // namespace
}  // namespace lg
