// A screen left alone is drawn and presented no more once it has settled, and the engine then has
// nothing due; the same holds for screens with decorations (a level, its list) when motion is reduced. The frames
// go through the platform's own loop (fixed step, offscreen) and are counted at its present hook.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/font_table.h"
#include "engine/platform/headless/headless_http.h"
#include "engine/platform/http.h"
#include "engine/platform/preferences.h"
#include "engine/platform/sdl/sdl_draw_list_renderer.h"
#include "engine/platform/sdl/sdl_font_metrics.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font_metrics.h"
#include "src/online/vesk_rank_mgr.h"
#include "play_scene/play_scene_fixture.h"
#include "src/screens/main_screen.h"
#include "src/ui/screen_manager.h"
#include "src/screens/settings_popup.h"

namespace lg {
namespace {

struct StillCase {
    std::string name;
    bool reduceMotion = false;
    std::function<void(Engine&, GameManager&)> open;
};

class StillScreenTest : public test::PlaySceneFixture, public ::testing::WithParamInterface<StillCase> {
protected:
    void SetUp() override {
        MakeDataFolder("lumigrid_still_");
        SdlPlatformConfig config;
        config.offscreen = true;
        config.audio = false;
        auto created = SdlPlatform::Create(config);
        ASSERT_TRUE(created.ok()) << created.error();
        platform = std::move(*created);
        if (auto fonts = FontTable::Load(test::kPlayContent + "/game.json", test::kPlayContent); fonts.ok())
            for (const auto& [name, path] : *fonts) platform->renderer().fonts().SetFontPath(name, path);
        FontMetrics::Install(std::make_shared<SdlFontMetrics>(platform->renderer().fonts()));
        Canvas::SetScreenSize(platform->size());
        ui = std::make_unique<SdlDrawListRenderer>(platform->renderer());
        ui->SetContentDir(test::kPlayContent);
        platform->SetDrawer([this](SdlRenderer&) { ui->DrawAllCanvases(); });
        platform->SetChangeCheck([this] { return ui->Prepare(); });
        platform->SetFixedStep(test::kPlayFrame);
        Http::SetBackend(std::make_unique<HeadlessHttp>());
        Http::SetBaseUrl("http://127.0.0.1:9");
    }
    void TearDown() override {
        if (looping) platform->EndLoop(*engine);
        Quit();
        platform->SetDrawer(nullptr);
        platform->SetChangeCheck(nullptr);
        ui.reset();
        FontMetrics::Install(nullptr);
        platform.reset();
        Http::ResetBackend();
        Http::SetBaseUrl("");
        RemoveDataFolder();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) platform->LoopFrame(*engine);
    }

    std::unique_ptr<SdlPlatform> platform;
    std::unique_ptr<SdlDrawListRenderer> ui;
    bool looping = false;
};

TEST_P(StillScreenTest, PresentsNothingOnceSettledAndHasNothingDue) {
    if (GetParam().reduceMotion) Preferences::SetInt(SettingsPopup::kReduceMotionKey, 1);
    // A board's running time changes every second (its own test is below); hidden, a level is still.
    Preferences::SetInt(SettingsPopup::kShowTimerKey, 0);
    StartScene(false, false);
    platform->BeginLoop(*engine);
    looping = true;
    Frames(90);
    GetParam().open(*engine, *gm);
    Frames(300);  // what opening starts ends (a board's letters and its word panel fade in over 3 s)
    const auto shown = platform->presents();
    Frames(240);
    EXPECT_EQ(platform->presents() - shown, 0) << "frames presented on a still screen";
    EXPECT_GT(engine->SecondsUntilNextFrame(), 1.0) << "the engine would wake within a second";
    // A tap on nothing wakes it for a frame, which looks the same and is not presented.
    engine->RequestFrame();
    EXPECT_EQ(engine->SecondsUntilNextFrame(), 0);
    Frames(1);
    EXPECT_EQ(platform->presents() - shown, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, StillScreenTest,
    ::testing::Values(StillCase{"Home", false, [](Engine&, GameManager&) {}},
                      // The level list carries its category's decorations, as a level does.
                      StillCase{"LevelListWithReducedMotion", true,
                                [](Engine& e, GameManager& gm) {
                                    e.FindObjectOfType<MainScreen>(true)->OnCategoryListItemClicked(
                                        gm.CategoryInfos().front());
                                }},
                      StillCase{"Leaderboard", false,
                                [](Engine&, GameManager&) { ScreenManager::Instance()->Show(VeskRankMgr::kScreenId); }},
                      StillCase{"LevelWithReducedMotion", true,
                                [](Engine&, GameManager& gm) { gm.StartLevel(gm.CategoryInfos().front(), 0); }}),
    [](const ::testing::TestParamInfo<StillCase>& info) { return info.param.name; });

// The time on a board changes once a second: shown, a level wakes and presents once a second and
// no more often.
TEST_F(StillScreenTest, ALevelWithItsTimeShownPresentsOnceASecond) {
    Preferences::SetInt(SettingsPopup::kReduceMotionKey, 1);
    Preferences::SetInt(SettingsPopup::kShowTimerKey, 1);
    StartScene(false, false);
    platform->BeginLoop(*engine);
    looping = true;
    Frames(90);
    gm->StartLevel(gm->CategoryInfos().front(), 0);
    Frames(300);
    const auto shown = platform->presents();
    Frames(240);  // four seconds
    const auto presented = platform->presents() - shown;
    EXPECT_GE(presented, 3);
    EXPECT_LE(presented, 5);
    EXPECT_LE(engine->SecondsUntilNextFrame(), 1.0) << "the engine wakes for the next second";
    EXPECT_GT(engine->SecondsUntilNextFrame(), 0.0) << "and not before";
}

// The other side: decorations that move are drawn and shown every frame.
TEST_F(StillScreenTest, ALevelWithDecorationsKeepsPresenting) {
    StartScene(false, false);
    platform->BeginLoop(*engine);
    looping = true;
    Frames(90);
    gm->StartLevel(gm->CategoryInfos().front(), 0);
    Frames(120);
    const auto shown = platform->presents();
    Frames(60);
    EXPECT_GT(platform->presents() - shown, 50);
    EXPECT_EQ(engine->SecondsUntilNextFrame(), 0);
}

}  // namespace
}  // namespace lg
