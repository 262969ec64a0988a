// A puzzle made for a friend, in a real X window under xvfb-run: typed on the home screen's
// "Make a puzzle", previewed, played, every word found by dragging across it, and completed with
// no award (made_puzzle.sh drives the window with xdotool).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/e2e_fixture.h"
#include "engine/core/files.h"
#include "engine/platform/system/process_launcher.h"

namespace lg {
namespace {

using namespace testing_e2e;

// Apart from the other xvfb tests' display numbers, so parallel runs do not race for one.
constexpr int kDisplayBase = 3400;

TEST(MadePuzzleTest, IsTypedPreviewedPlayedAndCompletedWithoutAnAward) {
    const std::string dir = TempDir("lumigrid_made_puzzle_");
    const std::string out = dir + "/shots";
    std::filesystem::create_directories(out);
    auto r = ProcessLauncher::Run({"xvfb-run", "-a", "-n", DisplaySearchStart(kDisplayBase), "-s",
                                   "-screen 0 540x960x24 -noreset", "sh",
                                   std::string(LUMIGRID_ROOT_DIR) + "/tests/e2e/made_puzzle.sh", kProgram,
                                   std::string(LUMIGRID_BINARY_DIR) + "/lumigrid-levels", dir + "/data", out});
    ASSERT_TRUE(r.ok()) << r.error();
    auto log = ReadTextFile(out + "/log.txt");
    ASSERT_EQ(*r, 0) << (log.ok() ? *log : log.error());
    ASSERT_TRUE(log.ok());
    const auto board = ReadTextFile(out + "/board.txt");
    ASSERT_TRUE(board.ok());
    EXPECT_NE(board->find("\"For Sam\""), std::string::npos) << *board;
    EXPECT_NE(board->find("ICE CREAM"), std::string::npos) << "the word as typed: " << *board;
    EXPECT_NE(log->find("[GameManager] Playing the board of code"), std::string::npos);
    EXPECT_EQ(log->find("coins and"), std::string::npos) << "a made puzzle awards nothing";
    for (const char* shot : {"preview", "board", "completed"})
        EXPECT_TRUE(std::filesystem::exists(out + "/" + shot + ".png")) << shot;
}

}  // namespace
}  // namespace lg
