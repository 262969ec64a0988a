// The menus as a player meets them, in a real X window under xvfb-run with real pointer and key
// events (xdotool): settings and Escape, a category's menu and a casual board, the level list and
// a level, the letter picker and the not-enough-coins note, a locked category's unlock offer, and
// Escape at home quitting. Each step leaves a screenshot; the log names every screen and popup.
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
constexpr int kDisplayBase = 1900;

const std::string kTour = std::string(LUMIGRID_ROOT_DIR) + "/tests/e2e/menus_tour.sh";

struct Size {
    int width, height;
    const char* screen;
};

class MenusTourTest : public ::testing::TestWithParam<Size> {};

RgbaPixels Load(const std::string& path) {
    auto img = SdlImageLoader::LoadFile(path);
    EXPECT_TRUE(img.ok()) << path << ": " << (img.ok() ? "" : img.error());
    return img.ok() ? *img : RgbaPixels();
}

TEST_P(MenusTourTest, EveryScreenAndPopupOnTheWayAndEscapeQuitsAtHome) {
    const Size size = GetParam();
    const std::string dir = TempDir("lumigrid_tour_");
    const std::string out = dir + "/shots";
    std::filesystem::create_directories(out);
    auto r = ProcessLauncher::Run({"xvfb-run", "-a", "-n", DisplaySearchStart(kDisplayBase), "-s", size.screen, "sh",
                                   kTour, kProgram, dir + "/data", out, std::to_string(size.width),
                                   std::to_string(size.height)});
    ASSERT_TRUE(r.ok()) << r.error();
    ASSERT_EQ(*r, 0) << "the tour's script failed (no window, or the game did not quit at home)";

    auto log = ReadTextFile(out + "/log.txt");
    ASSERT_TRUE(log.ok()) << log.error();
    // Screens and popups in the order the player met them.
    const std::vector<std::string> expected = {
        "[ScreenController] Showing screen main",  "[PopupController] Showing popup settings",
        "[PopupController] Showing popup category_menu", "[ScreenController] Showing screen game",
        "[ScreenController] Showing screen main",  "[ScreenController] Showing screen levels",
        "[ScreenController] Showing screen game",  "[PopupController] Showing popup choose_highlight_letter",
        "[PopupController] Showing popup not_enough_coins", "[ScreenController] Showing screen levels",
        "[ScreenController] Showing screen main",  "[PopupController] Showing popup unlock_category",
        "[ScreenController] Back at the home screen: quitting"};
    std::size_t at = 0;
    for (const std::string& line : expected) {
        const std::size_t found = log->find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << line << "\n" << *log;
        at = found + line.size();
    }

    const Rgb cream{255, 244, 230}, blue{81, 99, 245}, white{255, 255, 255};
    for (const char* name : {"home", "settings", "category_menu", "casual_game", "levels", "game", "letter_picker",
                             "not_enough_coins", "unlock_category", "home_again"}) {
        SCOPED_TRACE(name);
        const RgbaPixels img = Load(out + "/" + name + ".png");
        ASSERT_EQ(img.width, size.width);
        ASSERT_EQ(img.height, size.height);
    }
    // Home: the cream background and the blue continue button; a popup dims both and puts a white
    // card in the middle.
    const RgbaPixels home = Load(out + "/home.png");
    EXPECT_GT(Share(home, {cream}, 0, 0, 1, 1, 6), 0.12);
    EXPECT_GT(Share(home, {blue}, 0, 0, 1, 1, 6), 0.02);
    for (const char* popup : {"settings", "category_menu", "unlock_category", "letter_picker", "not_enough_coins"}) {
        SCOPED_TRACE(popup);
        const RgbaPixels img = Load(out + "/" + popup + ".png");
        EXPECT_LT(Share(img, {cream}, 0, 0, 1, 0.05, 6), 0.05) << "the backdrop dims the top bar";
        EXPECT_GT(Share(img, {white}, 0.3, 0.45, 0.7, 0.55, 6), 0.25) << "the white card (round its buttons) is in the middle";
    }
    // The boards: a white grid panel holding dark letters.
    for (const char* board : {"casual_game", "game"}) {
        SCOPED_TRACE(board);
        const RgbaPixels img = Load(out + "/" + board + ".png");
        EXPECT_GT(Share(img, {white}, 0.1, 0.2, 0.9, 0.5, 6), 0.5);
        EXPECT_GT(Share(img, {{46, 49, 99}}, 0.1, 0.2, 0.9, 0.5, 40), 0.01) << "letters on the grid";
    }
    // The level list: white and pale tiles on cream, no continue button.
    const RgbaPixels levels = Load(out + "/levels.png");
    EXPECT_GT(Share(levels, {white}, 0, 0.1, 1, 0.3, 6), 0.1);
    EXPECT_LT(Share(levels, {blue}, 0, 0.1, 1, 0.2, 6), 0.05);
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Sizes, MenusTourTest,
                         ::testing::Values(Size{540, 960, "-screen 0 800x1100x24 -noreset"},
                                           Size{1080, 2340, "-screen 0 1200x2500x24 -noreset"}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace lg
