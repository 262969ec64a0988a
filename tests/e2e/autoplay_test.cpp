// Plays a whole level with --autoplay in a real X window under xvfb-run and checks from the
// screenshot that the found words' bars are drawn on the grid and the board shows as complete.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/options.h"
#include "e2e/e2e_fixture.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/math.h"
#include "engine/platform/sdl/sdl_image_loader.h"
#include "engine/platform/system/process_launcher.h"

namespace lg {
namespace {

using namespace testing_e2e;

std::vector<Rgb> GameScreenColours(const char* group, const char* key) {
    std::vector<Rgb> out;
    auto text = ReadTextFile(kContent + "/game.json");
    if (!text.ok()) return out;
    auto json = JsonNode::Parse(*text);
    if (!json.ok()) return out;
    const JsonNode list = (*json)["game_screen"][group][key];
    for (int i = 0; i < list.Count(); ++i) {
        Color c;
        if (Color::Parse(list[i].AsString(), &c)) out.push_back(ToRgb(c));
    }
    return out;
}

/// Share of the pixels of the grid panel (the middle of the screen) in any of the colours.
double ShareInGrid(const RgbaPixels& img, const std::vector<Rgb>& colours) {
    return Share(img, colours, 0.08, 0.22, 0.92, 0.68);
}

Result<RgbaPixels> Play(const std::string& dir, const std::string& level, bool autoplay, int frames) {
    const std::string png = dir + (autoplay ? "/autoplay.png" : "/still.png");
    std::vector<std::string> args = {"xvfb-run", "-a", "-s", "-screen 0 800x1100x24 -noreset", "env", "SDL_AUDIODRIVER=dummy",
                                     kProgram, "--window", "540x960", "--data-dir", dir + "/data", "--level",
                                     kContent + "/levels/samples/" + level, "--screenshot", png, "--frames",
                                     std::to_string(frames)};
    if (autoplay) args.push_back("--autoplay");
    auto r = ProcessLauncher::Run(args);
    if (!r.ok()) return Result<RgbaPixels>::Fail(r.error());
    if (*r != 0) return Result<RgbaPixels>::Fail("lumigrid exited with " + std::to_string(*r));
    return SdlImageLoader::LoadFile(png);
}

TEST(AutoplayTest, LevelAndAutoplayFlags) {
    const char* argv[] = {"lumigrid", "--level", "content/levels/samples/pets_5x5.json", "--autoplay"};
    auto o = ParseOptions(4, argv);
    ASSERT_TRUE(o.ok()) << o.error();
    EXPECT_EQ(o->levelFile, "content/levels/samples/pets_5x5.json");
    EXPECT_TRUE(o->autoplay);
    const char* none[] = {"lumigrid"};
    EXPECT_FALSE(ParseOptions(1, none)->autoplay);
    const char* bad[] = {"lumigrid", "--level"};
    EXPECT_EQ(ParseOptions(2, bad).error(), "--level needs FILE");
}

TEST(AutoplayTest, WholeLevelPlaysItselfAndItsBarsAreDrawn) {
    const std::vector<Rgb> bars = GameScreenColours("grid", "highlightColors");
    ASSERT_FALSE(bars.empty()) << "game.json names the bar colours";
    const std::string dir = TempDir("lumigrid_autoplay_");

    // Four words: the wave takes about two seconds, then a word a second; 9 s at 60 frames a second.
    auto played = Play(dir, "pets_5x5.json", true, 540);
    ASSERT_TRUE(played.ok()) << played.error();
    auto still = Play(dir, "pets_5x5.json", false, 540);
    ASSERT_TRUE(still.ok()) << still.error();
    EXPECT_EQ(played->width, 540);
    EXPECT_EQ(played->height, 960);

    const double withBars = ShareInGrid(*played, bars);
    const double without = ShareInGrid(*still, bars);
    EXPECT_LT(without, 0.002) << "no bars before any word is found";
    // Four bars of three or four cells, each cell about 100 x 100 pixels here.
    EXPECT_GT(withBars, 0.08) << "the found words' bars cover much of the grid";

    // The complete banner is drawn in its own colour over the grid.
    auto textJson = ReadTextFile(kContent + "/game.json");
    ASSERT_TRUE(textJson.ok());
    Color banner;
    ASSERT_TRUE(Color::Parse((*JsonNode::Parse(*textJson))["game_screen"]["complete"]["color"].AsString(), &banner));
    const std::vector<Rgb> bannerColour = {ToRgb(banner)};
    EXPECT_GT(ShareInGrid(*played, bannerColour), 0.01) << "the board shows that it is complete";
    EXPECT_LT(ShareInGrid(*still, bannerColour), 0.001);
    std::filesystem::remove_all(dir);
}


// Several levels in a row, each awaiting the next board and the Next button: the routine's waits
// once gave back their captured shares twice and the heap broke after four or five levels.
TEST(AutoplayTest, WholeGamePlaysLevelAfterLevelAndExitsCleanly) {
    const std::string dir = TempDir("lumigrid_autoplay_game_");
    auto r = ProcessLauncher::Run({kProgram, "--data-dir", dir + "/data", "--offscreen", "--mute", "--autoplay",
                                   "--screenshot", dir + "/s.png", "--frames", "2400"});
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(*r, 0);
    auto text = ReadTextFile(dir + "/data/save.json");
    ASSERT_TRUE(text.ok()) << text.error();
    auto json = JsonNode::Parse(*text);
    ASSERT_TRUE(json.ok()) << json.error();
    const JsonNode levels = (*json)["game_manager"]["last_completed_levels"];
    int completed = -1;
    for (int i = 0; i < levels.Count(); ++i)
        if (levels[i]["key"].AsString() == "animals") completed = levels[i]["index"].AsInt();
    EXPECT_GE(completed, 3) << "at least four levels of the first category were played";
    // The end of a screenshot run is a quit like a window close: the preference store is written too.
    auto prefs = ReadTextFile(dir + "/data/preferences.json");
    ASSERT_TRUE(prefs.ok()) << prefs.error();
    EXPECT_TRUE(JsonNode::Parse(*prefs).ok()) << *prefs;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace lg
