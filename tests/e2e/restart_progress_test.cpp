// The whole program with its embedded game server: a first run completes the first level (the
// level completed panel reports the raised counter), and a second run with the same data folder
// takes the progress back from the server at start-up, so the second level is the one played.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/e2e_fixture.h"
#include "engine/core/files.h"
#include "engine/platform/system/process_launcher.h"

namespace lg {
namespace {

using testing_e2e::kProgram;

/// Runs the game offscreen for some frames of 1/60 s each (however long a loaded machine takes to
/// draw them) with autoplay; its log goes to logFile.
std::string RunGame(const std::string& dataDir, const std::string& logFile, int frames) {
    // The shell only redirects the log; every value reaches the program as an argument of its own.
    auto r = ProcessLauncher::Run({"env", "SDL_AUDIODRIVER=dummy", "LG_LOG=" + logFile, "sh", "-c",
                                   "exec \"$0\" \"$@\" 2>\"$LG_LOG\"", kProgram, "--offscreen", "--mute", "--window",
                                   "540x960", "--data-dir", dataDir, "--autoplay", "--fixed-step", "--frames",
                                   std::to_string(frames)});
    if (!r.ok()) return "launch failed: " + r.error();
    if (*r != 0) return "exit status " + std::to_string(*r);
    auto text = ReadTextFile(logFile);
    return text.ok() ? *text : "no log: " + text.error();
}

TEST(RestartProgressTest, PlayStartsTheLevelAfterTheOneCompletedBeforeTheRestart) {
    const std::string dir = testing_e2e::TempDir("lumigrid_restart_");
    // About 2 s through the home screen and the level list, 2.2 s of letter wave, a word a second
    // for four words, then the popup: 11 s of frames at 60 a second.
    const std::string first = RunGame(dir + "/data", dir + "/first.log", 660);
    EXPECT_NE(first.find("[GameManager] Synchronised with the game server"), std::string::npos) << first;
    EXPECT_NE(first.find("[AutoPlayer] Playing animals level 1"), std::string::npos) << first;
    EXPECT_NE(first.find("[LevelCompletedPopup] Level 1 complete"), std::string::npos) << first;
    EXPECT_NE(first.find(R"([{"result":"ok"}])"), std::string::npos) << "the progress report was taken\n" << first;
    // The screen manager names each screen as it shows it: home, the level list, the board.
    const std::size_t home = first.find("[ScreenController] Showing screen main");
    const std::size_t levels = first.find("[ScreenController] Showing screen levels");
    const std::size_t game = first.find("[ScreenController] Showing screen game");
    ASSERT_NE(game, std::string::npos) << first;
    EXPECT_LT(home, levels);
    EXPECT_LT(levels, game);

    // The level's tile is tapped after about 2 s; the sync takes a few frames.
    const std::string second = RunGame(dir + "/data", dir + "/second.log", 200);
    EXPECT_NE(second.find("[GameManager] Synchronised with the game server"), std::string::npos) << second;
    // Replies from the server take wall-clock time, so the first run may or may not have finished
    // a second level in its frames: the second run plays the one after the last it completed.
    int completed = 0;
    for (int n = 1; n <= 5; ++n)
        if (first.find("[LevelCompletedPopup] Level " + std::to_string(n) + " complete") != std::string::npos) completed = n;
    EXPECT_NE(second.find("[AutoPlayer] Playing animals level " + std::to_string(completed + 1)), std::string::npos)
        << second;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace lg
