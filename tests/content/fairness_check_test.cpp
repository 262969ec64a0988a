// The fairness rules on small hand-made boards: each case shows one way a board goes wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/board/board.h"
#include "tools/levels/fairness_check.h"
#include "board/board_fixture.h"

namespace lg {
namespace {

using testing_board::MakeBoard;
using testing_board::Placed;

// One board and the exact reports expected for it. Each string in rows is a grid row. A placement
// gives the word, its start row and column, then the step down and the step right, so {"CAT", 0,
// 0, 0, 1} runs right from the top left corner.
struct FairCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<Placed> placed;
    std::vector<std::string> blocklist;
    std::vector<std::string> problems;
    friend void PrintTo(const FairCase& c, std::ostream* os) { *os << c.name; }
};

class FairnessCheckTest : public ::testing::TestWithParam<FairCase> {};

// Compares the whole list, so an extra report fails as well as a missing one.
TEST_P(FairnessCheckTest, ReportsExactlyTheUnfairReadings) {
    const auto& c = GetParam();
    EXPECT_EQ(FairnessCheck::Problems(MakeBoard(c.rows, c.placed), c.blocklist), c.problems);
}

// Reported positions count from 0 and name the cell of the reading's first letter. In TOMCAT the
// hidden CAT starts at column 3. WXYZ starts with W at row 3, column 3 and climbs through (2, 2)
// and (1, 1) to Z at (0, 0). RADAR uses the same five cells both ways, which still counts as two
// readings.
INSTANTIATE_TEST_SUITE_P(
    Boards, FairnessCheckTest,
    ::testing::Values(
        FairCase{"Fair", {"CATX", "QDOG", "ZXYW"}, {{"CAT", 0, 0, 0, 1}, {"DOG", 1, 1, 0, 1}}, {"XYZ", "WXYZ"}, {}},
        FairCase{"SecondCopyInTheFiller",
                 {"CATX", "QQQQ", "TACQ"},
                 {{"CAT", 0, 0, 0, 1}},
                 {},
                 {"word \"CAT\" can be read 2 times; besides its placement, at row 2, col 2 going Left"}},
        FairCase{"WordHiddenInALongerWord",
                 {"TOMCAT", "QQCATQ"},
                 {{"TOMCAT", 0, 0, 0, 1}, {"CAT", 1, 2, 0, 1}},
                 {},
                 {"word \"CAT\" can be read 2 times; besides its placement, at row 0, col 3 going Right"}},
        FairCase{"PalindromeReadsTwice",
                 {"RADAR", "QQQQQ"},
                 {{"RADAR", 0, 0, 0, 1}},
                 {},
                 {"word \"RADAR\" can be read 2 times; besides its placement, at row 0, col 4 going Left"}},
        FairCase{"BlockedWordBackwardsOnADiagonal",
                 {"ZQQQ", "QYQQ", "QQXQ", "CATW"},
                 {{"CAT", 3, 0, 0, 1}},
                 {"WXYZ"},
                 {"blocked word \"WXYZ\" can be read at row 3, col 3 going UpLeft"}},
        FairCase{"WordWithASpaceIsReadByItsLetters",
                 {"HOTDOG", "QQQQQQ", "GODQQQ"},
                 {{"HOT DOG", 0, 0, 0, 1}, {"GOD", 2, 0, 0, 1}},
                 {},
                 {"word \"GOD\" can be read 2 times; besides its placement, at row 0, col 5 going Left"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FairnessCheckTextTest, ReadsALevelFileAndReportsUnreadableOnes) {
    const std::string level =
        R"({"rows": 1, "cols": 4, "words": ["CAT"], "boardCharacters": [["C", "A", "T", "C"]],)"
        R"( "wordPlacements": [{"word": "CAT", "row": 0, "col": 0, "h": 1, "v": 0}]})";
    EXPECT_TRUE(FairnessCheck::CheckText(level, {"ZZZ"}).empty());
    // The row is C, A, T, C, so TAC reads from column 2 to the left over the cells of the placed
    // CAT. Blocked words are found inside placed words too, not just in the filler.
    EXPECT_EQ(FairnessCheck::CheckText(level, {"TAC"}),
              std::vector<std::string>{"blocked word \"TAC\" can be read at row 0, col 2 going Left"});
    // The text is valid JSON but not a board. The error comes back as the single entry of the
    // problem list, so a caller handles it like any other problem.
    ASSERT_EQ(FairnessCheck::CheckText("[1, 2]", {}).size(), 1u);
    EXPECT_EQ(FairnessCheck::CheckText("[1, 2]", {})[0].rfind("cannot be read as a board: ", 0), 0u);
}

TEST(FairnessCheckTextTest, BlocklistKeepsWordsAndDropsNotes) {
    // The carriage return, the blank line and the spaces before a note are dropped, and a line
    // that starts with # leaves no entry.
    EXPECT_EQ(FairnessCheck::ParseBlocklist("# notes\nABC\r\n\n  DEF  # why\n#GHI\n").value(),
              (std::vector<std::string>{"ABC", "DEF"}));
    // Letters of two bytes must come through byte for byte.
    EXPECT_EQ(FairnessCheck::ParseBlocklist("\xC3\x98L # Danish\n\xCE\xA9\xCE\xA3\n").value(),
              (std::vector<std::string>{"\xC3\x98L", "\xCE\xA9\xCE\xA3"}));
}

TEST(FairnessCheckTextTest, BlocklistThatIsNotUtf8IsRefusedNamingTheLine) {
    // Lines and bytes are counted from 1. Three plain letters come first, so the bad byte is
    // number 4: it opens a two-byte sequence, but a newline follows where the second byte belongs.
    const auto latin1 = FairnessCheck::ParseBlocklist("ABC\nCAF\xC9\n");
    ASSERT_FALSE(latin1);
    EXPECT_EQ(latin1.error(), "line 2 is not UTF-8 text (invalid UTF-8 at byte 4 of the line)");
    // The byte 0xFF cannot occur in UTF-8, so the very first byte fails and both counts are 1.
    const auto first = FairnessCheck::ParseBlocklist("\xFF\nABC\n");
    ASSERT_FALSE(first);
    EXPECT_EQ(first.error(), "line 1 is not UTF-8 text (invalid UTF-8 at byte 1 of the line)");
}

}  // namespace
}  // namespace lg
