// Redrawing only what changed gives the picture a whole redraw gives. A scripted session (a list
// scrolled by a finger, a popup in and out, the theme switched, a level opened with its decorations
// falling, a word found, the canvas resized) runs through the platform's own loop; after every
// frame the picture as drawn is compared, pixel for pixel, with the same frame drawn whole.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "app/font_table.h"
#include "app/menu_popups.h"
#include "engine/platform/headless/headless_http.h"
#include "engine/platform/http.h"
#include "engine/platform/sdl/sdl_draw_list_renderer.h"
#include "engine/platform/sdl/sdl_font_metrics.h"
#include "engine/platform/sdl/sdl_image_loader.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/font_metrics.h"
#include "engine/ui/rect_transform_utility.h"
#include "play_scene/play_scene_fixture.h"
#include "play_scene/screen_tour.h"
#include "src/playfield/character_grid.h"
#include "src/ui/popup_manager.h"

namespace lg {
namespace {

class PartialRedrawTest : public test::PlaySceneFixture {
protected:
    void SetUp() override {
        MakeDataFolder("lumigrid_partial_");
        SdlPlatformConfig config;
        config.offscreen = true;
        config.audio = false;
        auto created = SdlPlatform::Create(config);
        ASSERT_TRUE(created.ok()) << created.error();
        platform = std::move(*created);
        ASSERT_TRUE(platform->renderer().keepsPicture()) << "the offscreen renderer keeps its picture";
        if (auto fonts = FontTable::Load(test::kPlayContent + "/game.json", test::kPlayContent); fonts.ok())
            for (const auto& [name, path] : *fonts) platform->renderer().fonts().SetFontPath(name, path);
        FontMetrics::Install(std::make_shared<SdlFontMetrics>(platform->renderer().fonts()));
        Canvas::SetScreenSize(platform->size());
        ui = std::make_unique<SdlDrawListRenderer>(platform->renderer());
        ui->SetContentDir(test::kPlayContent);
        platform->SetDrawer([this](SdlRenderer&) { DrawAndCompare(); });
        platform->SetChangeCheck([this] { return ui->Prepare(); });
        platform->SetFixedStep(test::kPlayFrame);
        Http::SetBackend(std::make_unique<HeadlessHttp>());
        Http::SetBaseUrl("http://127.0.0.1:9");
    }
    void TearDown() override {
        if (engine) platform->EndLoop(*engine);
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

    /// Steps frames through the loop. Each frame drawn is compared, in its render phase (before
    /// what it showed is destroyed at the frame's end), with the same frame drawn whole.
    void Frames(int n, const std::string& what) {
        for (int i = 0; i < n; ++i) {
            step = what + ", frame " + std::to_string(i);
            platform->LoopFrame(*engine);
            ++frames;
        }
    }

    void DrawAndCompare() {
        const bool partial = !ui->lastDamage().empty();
        ui->DrawAllCanvases();
        if (failed) return;  // one picture of a fault is enough
        SdlRenderer& r = platform->renderer();
        auto drawn = r.ReadPixels();
        ASSERT_TRUE(drawn.ok()) << drawn.error();
        r.SetDamage({});
        r.Clear(Color::Black());
        ui->DrawWhole();
        r.Flush();
        auto whole = r.ReadPixels();
        ASSERT_TRUE(whole.ok()) << whole.error();
        ++compared;
        partialFrames += partial;
        if (drawn->pixels == whole->pixels) return;
        int differ = 0, firstX = -1, firstY = -1;
        for (std::size_t p = 0; p < drawn->pixels.size(); p += 4)
            if (std::memcmp(&drawn->pixels[p], &whole->pixels[p], 4) != 0 && differ++ == 0) {
                firstX = static_cast<int>(p / 4) % drawn->width;
                firstY = static_cast<int>(p / 4) / drawn->width;
            }
        SdlImageLoader::SavePng(std::string(LUMIGRID_BINARY_DIR) + "/partial_redraw_drawn.png", *drawn);
        SdlImageLoader::SavePng(std::string(LUMIGRID_BINARY_DIR) + "/partial_redraw_whole.png", *whole);
        failed = true;
        ADD_FAILURE() << step << (partial ? " (drawn in part)" : " (drawn whole)") << ": " << differ
                      << " pixels differ from a whole redraw, the first at (" << firstX << ", " << firstY << ")";
    }

    Vec2 CellOnWindow(CharacterGrid& grid, Position cell) const {
        const RectTransform& r = grid.gridContainer()->rect();
        const Rect rect = r.rect();
        const Vec2 local = Vec2{rect.xMin(), rect.yMax()} + grid.CellCenter(cell);
        return EventSystem::ScreenToWindow(RectTransformUtility::LocalPointToScreenPoint(r, local));
    }

    std::unique_ptr<SdlPlatform> platform;
    std::unique_ptr<SdlDrawListRenderer> ui;
    std::string step;
    int frames = 0;
    int compared = 0;
    int partialFrames = 0;
    bool failed = false;
};

TEST_F(PartialRedrawTest, EveryFrameOfASessionEqualsAWholeRedraw) {
    StartScene(false, false);
    platform->BeginLoop(*engine);
    Frames(60, "start");
    test::ScreenTour tour(*engine);
    tour.step = [this](int n) { Frames(n, "messages closing"); };
    tour.CloseMessages();

    // A finger drags the category list up and lets it glide.
    EventSystem& events = EventSystem::Get();
    const Vec2 size = platform->size();
    events.PointerDown(0, {size.x / 2, size.y * 0.8f});
    Frames(1, "list touched");
    for (int i = 1; i <= 6; ++i) {
        events.PointerMove(0, {size.x / 2, size.y * (0.8f - 0.05f * static_cast<float>(i))});
        Frames(1, "list dragged");
    }
    events.PointerUp(0, {size.x / 2, size.y * 0.5f});
    Frames(40, "list gliding");

    PopupManager* popups = PopupManager::Instance();
    popups->Show(MenuPopups::kSettingsId);
    Frames(30, "settings opening");
    popups->CloseActivePopup();
    Frames(30, "settings closing");

    ASSERT_TRUE(test::ScreenTour::UseTheme("dark"));
    Frames(5, "dark theme");
    ASSERT_TRUE(test::ScreenTour::UseTheme("light"));
    Frames(5, "light theme");

    gm->StartLevel(gm->CategoryInfos().front(), 0);
    Frames(150, "level opening, decorations falling");
    CharacterGrid* grid = engine->FindObjectOfType<CharacterGrid>(true);
    const std::shared_ptr<Board> board = gm->ActiveBoard();
    ASSERT_TRUE(grid && board && !board->wordPlacements.empty());
    const Board::WordPlacement& w = board->wordPlacements[0];
    const int last = static_cast<int>(Board::LettersOf(w.word).size()) - 1;
    const Position end(w.startingPosition.row + w.verticalDirection * last,
                       w.startingPosition.col + w.horizontalDirection * last);
    events.PointerDown(0, CellOnWindow(*grid, w.startingPosition));
    Frames(2, "word touched");
    events.PointerMove(0, CellOnWindow(*grid, end));
    Frames(2, "word dragged");
    events.PointerUp(0, CellOnWindow(*grid, end));
    Frames(60, "word found");

    // The canvas lays out for another size (as after a window resize) and back.
    Canvas::SetScreenSize({size.x, size.y * 0.8f});
    Frames(3, "canvas shrunk");
    Canvas::SetScreenSize(size);
    Frames(3, "canvas restored");

    // Both ways were taken: frames drawn in part (a leaf falling, a word's mark) and whole (the theme).
    EXPECT_GT(partialFrames, 0);
    EXPECT_GT(compared - partialFrames, 0);
}

}  // namespace
}  // namespace lg
