// Every text of every screen and popup, in every theme of content/game.json, stands out from what
// is actually behind it by at least 4.5 : 1 (WCAG AA for body text). The frame is read from the
// draw list: each text's colour and alpha blended over the pictures drawn before it, sampled along
// its lines, so captions with alpha, category rows in their own colours, buttons, the top bar,
// popups, the word list, grid letters and found-word bars are all measured where they sit.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "engine/core/engine.h"
#include "engine/platform/headless/headless_http.h"
#include "engine/platform/http.h"
#include "engine/platform/preferences.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/draw_list.h"
#include "play_scene/contrast_probe.h"
#include "play_scene/play_scene_fixture.h"
#include "play_scene/screen_tour.h"
#include "src/screens/settings_popup.h"

namespace lg {
namespace {

constexpr double kAa = 4.5;

TEST(ContrastProbeTest, BlendsWhatIsBehindAndTheTextsOwnAlpha) {
    // White on #5B6CF6 is 4.27 : 1 however it is drawn; a 60% ink caption on white is lighter
    // than the ink itself; a half-clear white panel over dark lets the dark show through.
    EXPECT_NEAR(test::ContrastRatio(Color::White(), Color::FromBytes(0x5B, 0x6C, 0xF6)), 4.27, 0.01);
    const Color ink = Color::FromBytes(0x2E, 0x31, 0x63);
    const Color softInk = test::Over(Color(ink.r, ink.g, ink.b, 0.6f), Color::White());
    EXPECT_LT(test::ContrastRatio(softInk, Color::White()), test::ContrastRatio(ink, Color::White()));
    EXPECT_EQ(test::Hex(test::Over(Color(1, 1, 1, 0.5f), Color::Black())), "#808080");

    DrawList list;
    DrawCommand panel;
    panel.quad.corners[0] = {0, 0};
    panel.quad.corners[1] = {100, 0};
    panel.quad.corners[2] = {100, 100};
    panel.quad.corners[3] = {0, 100};
    panel.color = Color(1, 1, 1, 0.5f);
    list.commands.push_back(panel);
    const test::ContrastProbe probe(list, Color::Black());
    EXPECT_EQ(test::Hex(probe.BackgroundAt(1, {50, 50})), "#808080");
    EXPECT_EQ(test::Hex(probe.BackgroundAt(1, {150, 50})), "#000000") << "outside the panel";
    EXPECT_EQ(test::Hex(probe.BackgroundAt(0, {50, 50})), "#000000") << "only what is drawn before counts";
}

/// One theme at one window size, every screen and popup the player can reach.
class PlaySceneContrastTest : public test::PlaySceneFixture,
                              public ::testing::WithParamInterface<std::tuple<std::string, Vec2>> {
protected:
    void SetUp() override {
        MakeDataFolder("lumigrid_play_scene_contrast_");
        Canvas::SetScreenSize(std::get<1>(GetParam()));
        Http::SetBackend(std::make_unique<HeadlessHttp>());
        Http::SetBaseUrl("http://127.0.0.1:9");
        // Falling decorations move on every frame; the measured frames hold still without them.
        Preferences::SetInt(SettingsPopup::kReduceMotionKey, 1);
        StartScene(false, false);
        tour = std::make_unique<test::ScreenTour>(*engine);
        tour->step = [this](int n) { Step(n); };
        tour->visit = [this](const std::string& stop) { Measure(stop); };
        ASSERT_TRUE(test::ScreenTour::UseTheme(Theme())) << "no theme " << Theme();
        Step(90);
        tour->CloseMessages();
    }
    void TearDown() override {
        tour.reset();
        Quit();
        Http::ResetBackend();
        Http::SetBaseUrl("");
        RemoveDataFolder();
    }
    const std::string& Theme() const { return std::get<0>(GetParam()); }

    /// A control the game dims to say it is not available now (a group faded below full): like
    /// any inactive control, its label is not held to the ratio. The tour's frames are settled, so
    /// no screen or popup is caught mid-fade.
    static bool Dimmed(const GameObject* g) {
        for (; g; g = g->parent())
            if (const CanvasGroup* group = g->GetComponent<CanvasGroup>(); group && group->alpha() < 0.99f) return true;
        return false;
    }
    /// Measures every text of the frame as it stands.
    void Measure(const std::string& stop) {
        DrawList list;
        BuildDrawListAll(list);
        const test::ContrastProbe probe(list);
        int texts = 0;
        for (const test::TextContrast& t : probe.Texts()) {
            if (Dimmed(t.source)) continue;
            ++texts;
            seen.insert(t.path.substr(0, t.path.rfind('/')));
            EXPECT_GE(t.ratio, kAa) << Theme() << " theme, " << stop << ": \"" << t.text << "\" (" << t.path << ") "
                                    << test::Hex(t.ink) << " on " << test::Hex(t.behind) << " is " << t.ratio << " : 1";
        }
        EXPECT_GT(texts, 0) << stop << " shows no text at all";
    }

    std::unique_ptr<test::ScreenTour> tour;
    std::set<std::string> seen;
};

TEST_P(PlaySceneContrastTest, EveryTextOfEveryScreenAndPopupStandsOutFromWhatIsBehindIt) {
    tour->Run();
    // The tour reached the screens and popups it is meant to.
    for (const char* part : {"top_bar", "main/category_list", "settings", "category_menu", "unlock_category", "levels",
                             "play_area/hint_bar", "character_grid", "word_list", "choose_highlight_letter",
                             "not_enough_coins", "board_failed", "VeskPopup", "level_completed", "WebNoticePanel"}) {
        bool reached = false;
        for (const std::string& path : seen) reached = reached || path.find(part) != std::string::npos;
        EXPECT_TRUE(reached) << "no text of " << part << " was measured";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Themes, PlaySceneContrastTest,
    ::testing::Combine(::testing::Values("light", "dark"), ::testing::Values(Vec2{540, 960}, Vec2{1080, 2340})),
    [](const ::testing::TestParamInfo<std::tuple<std::string, Vec2>>& info) {
        const Vec2 size = std::get<1>(info.param);
        return std::get<0>(info.param) + "_" + std::to_string(static_cast<int>(size.x)) + "x" +
               std::to_string(static_cast<int>(size.y));
    });

}  // namespace
}  // namespace lg
