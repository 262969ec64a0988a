// The tool's board code commands as an author runs them: code of a level file, show --code, daily.
#include <gtest/gtest.h>

#include <string>

#include "src/board/board.h"
#include "src/board/board_code.h"
#include "tools/level_tool_run.h"

namespace lg::testing_tools {
namespace {

const std::string kContent = LUMIGRID_CONTENT_DIR;

TEST(CodeCommands, ALevelFilesCodeShowsThatLevel) {
    const ToolRun code = Tool({"code", kContent + "/levels/animals/003.json"});
    ASSERT_EQ(code.status, 0) << code.err;
    // The output ends in a newline, which is cut off so that Decode gets the bare code.
    const auto read = BoardCode::Decode(code.out.substr(0, code.out.size() - 1));
    ASSERT_TRUE(read) << code.out;
    EXPECT_EQ(read->kind, BoardCode::Kind::Level);
    EXPECT_EQ(read->category, "animals");
    // The code counts levels from zero: file 003 is level index 2.
    EXPECT_EQ(read->level, 2);
    // The code goes in with its trailing newline still on, so show has to accept that too.
    const ToolRun shown = Tool({"show", "--code", code.out});
    ASSERT_EQ(shown.status, 0) << shown.err;
    const ToolRun file = Tool({"show", kContent + "/levels/animals/003.json"});
    // The same grid and words, under the code's name instead of the file's.
    EXPECT_EQ(shown.out.substr(shown.out.find(':')), file.out.substr(file.out.find(':')));
}

TEST(CodeCommands, TheDailyRecordIsTheBoardOfTheDailyCode) {
    // A leap day: 2028 has a 29 February, while the refusal below for 2027-02-29 shows that the
    // calendar is really consulted.
    const ToolRun record = Tool({"daily", "--date", "2028-02-29", "--difficulty", "hard"});
    ASSERT_EQ(record.status, 0) << record.err;
    const auto board = Board::FromText(record.out);
    ASSERT_TRUE(board) << board.error();
    EXPECT_EQ(board->rows, 12);
    // Here the name is "Hard" and above it is "hard". Both must lead to the same board, so the
    // case of a difficulty name must not matter.
    const ToolRun code = Tool({"daily", "--date", "2028-02-29", "--difficulty", "Hard", "--code"});
    ASSERT_EQ(code.status, 0);
    EXPECT_EQ(board->code + "\n", code.out) << "the record names its code";
    EXPECT_EQ(Tool({"daily", "--date", "2028-02-29", "--difficulty", "hard"}).out, record.out);
    // The date has to take part in the choice of board: the next day at the same difficulty gives
    // another record.
    EXPECT_NE(Tool({"daily", "--date", "2028-03-01", "--difficulty", "hard"}).out, record.out);
}

// One command line that must fail. In the table below, status 1 goes with a board code that cannot
// be read and status 2 with arguments that are wrong in themselves.
struct CommandRefusal {
    std::string name;
    std::vector<std::string> args;
    int status;
    std::string message;
};

class CodeCommandRefusals : public ::testing::TestWithParam<CommandRefusal> {};

// The message need only occur somewhere in the error text, so wording around it may change.
// Standard output must stay empty, so that a script reading it never takes a refusal for a result.
TEST_P(CodeCommandRefusals, SayWhatIsWrong) {
    const ToolRun run = Tool(GetParam().args);
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    , CodeCommandRefusals,
    ::testing::Values(
        CommandRefusal{"DamagedCode", {"show", "--code", "AQAFbGVnYWwAsyqtNEIVItX"}, 1, "damaged"},
        CommandRefusal{"NotACode", {"show", "--code", "hello world"}, 1, "cannot hold"},
        CommandRefusal{"CodeAndFile", {"show", "--code", "AQ", "x.json"}, 2, "give exactly one file"},
        CommandRefusal{"NoSuchDay", {"daily", "--date", "2027-02-29", "--difficulty", "Easy"}, 2, "not a day"},
        CommandRefusal{"NoSuchDifficulty", {"daily", "--date", "2027-02-28", "--difficulty", "Insane"}, 2,
                       "there are: Easy, Medium, Hard, Expert"},
        CommandRefusal{"NoDate", {"daily", "--difficulty", "Easy"}, 2, "give --date"},
        CommandRefusal{"NoFile", {"code"}, 2, "give exactly one file"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace lg::testing_tools
