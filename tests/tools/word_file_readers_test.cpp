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
#include "engine/core/text_asset.h"
#include "level_tool_run.h"
#include "src/game/category_info.h"
#include "src/game/game_manager.h"
#include "src/game/word_file.h"
#include "tools/levels/word_pool.h"

namespace lg {
namespace {

namespace fs = std::filesystem;

struct WordFileCase {
    const char* name;
    std::string text;
    int maxLength;
    std::vector<std::string> entries;
};

void PrintTo(const WordFileCase& c, std::ostream* os) { *os << c.name; }

enum class Caller { Game, LevelTool };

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
    fs::remove(file);
    EXPECT_TRUE(pool) << pool.error();
    return pool ? *pool : std::vector<std::string>{};
}

class WordFileReaders : public ::testing::TestWithParam<std::tuple<WordFileCase, Caller>> {};

TEST_P(WordFileReaders, ReadTheSameEntries) {
    const auto& [c, caller] = GetParam();
    EXPECT_EQ(ReadThrough(caller, c), c.entries);
    EXPECT_EQ(WordFile::Entries(c.text, c.maxLength), c.entries);
}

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
};

std::string CaseName(const ::testing::TestParamInfo<std::tuple<WordFileCase, Caller>>& info) {
    return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) == Caller::Game ? "_game" : "_tool");
}

INSTANTIATE_TEST_SUITE_P(Cases, WordFileReaders,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(Caller::Game, Caller::LevelTool)),
                         CaseName);

}  // namespace
}  // namespace lg
