// `lumigrid-levels check` reports the cells a player cannot read: invisible characters (which show
// as blank cells), letters of scripts the grid does not support (right to left, or without case)
// and characters none of the game's fonts can draw (which show as boxes).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/utf8.h"
#include "src/board/board.h"
#include "src/game/word_file.h"
#include "tools/level_tool_run.h"
#include "tools/levels/cell_legibility.h"

namespace lg {
namespace {

namespace fs = std::filesystem;
using namespace testing_tools;

struct CellCase {
    // Used in the gtest case name and in the name of the temporary file, so it has to be unique
    // and made of letters and digits only.
    const char* name;
    char32_t letter;
    const char* problem;  // the end of the reported line, after the code; nullptr: no problem
};

/// A 1 x 3 board "C?T" holding the word, the middle cell being the letter under test.
std::string BoardWith(char32_t letter) {
    Board b;
    b.rows = 1;
    b.cols = 3;
    // The cells, the word and its placement all spell the same three letters, so the board is
    // consistent and an unreadable cell is the only thing left to report.
    b.boardCharacters = {{U'C', letter, U'T'}};
    const std::string word = utf8::Encode(std::u32string{U'C', letter, U'T'});
    b.words = {word};
    Board::WordPlacement p;
    p.word = word;
    p.startingPosition = {0, 0};
    // A step of one column and none in the row lays the word from left to right, which puts the
    // tested letter at row 0, col 1.
    p.horizontalDirection = 1;
    b.wordPlacements = {p};
    return b.ToJson().Dump();
}

class CheckCells : public ::testing::TestWithParam<CellCase> {
protected:
    void SetUp() override {
        // The case name and the process id keep the files apart when the cases run in parallel.
        file_ = fs::temp_directory_path() / ("lumigrid_cells_" + std::string(GetParam().name) + "_" +
                                             std::to_string(::getpid()) + ".json");
        // The stream is a temporary that closes at the end of this statement, so the board is
        // fully written before the tool opens it.
        std::ofstream(file_, std::ios::binary) << BoardWith(GetParam().letter);
    }
    void TearDown() override { fs::remove(file_); }
    fs::path file_;
};

TEST_P(CheckCells, ReportsEveryCellAPlayerCannotRead) {
    const CellCase& c = GetParam();
    const ToolRun r = Tool({"check", file_.string()});
    // A readable board must give status 0 and print nothing at all, not even a confirmation.
    if (!c.problem) {
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_EQ(r.out, "");
        return;
    }
    EXPECT_EQ(r.status, 1) << r.err;
    // The whole output is compared, so the tool must report the middle cell once and say nothing
    // about the C and T beside it.
    EXPECT_EQ(r.out, file_.string() + ": cell row 0, col 1 holds " + utf8::CodeName(c.letter) + c.problem + "\n");
}

// The letters that pass include ones outside ASCII, in Latin, Greek and Cyrillic, so a check that
// simply refused everything beyond A to Z would fail here.
INSTANTIATE_TEST_SUITE_P(
    Letters, CheckCells,
    ::testing::Values(CellCase{"ZeroWidthSpace", 0x200B, ", which shows as a blank cell"},
                      CellCase{"ZeroWidthJoiner", 0x200D, ", which shows as a blank cell"},
                      CellCase{"SoftHyphen", 0x00AD, ", which shows as a blank cell"},
                      CellCase{"ByteOrderMark", 0xFEFF, ", which shows as a blank cell"},
                      CellCase{"RightToLeftOverride", 0x202E, ", which shows as a blank cell"},
                      CellCase{"NoBreakSpace", 0x00A0, ", which shows as a blank cell"},
                      CellCase{"HangulFiller", 0x3164, ", which shows as a blank cell"},
                      CellCase{"VariationSelector", 0xFE0F, ", which shows as a blank cell"},
                      CellCase{"CjkIdeograph", 0x4E2D, ", a letter of a script without upper and lower case, which the grid does not support"},
                      CellCase{"Hiragana", 0x3042, ", a letter of a script without upper and lower case, which the grid does not support"},
                      CellCase{"HebrewAlef", 0x05D0, ", a letter of a right-to-left script, which the grid does not support"},
                      CellCase{"ArabicBeh", 0x0628, ", a letter of a right-to-left script, which the grid does not support"},
                      CellCase{"Emoji", 0x1F9A9, ", which no font of the game can draw"},
                      CellCase{"LatinLetter", U'A', nullptr},
                      CellCase{"GermanUmlaut", 0x00DC, nullptr},
                      CellCase{"GreekLetter", 0x03A9, nullptr},
                      CellCase{"CyrillicLetter", 0x0416, nullptr},
                      CellCase{"CapitalSharpS", 0x1E9E, nullptr},
                      CellCase{"PolishL", 0x0141, nullptr}),
    [](const ::testing::TestParamInfo<CellCase>& i) { return std::string(i.param.name); });

TEST(WordFileBom, IsNoPartOfTheFirstWord) {
    // The literals are split after \xBF because a hex escape takes in every hex digit that
    // follows, and the C and A of CAT and the D of DOG are hex digits. The mark is dropped at the
    // start of the second line too, not just at the start of the file.
    auto entries = WordFile::Entries("\xEF\xBB\xBF" "CAT\n\xEF\xBB\xBF" "DOG\n", 10);
    ASSERT_TRUE(entries.ok()) << entries.error();
    EXPECT_EQ(*entries, (std::vector<std::string>{"CAT", "DOG"}));
}

}  // namespace
}  // namespace lg
