// The whole program with its embedded game server: coins earned by completing boards reach the
// server with the level completed report, so a relaunch on the same data folder, whose start-up
// sync takes the coin count from the server, keeps them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "e2e/e2e_fixture.h"
#include "engine/core/files.h"
#include "engine/platform/system/process_launcher.h"

namespace lg {
namespace {

using testing_e2e::kProgram;

/// The shipped content with coins awarded for every level, so two levels earn twice.
std::string ContentAwardingEveryLevel(const std::string& dir) {
    namespace fs = std::filesystem;
    const fs::path content = fs::path(dir) / "content";
    fs::create_directories(content);
    for (const auto& entry : fs::directory_iterator(testing_e2e::kContent))
        if (entry.path().filename() != "game.json") fs::create_directory_symlink(entry.path(), content / entry.path().filename());
    auto text = ReadTextFile(testing_e2e::kContent + "/game.json");
    if (!text.ok()) return "";
    const std::string off = "\"awardCoinsEveryLevel\": false";
    const auto at = text->find(off);
    if (at == std::string::npos) return "";
    text->replace(at, off.size(), "\"awardCoinsEveryLevel\": true");
    std::ofstream(content / "game.json") << *text;
    return content.string();
}

std::string RunGame(const std::string& contentDir, const std::string& dataDir, const std::string& logFile, int frames) {
    auto r = ProcessLauncher::Run({"env", "SDL_AUDIODRIVER=dummy", "LG_LOG=" + logFile, "sh", "-c",
                                   "exec \"$0\" \"$@\" 2>\"$LG_LOG\"", kProgram, "--offscreen", "--mute", "--window",
                                   "540x960", "--content-dir", contentDir, "--data-dir", dataDir, "--autoplay",
                                   "--fixed-step", "--frames", std::to_string(frames)});
    if (!r.ok()) return "launch failed: " + r.error();
    if (*r != 0) return "exit status " + std::to_string(*r);
    auto text = ReadTextFile(logFile);
    return text.ok() ? *text : "no log: " + text.error();
}

/// Every number the pattern's one group catches, in log order.
std::vector<int> Numbers(const std::string& log, const std::string& pattern) {
    std::vector<int> found;
    const std::regex re(pattern);
    for (auto it = std::sregex_iterator(log.begin(), log.end(), re); it != std::sregex_iterator(); ++it)
        found.push_back(std::stoi((*it)[1].str()));
    return found;
}

TEST(RestartCoinsTest, CoinsWonOnBoardsAreKeptAcrossARelaunch) {
    const std::string dir = testing_e2e::TempDir("lumigrid_coins_");
    const std::string content = ContentAwardingEveryLevel(dir);
    ASSERT_FALSE(content.empty()) << "game.json no longer has the awardCoinsEveryLevel switch";

    // Two boards take about 2 s of menus, then for each 2.2 s of letter wave, four words at about
    // one a second and the popup: 24 s of frames leave room for both.
    const std::string first = RunGame(content, dir + "/data", dir + "/first.log", 1440);
    const std::vector<int> start = Numbers(first, R"(\[GameManager\] Coins from the server: (-?\d+))");
    ASSERT_EQ(start.size(), 1u) << first;
    const std::vector<int> awards = Numbers(first, R"(\[LevelCompletedPopup\] Level \d+ complete, (\d+) coins)");
    ASSERT_GE(awards.size(), 2u) << "two boards should have been completed\n" << first;
    // Each completion sends one report, answered in a few frames; a run that ends just after a
    // completion may leave the last one unanswered, and the server may or may not have kept it.
    const std::size_t sync = first.find("[GameManager] Coins from the server");
    std::size_t answered = 0;
    for (std::size_t at = first.find(R"([{"result":"ok"}])", sync); at != std::string::npos;
         at = first.find(R"([{"result":"ok"}])", at + 1))
        ++answered;
    ASSERT_GE(answered, 2u) << "two reports should have been answered\n" << first;
    int kept = 0, sent = 0;
    for (std::size_t i = 0; i < awards.size(); ++i) {
        EXPECT_GT(awards[i], 0);
        sent += awards[i];
        if (i < answered) kept += awards[i];
    }

    const std::string second = RunGame(content, dir + "/data", dir + "/second.log", 200);
    const std::vector<int> back = Numbers(second, R"(\[GameManager\] Coins from the server: (-?\d+))");
    ASSERT_EQ(back.size(), 1u) << second;
    EXPECT_TRUE(back[0] == start[0] + kept || back[0] == start[0] + sent)
        << "started with " << start[0] << ", earned " << kept << " in answered reports (" << sent
        << " in all), came back with " << back[0];
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace lg
