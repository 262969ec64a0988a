// Two players against one lumigrid-server on loopback, the whole program each time: ALICE plays two
// levels online; BOB plays one while the server cannot be reached, quits, and reports it when he
// comes back with the server up. Each then opens the leaderboard in a real window (xvfb-run,
// xdotool) and sees both players in the order of their progress, their own row picked out. The
// analytics file of each holds the session starts and the "Pause" of hiding the window.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/e2e_fixture.h"
#include "engine/core/files.h"
#include "engine/platform/sdl/sdl_image_loader.h"
#include "engine/platform/system/process_launcher.h"

namespace lg {
namespace {

using namespace testing_e2e;

// Apart from the other xvfb tests' display numbers, so parallel runs do not race for one.
constexpr int kDisplayBase = 2800;

const std::string kScript = std::string(LUMIGRID_ROOT_DIR) + "/tests/e2e/leaderboard.sh";
const std::string kServer = std::string(LUMIGRID_BINARY_DIR) + "/lumigrid-server";

std::string Read(const std::string& path) {
    auto text = ReadTextFile(path);
    EXPECT_TRUE(text.ok()) << path << ": " << (text.ok() ? "" : text.error());
    return text.ok() ? *text : std::string();
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

TEST(LeaderboardTest, TwoPlayersSeeEachOtherInOrderAndOfflineProgressCountsAfterTheRelaunch) {
    const std::string dir = TempDir("lumigrid_leaderboard_");
    auto r = ProcessLauncher::Run({"xvfb-run", "-a", "-n", DisplaySearchStart(kDisplayBase), "-s",
                                   "-screen 0 800x1100x24 -noreset", "sh", kScript, kProgram, kServer, dir, "540", "960"});
    ASSERT_TRUE(r.ok()) << r.error();
    const std::string bobPlay = Read(dir + "/bob_play.log");
    const std::string bobBoard = Read(dir + "/bob_board.log");
    const std::string alicePlay = Read(dir + "/alice_play.log");
    const std::string aliceBoard = Read(dir + "/alice_board.log");
    ASSERT_EQ(*r, 0) << "the script failed\nBOB:\n" << bobPlay << bobBoard << "\nALICE:\n" << alicePlay << aliceBoard;

    // ALICE: two levels, reported as they were won.
    EXPECT_NE(alicePlay.find("[LevelCompletedPopup] Level 2 complete"), std::string::npos) << alicePlay;
    EXPECT_EQ(Count(alicePlay, R"([{"result":"ok"}])"), 2) << alicePlay;
    // BOB: no server, one level, its report kept on the device; the relaunch reports it.
    EXPECT_NE(bobPlay.find("Error : "), std::string::npos) << bobPlay;
    EXPECT_NE(bobPlay.find("[LevelCompletedPopup] Level 1 complete"), std::string::npos) << bobPlay;
    EXPECT_NE(bobPlay.find("[DataMgr] Point report kept on the device until the next sync"), std::string::npos);
    EXPECT_EQ(bobPlay.find("[LevelCompletedPopup] Level 2 complete"), std::string::npos) << "one level only";
    EXPECT_NE(bobBoard.find("[GameManager] Progress the game server has not got yet is kept from the last launch"),
              std::string::npos)
        << bobBoard;
    EXPECT_NE(bobBoard.find("[GameManager] Progress made offline kept and reported"), std::string::npos);

    // Both boards: ALICE (two levels: score 3) above BOB (one: score 2), each player's own rank.
    EXPECT_NE(bobBoard.find("[VeskRankMgr] 2 rows; the player's own at rank 2: 1 ALICE 3 | 2 BOB 2"), std::string::npos)
        << bobBoard;
    EXPECT_NE(aliceBoard.find("[VeskRankMgr] 2 rows; the player's own at rank 1: 1 ALICE 3 | 2 BOB 2"),
              std::string::npos)
        << aliceBoard;
    for (const std::string* log : {&bobBoard, &aliceBoard}) {
        EXPECT_NE(log->find("[ScreenController] Showing screen rankscreen"), std::string::npos);
        EXPECT_NE(log->find("over plain http on loopback"), std::string::npos);
    }

    // The analytics files: a session start a launch, and the Pause of the hidden window by name.
    for (const char* player : {"alice", "bob"}) {
        SCOPED_TRACE(player);
        const std::string analytics = Read(dir + "/" + player + "/analytics.jsonl");
        EXPECT_EQ(Count(analytics, R"("event":"session_start")"), 2) << analytics;
        const std::string name = std::string(player) == "alice" ? "ALICE" : "BOB";
        EXPECT_EQ(Count(analytics, R"("event":"Pause","params":{")" + name + R"x(":"App Pause SpinTime : Index(True)"})x"), 1)
            << analytics;
    }

    // The pictures: two cards on the cream background, the player's own in the accent blue.
    const Rgb cream{255, 244, 230}, blue{81, 99, 245}, white{255, 255, 255};
    for (const char* player : {"alice", "bob"}) {
        SCOPED_TRACE(player);
        auto img = SdlImageLoader::LoadFile(dir + "/" + player + "_board.png");
        ASSERT_TRUE(img.ok()) << img.error();
        ASSERT_EQ(img->width, 540);
        // Rows from about 18% of the height down: the first card, then the second.
        const bool alice = std::string(player) == "alice";
        const double first0 = 0.19, first1 = 0.24, second0 = 0.28, second1 = 0.33;
        EXPECT_GT(Share(*img, {alice ? blue : white}, 0.1, first0, 0.9, first1, 30), 0.4);
        EXPECT_GT(Share(*img, {alice ? white : blue}, 0.1, second0, 0.9, second1, 30), 0.4);
        EXPECT_GT(Share(*img, {cream}, 0, 0.5, 1, 1, 6), 0.9) << "no third row";
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace lg
