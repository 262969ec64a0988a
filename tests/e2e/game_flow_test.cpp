// Plays the game as a player would, in a real X window under xvfb-run: from a fresh data folder
// build/lumigrid opens on the home screen, --autoplay taps the first category's row, its first
// level's tile, plays the level, taps Next on the level completed popup and goes on with the
// second level. The screenshot must show the game screen with found-word bars and neither the home
// screen nor the popup; the save file written at exit must hold the completed level.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/e2e_fixture.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/math.h"
#include "engine/platform/sdl/sdl_image_loader.h"
#include "engine/platform/system/process_launcher.h"

namespace lg {
namespace {

using namespace testing_e2e;

// Apart from the other xvfb tests' display numbers, so parallel runs do not race for one.
constexpr int kDisplayBase = 1000;

TEST(GameFlowTest, PlayThenABoardThenNextUnderXvfb) {
    auto json = ReadTextFile(kContent + "/game.json");
    ASSERT_TRUE(json.ok()) << json.error();
    auto root = JsonNode::Parse(*json);
    ASSERT_TRUE(root.ok());
    std::vector<Rgb> bars;
    const JsonNode list = (*root)["game_screen"]["grid"]["highlightColors"];
    for (int i = 0; i < list.Count(); ++i) {
        Color c;
        if (Color::Parse(list[i].AsString(), &c)) bars.push_back(ToRgb(c));
    }
    ASSERT_FALSE(bars.empty()) << "game.json names the bar colours";

    const std::string dir = TempDir("lumigrid_flow_");
    const std::string png = dir + "/flow.png";
    // About 2 s through the home screen and the level list, 2.2 s of letter wave and a word a
    // second for four words, a second on the popup, then the second level's wave and two of its
    // words: 14 s of game time.
    auto r = ProcessLauncher::Run({"xvfb-run", "-a", "-n", DisplaySearchStart(kDisplayBase), "-s", "-screen 0 800x1100x24 -noreset", "env",
                                   "SDL_AUDIODRIVER=dummy", kProgram, "--window", "540x960", "--data-dir",
                                   dir + "/data", "--autoplay", "--screenshot", png, "--frames", "840"});
    ASSERT_TRUE(r.ok()) << r.error();
    ASSERT_EQ(*r, 0);
    auto img = SdlImageLoader::LoadFile(png);
    ASSERT_TRUE(img.ok()) << img.error();
    EXPECT_EQ(img->width, 540);
    EXPECT_EQ(img->height, 960);

    // The grid panel is white and holds found-word bars.
    const double white = Share(*img, {{255, 255, 255}}, 0.1, 0.22, 0.9, 0.68, 4);
    const double withBars = Share(*img, bars, 0.08, 0.22, 0.92, 0.68);
    EXPECT_GT(white, 0.3) << "the grid's white panel is on screen";
    EXPECT_GT(withBars, 0.04) << "found words' bars are drawn on the grid";
    // Neither the home screen's continue button nor the popup's Next button (the same blue) is on
    // screen, and the popup's dim backdrop does not darken the header.
    EXPECT_LT(Share(*img, {{81, 99, 245}}, 0, 0, 1, 1, 6), 0.001) << "no home screen and no level completed popup";
    EXPECT_GT(Share(*img, {{255, 244, 230}}, 0.05, 0.115, 0.95, 0.135, 6), 0.9) << "the cream background is not dimmed";
    // The top bar's coin is drawn.
    EXPECT_GT(Share(*img, {{255, 193, 59}, {232, 150, 30}}, 0.7, 0, 1, 0.1, 10), 0.01) << "the coins in the top bar";

    // The save file written at exit holds the first level as completed.
    auto save = ReadTextFile(dir + "/data/save.json");
    ASSERT_TRUE(save.ok()) << save.error();
    auto parsed = JsonNode::Parse(*save);
    ASSERT_TRUE(parsed.ok()) << *save;
    const JsonNode levels = (*parsed)["game_manager"]["last_completed_levels"];
    int animals = -2;
    for (int i = 0; i < levels.Count(); ++i)
        if (levels[i]["key"].AsString() == "animals") animals = levels[i]["index"].AsInt();
    EXPECT_EQ(animals, 0) << *save;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace lg
