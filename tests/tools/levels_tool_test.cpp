/*
 * Runs the level tool's generate, check, show and batch commands in-process and compares exit
 * status, both output streams and the files written. Each test works in a scratch folder of its
 * own, which the fixture makes before the test and removes after it. In these tests status 0 is
 * success, 1 means that word files, boards, settings or batch lines had problems, and 2 means that
 * the command could not be run as asked. Many messages are compared to the letter, so a change of
 * wording in the tool has to be made here as well.
 */
#include "tools/level_tool_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "src/board/board.h"
#include "src/board/board_checker.h"

namespace lg {
namespace {

namespace fs = std::filesystem;

using namespace testing_tools;

std::string Pool() { return std::string(LUMIGRID_TEST_DATA_DIR) + "/board/dictionary_words.txt"; }

// Gives each test an empty folder, dir_, for its input and output files.
class LevelsTool : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name and the process id are both in the folder's name, so tests running in
        // parallel processes do not delete each other's files.
        dir_ = fs::temp_directory_path() /
               ("lumigrid_levels_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(::getpid()));
        // Clears what a run that ended before TearDown may have left under the same name.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(LevelsTool, HelpListsTheCommands) {
    const ToolRun r = Tool({"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* c : {"generate", "check", "show", "batch"}) EXPECT_NE(r.out.find(c), std::string::npos) << c;
    const ToolRun usage = Tool({"generate", "--help"});
    EXPECT_EQ(usage.status, 0);
    EXPECT_NE(usage.out.find("--words-per-board K"), std::string::npos);
    // An unknown command and no command at all are both usage errors.
    EXPECT_EQ(Tool({"frobnicate"}).status, 2);
    EXPECT_EQ(Tool({}).status, 2);
}

TEST_F(LevelsTool, GenerateWritesTheSameCheckedFilesEveryTime) {
    // The list ends with "--out" on purpose: each copy gets its own folder appended as that
    // option's value, and all else, the seed included, stays equal.
    const std::vector<std::string> args = {"generate", "--words", Pool(), "--rows", "10", "--cols", "9", "--words-per-board",
                                           "8", "--max-length", "8", "--count", "12", "--seed", "77", "--out"};
    auto a = args, b = args;
    a.push_back((dir_ / "a").string());
    b.push_back((dir_ / "b").string());
    const ToolRun ra = Tool(a), rb = Tool(b);
    ASSERT_EQ(ra.status, 0) << ra.err;
    ASSERT_EQ(rb.status, 0) << rb.err;
    EXPECT_EQ(ra.out, "wrote 12 level files to " + (dir_ / "a").string() + "\n");
    // Files are numbered from 1 with three digits, level_001.json to level_012.json.
    for (int i = 1; i <= 12; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "level_%03d.json", i);
        const std::string text = ReadFile(dir_ / "a" / name);
        ASSERT_FALSE(text.empty()) << name;
        // The two runs must agree byte for byte, so nothing that varies between runs, such as a
        // time or the output path, may get into a level file.
        EXPECT_EQ(text, ReadFile(dir_ / "b" / name)) << name;
        auto board = Board::FromText(text);
        ASSERT_TRUE(board) << name << ": " << board.error();
        EXPECT_EQ(board->rows, 10);
        EXPECT_EQ(board->cols, 9);
        EXPECT_EQ(board->words.size(), 8u);
        // size() counts bytes, which equals the number of characters only for words of one-byte
        // letters.
        for (const auto& w : board->words) EXPECT_LE(w.size(), 8u);
        EXPECT_EQ(BoardChecker::CheckBoard(*board), std::vector<std::string>{});
        // The raw JSON is searched because the point is which keys were written, not what Board
        // makes of them.
        auto json = JsonNode::Parse(text);
        EXPECT_FALSE(json->Has("difficultyIndex"));
        EXPECT_FALSE(json->Has("foundWords"));
        EXPECT_FALSE(json->Has("letterHintsUsed"));
    }
    const ToolRun check = Tool({"check", (dir_ / "a").string()});
    EXPECT_EQ(check.status, 0) << check.out;
    // Standard output is kept for problems; the closing count goes to standard error, so a clean
    // check prints nothing there.
    EXPECT_EQ(check.out, "");
    EXPECT_EQ(check.err, "checked 12 files, 0 with problems\n");
}

TEST_F(LevelsTool, GenerateExplainsBadArguments) {
    ToolRun r = Tool({"generate", "--words", Pool(), "--rows", "0", "--cols", "5", "--words-per-board", "3", "--count", "1",
                  "--seed", "1", "--out", dir_.string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("option --rows must be between 1 and 1024, not 0"), std::string::npos) << r.err;
    r = Tool({"generate", "--words", (dir_ / "missing.txt").string(), "--rows", "5", "--cols", "5", "--words-per-board", "3",
              "--count", "1", "--seed", "1", "--out", dir_.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot read word file"), std::string::npos) << r.err;
    // Four lines but two usable entries: the second CAT is a duplicate and the last line is blank.
    // The limit of 5 characters in the message comes from the 5 x 5 grid, as no --max-length is
    // given.
    WriteFile(dir_ / "few.txt", "CAT\nDOG\nCAT\n\n");
    r = Tool({"generate", "--words", (dir_ / "few.txt").string(), "--rows", "5", "--cols", "5", "--words-per-board", "3",
              "--count", "1", "--seed", "1", "--out", dir_.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "generate: the word file has 2 usable entries of at most 5 characters, fewer than --words-per-board 3\n");
    r = Tool({"generate", "--rows", "5"});
    EXPECT_EQ(r.status, 2);
}

TEST_F(LevelsTool, CheckNamesTheFileAndTheProblem) {
    WriteFile(dir_ / "good.json", R"({"rows":1,"cols":3,"words":["CAT"],"boardCharacters":[["C","A","T"]],
        "wordPlacements":[{"word":"CAT","row":0,"col":0,"h":1,"v":0}]})");
    // Two faults in one file, a cell of two characters and a word without a placement. Both must
    // be reported, so the check may not stop at the first.
    WriteFile(dir_ / "bad.json", R"({"rows":1,"cols":3,"words":["CAT","DOG"],"boardCharacters":[["C","AA","T"]],
        "wordPlacements":[{"word":"CAT","row":0,"col":0,"h":1,"v":0}]})");
    const ToolRun r = Tool({"check", dir_.string(), (dir_ / "nothing.json").string()});
    EXPECT_EQ(r.status, 1);
    const std::string bad = (dir_ / "bad.json").string();
    // The missing path comes first although it was the second argument. The folder's good.json
    // adds no line.
    EXPECT_EQ(r.out, (dir_ / "nothing.json").string() + ": no such file or folder\n" + bad +
                         ": cell row 0, col 1 is \"AA\", not one character\n" + bad + ": word \"DOG\" has no placement\n");
    EXPECT_EQ(Tool({"check", (dir_ / "good.json").string()}).status, 0);
    EXPECT_EQ(Tool({"check"}).status, 2);
}

TEST_F(LevelsTool, ShowPrintsTheGridAndTheWords) {
    // TO shares the T of CAT: it starts at row 0, col 2 and, with h 0 and v 1, goes down to the O
    // at row 1, col 2. It is also listed in foundWords, hence the "found" at the end of its line.
    WriteFile(dir_ / "l.json", R"({"rows":2,"cols":3,"words":["CAT","TO"],"boardCharacters":[["C","A","T"],["X","Y","O"]],
        "wordPlacements":[{"word":"CAT","row":0,"col":0,"h":1,"v":0},{"word":"TO","row":0,"col":2,"h":0,"v":1}],
        "foundWords":["TO"]})");
    const ToolRun r = Tool({"show", (dir_ / "l.json").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    // Words are padded to a common width: CAT has three spaces after it and TO four, so the
    // positions line up.
    EXPECT_EQ(r.out, (dir_ / "l.json").string() +
                         ": 2 x 3, 2 words\n\n    C A T\n    X Y O\n\n  CAT   row 0, col 0, Right\n  TO    row 0, col 2, Down  found\n");
    WriteFile(dir_ / "bad.json", R"({"rows":1,"cols":1,"words":["A"],"boardCharacters":[[""]],
        "wordPlacements":[{"word":"A","row":0,"col":0,"h":1,"v":0}]})");
    const ToolRun bad = Tool({"show", (dir_ / "bad.json").string()});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, (dir_ / "bad.json").string() + ": cell row 0, col 0 is \"\", not one character\n");
}

TEST_F(LevelsTool, BatchPrintsEachBoardWithItsTiming) {
    const ToolRun r = Tool({"batch", "--mode", "exhaustive"},
                       "first 4 5 9 2 CAT DOG\r\n\nbad line\nlong 3 3 1 1 ABCDEFGH\nmiscount 3 3 1 2 AB\n");
    // Bad lines make the status 1, but the boards of the good lines are still printed.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "batch: line 3: expected ID ROWS COLS SEED NWORDS WORD1 ... WORDn\n"
                     "batch: line 5: NWORDS is 2 but 1 words follow\n");
    std::istringstream lines(r.out);
    std::string tag, id;
    long long ns = -1;
    int k = -1;
    // A record is a header with the tag, id, nanoseconds and number of placed words, then one
    // token per grid row, then one P line per placed word.
    lines >> tag >> id >> ns >> k;
    EXPECT_EQ(tag, "BOARD");
    EXPECT_EQ(id, "first");
    EXPECT_GT(ns, 0);
    ASSERT_EQ(k, 2);
    std::vector<std::string> grid(4);
    for (auto& row : grid) {
        lines >> row;
        EXPECT_EQ(row.size(), 5u);
    }
    for (int i = 0; i < 2; ++i) {
        std::string p, word;
        int row, col, dr, dc;
        lines >> p >> word >> row >> col >> dr >> dc;
        EXPECT_EQ(p, "P");
        // Walks the word from its start by its direction: letter j lies at row + j * dr, col + j *
        // dc. The printed grid and the printed placements must agree.
        for (std::size_t j = 0; j < word.size(); ++j)
            EXPECT_EQ(grid[static_cast<std::size_t>(row + static_cast<int>(j) * dr)][static_cast<std::size_t>(col + static_cast<int>(j) * dc)],
                      word[j]);
    }
    // Eight letters cannot fit any line of a 3 x 3 grid, so no word is placed. The record is
    // printed all the same, with 0 words and dots for the empty cells.
    lines >> tag >> id >> ns >> k;
    EXPECT_EQ(id, "long");
    EXPECT_EQ(k, 0);
    std::string row;
    lines >> row;
    EXPECT_EQ(row, "...");
}

TEST_F(LevelsTool, BatchAttemptModeDeliversTheBestAttempt) {
    // ABCDEFGH is too long for a 3 x 3 grid, so the best result holds one word, AB. Even with a
    // time limit of 0 a board has to be delivered.
    const ToolRun r = Tool({"batch", "--mode", "attempt", "--timeout-ms", "0", "--samples", "3"}, "x 3 3 5 2 AB ABCDEFGH\n");
    EXPECT_EQ(r.status, 0) << r.err;
    // Searching backward from position 0 can match only at the very start, so this tests that the
    // output begins with the header.
    EXPECT_EQ(r.out.rfind("BOARD x ", 0), 0u);
    EXPECT_NE(r.out.find(" 1\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("P AB "), std::string::npos) << r.out;
    EXPECT_EQ(Tool({"batch", "--mode", "sideways"}).status, 2);
}


// --fair reads the blocklist of the content folder, found from wherever the tool runs (tests run in
// the build folder, not the repository root), or of the folder --content-dir names.
TEST_F(LevelsTool, FairCheckFindsTheBlocklistInTheContentFolder) {
    const fs::path level = dir_ / "pets.json";
    WriteFile(level, ReadFile(fs::path(LUMIGRID_CONTENT_DIR) / "levels/samples/pets_5x5.json"));
    const ToolRun plain = Tool({"check", "--fair", level.string()});
    EXPECT_EQ(plain.status, 0) << plain.out << plain.err;

    auto board = Board::FromText(ReadFile(level));
    ASSERT_TRUE(board) << board.error();
    // The blocked word is taken from the board itself, so the fair check is certain to have
    // something to find.
    const std::string word = board->words.front();
    WriteFile(dir_ / "content" / "blocklist.txt", "# test\n" + word + "\n");
    const ToolRun blocked = Tool({"check", "--fair", "--content-dir", (dir_ / "content").string(), level.string()});
    EXPECT_EQ(blocked.status, 1);
    EXPECT_NE(blocked.out.find(word), std::string::npos) << blocked.out;

    // Without a blocklist the fair check must refuse with status 2 rather than pass boards it
    // could not judge.
    const ToolRun missing = Tool({"check", "--fair", "--content-dir", (dir_ / "nowhere").string(), level.string()});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find((dir_ / "nowhere" / "blocklist.txt").string()), std::string::npos) << missing.err;
}

// The content folder's game.json is checked with the boards: a typo in a key of the game manager's
// section is told with the file and the key path, and fails the check like a bad board.
TEST_F(LevelsTool, CheckTellsATypoInTheGameManagersSettings) {
    const fs::path level = dir_ / "pets.json";
    WriteFile(level, ReadFile(fs::path(LUMIGRID_CONTENT_DIR) / "levels/samples/pets_5x5.json"));
    const fs::path content = dir_ / "typo";
    // Two separate faults: a key with a letter missing and an amount below zero. Each must get its
    // own line.
    WriteFile(content / "game.json", R"({"game_manager": {"awardCoinsEvryLevel": true, "coinsToAward": -1}})");
    const ToolRun r = Tool({"check", "--content-dir", content.string(), level.string()});
    EXPECT_EQ(r.status, 1);
    const std::string file = (content / "game.json").string();
    EXPECT_NE(r.out.find(file + ": game_manager.awardCoinsEvryLevel: is not a setting this game reads (did you mean "
                                "\"awardCoinsEveryLevel\"?)\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(file + ": game_manager.coinsToAward: -1 is outside the range from 0\n"), std::string::npos) << r.out;

    // The shipped content passes.
    const ToolRun shipped = Tool({"check", "--content-dir", LUMIGRID_CONTENT_DIR, level.string()});
    EXPECT_EQ(shipped.status, 0) << shipped.out;
}

TEST_F(LevelsTool, GenerateRefusesAGridOfMoreCellsThanABoardCanHave) {
    // 1024 is itself an allowed value for --rows, so it is the product that breaks the limit: 1024
    // x 300 = 307200 cells, above 512 x 512 = 262144.
    const ToolRun r = Tool({"generate", "--words", Pool(), "--rows", "1024", "--cols", "300", "--words-per-board", "5",
                            "--count", "1", "--seed", "1", "--out", (dir_ / "big").string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "generate: --rows 1024 --cols 300 is 307200 cells; a board has at most 262144 (512 x 512)\n");
    // The refusal comes before the output folder is made, so a refused command leaves nothing
    // behind.
    EXPECT_FALSE(fs::exists(dir_ / "big"));
}

}  // namespace
}  // namespace lg
