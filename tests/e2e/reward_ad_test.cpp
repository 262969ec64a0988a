// The reward ad end to end with the local test ad network (--ads-local), in a real X window
// under xvfb-run with real pointer events: the consent question is answered, the reward button
// appears once an ad has loaded and is pressed, the placeholder card covers the screen while the
// ad plays, the coins rise by the reward, and a relaunch on the same data folder (whose start-up
// sync takes the coins from the server) still has them, and does not ask for consent again.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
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
constexpr int kDisplayBase = 2600;
constexpr int kReward = 25;  // coinsToReward in content/game.json

const std::string kTour = std::string(LUMIGRID_ROOT_DIR) + "/tests/e2e/reward_ad_tour.sh";

std::vector<int> ServerCoins(const std::string& log) {
    std::vector<int> found;
    const std::regex re(R"(\[GameManager\] Coins from the server: (-?\d+))");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), re); it != std::sregex_iterator(); ++it)
        found.push_back(std::stoi((*it)[1].str()));
    return found;
}

TEST(RewardAdTest, AWatchedAdPaysItsCoinsAndTheyOutliveARelaunch) {
    const std::string dir = TempDir("lumigrid_reward_ad_");
    const std::string out = dir + "/shots";
    std::filesystem::create_directories(out);
    auto r = ProcessLauncher::Run({"xvfb-run", "-a", "-n", DisplaySearchStart(kDisplayBase), "-s",
                                   "-screen 0 540x960x24 -noreset", "sh", kTour, kProgram, dir + "/data", out, "540", "960"});
    ASSERT_TRUE(r.ok()) << r.error();
    auto log = ReadTextFile(out + "/log.txt");
    ASSERT_TRUE(log.ok()) << log.error();
    ASSERT_EQ(*r, 0) << "the tour's script failed\n" << *log;

    const std::vector<std::string> expected = {
        "[PopupController] Showing popup ads_consent",   "[MobileAdsManager] Setting consent status to: Personalized",
        "[FirstAdNetwork] Reward Ad loaded",             "[FirstAdNetwork] Showing reward ad",
        "[FirstAdNetwork] Reward Ad shown",              "[FirstAdNetwork] Reward Ad reward granted",
        "[PopupController] Showing popup reward_ad_granted", "[FirstAdNetwork] Reward Ad closed",
        "[ScreenController] Back at the home screen: quitting"};
    std::size_t at = 0;
    for (const std::string& line : expected) {
        const std::size_t found = log->find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << line << "\n" << *log;
        at = found + line.size();
    }
    const std::vector<int> start = ServerCoins(*log);
    ASSERT_EQ(start.size(), 1u) << *log;

    // The button is orange at the foot of the home screen; the card covers the screen in dark blue.
    const Rgb orange{180, 92, 0}, cardBackdrop{38, 36, 70};
    auto button = SdlImageLoader::LoadFile(out + "/reward_button.png");
    ASSERT_TRUE(button.ok());
    EXPECT_GT(Share(*button, {orange}, 0.1, 0.88, 0.9, 0.98, 6), 0.3);
    auto card = SdlImageLoader::LoadFile(out + "/placeholder.png");
    ASSERT_TRUE(card.ok());
    EXPECT_GT(Share(*card, {cardBackdrop}, 0, 0, 1, 1, 6), 0.4);
    auto before = SdlImageLoader::LoadFile(out + "/consent.png");
    ASSERT_TRUE(before.ok());
    EXPECT_LT(Share(*before, {cardBackdrop}, 0, 0, 1, 1, 6), 0.05);

    // The relaunch, offscreen: the server's coins include the reward, and the answer was kept.
    const std::string second = dir + "/second.log";
    auto again = ProcessLauncher::Run({"env", "SDL_AUDIODRIVER=dummy", "LG_LOG=" + second, "sh", "-c",
                                       "exec \"$0\" \"$@\" 2>\"$LG_LOG\"", kProgram, "--offscreen", "--mute",
                                       "--ads-local", "--data-dir", dir + "/data", "--fixed-step", "--frames", "400"});
    ASSERT_TRUE(again.ok()) << again.error();
    auto relaunched = ReadTextFile(second);
    ASSERT_TRUE(relaunched.ok());
    ASSERT_EQ(*again, 0) << *relaunched;
    const std::vector<int> back = ServerCoins(*relaunched);
    ASSERT_EQ(back.size(), 1u) << *relaunched;
    EXPECT_EQ(back[0], start[0] + kReward) << *relaunched;
    EXPECT_NE(relaunched->find("[MobileAdsManager] Consent type is set to: Personalized"), std::string::npos);
    EXPECT_EQ(relaunched->find("Showing popup ads_consent"), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace lg
