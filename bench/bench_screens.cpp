// The real menus of the game scene per frame (the rows and tiles the player sees, with their icons,
// progress bars, shadows and the top bar over them): one scroll frame of the home screen's 38
// categories and of the 79 levels of Birds, and one frame of a screen transition (home sliding out
// while the level list slides in). A frame is the engine step (routines, animations, scroll view,
// row binding and unbinding, layout) and the draw list the renderer would consume. Goal: under
// 0.3 ms a frame on one core.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/play_scene.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/preferences.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "src/game/game_manager.h"
#include "src/screens/level_list_screen.h"
#include "src/screens/main_screen.h"
#include "src/ui/screen_manager.h"

namespace lg {
namespace {

constexpr float kDt = 1.0f / 60;

/// The game scene as the program builds it, offline, on a 1080 x 1920 canvas.
struct GameWorld {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("lumigrid_bench_screens_" + std::to_string(::getpid()));
    std::unique_ptr<Engine> engine;
    GameManager* gm = nullptr;
    ScreenManager* screens = nullptr;
    MainScreen* home = nullptr;
    LevelListScreen* levels = nullptr;

    GameWorld() {
        std::filesystem::create_directories(dir);
        Application::SetPersistentDataPath(dir.string());
        Preferences::Reload();
        Log::SetStderrEnabled(false);
        Canvas::SetScreenSize({1080, 1920});
        engine = std::make_unique<Engine>();
        engine->scenes().Register(PlayScene::kName, [](Scene& s) { PlayScene::Build(s, LUMIGRID_CONTENT_DIR, false); });
        engine->scenes().LoadScene(PlayScene::kName);
        Step(30);
        gm = GameManager::Instance();
        screens = ScreenManager::Instance();
        home = engine->FindObjectOfType<MainScreen>(true);
        levels = engine->FindObjectOfType<LevelListScreen>(true);
    }
    ~GameWorld() {
        engine->DestroyAll();
        engine.reset();
        std::filesystem::remove_all(dir);
        Log::SetStderrEnabled(true);
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) engine->Step(kDt);
    }
    /// Shows the levels of a category, as its row's tap does, and lets the slide end.
    void OpenLevels(const std::string& saveId) {
        for (const CategoryInfo& c : gm->CategoryInfos())
            if (c.saveId == saveId) gm->SetActiveCategory(c);
        screens->Show("levels");
        Step(60);
    }
};

// Scrolls back and forth between the list's ends by `step` units a frame.
void RunScroll(benchmark::State& state, GameWorld& w, ScrollRect& scroll, float step) {
    RectTransform& content = *scroll.content();
    const float maxOffset = content.rect().height - scroll.viewRect().rect().height;
    DrawList list;
    BuildDrawListAll(list);
    float offset = 0, dir = 1;
    for (auto _ : state) {
        offset += dir * step;
        if (offset >= maxOffset) { offset = maxOffset; dir = -1; }
        if (offset <= 0) { offset = 0; dir = 1; }
        content.SetAnchoredPosition({0, offset});
        w.engine->Step(kDt);
        BuildDrawListAll(list);
        benchmark::DoNotOptimize(list.commands.data());
    }
    state.counters["draw_commands"] = static_cast<double>(list.commands.size());
    state.counters["list_height"] = content.rect().height;
}

void BM_HomeCategoryListScrollFrame(benchmark::State& state) {
    GameWorld w;
    RunScroll(state, w, *w.home->categoryListScrollRect, static_cast<float>(state.range(0)));
    state.counters["rows_bound"] = w.home->categoryListHandler->boundRowCount();
}
// A steady fling, and one row (184 + 26 units) a frame: a row leaves and one comes every frame.
BENCHMARK(BM_HomeCategoryListScrollFrame)->Arg(45)->Arg(210)->Unit(benchmark::kMicrosecond);

void BM_BirdsLevelListScrollFrame(benchmark::State& state) {
    GameWorld w;
    w.OpenLevels("birds");
    RunScroll(state, w, *w.levels->levelListScrollRect, static_cast<float>(state.range(0)));
    state.counters["tiles"] = w.levels->levelListHandler->placeholderCount();
    state.counters["tiles_bound"] = w.levels->levelListHandler->boundRowCount();
}
// A steady fling, and one line of three tiles (300 + 34 units) a frame.
BENCHMARK(BM_BirdsLevelListScrollFrame)->Arg(45)->Arg(334)->Unit(benchmark::kMicrosecond);

// One frame while home slides out and the level list slides in: both screens drawn and moving.
void BM_ScreenTransitionFrame(benchmark::State& state) {
    GameWorld w;
    w.OpenLevels("birds");
    w.screens->Back();
    w.Step(60);
    DrawList list;
    int frame = 0;
    for (auto _ : state) {
        // Restart the slide every 10 frames (its length is 0.35 s), so every measured frame moves.
        if (frame++ % 10 == 0) {
            state.PauseTiming();
            if (w.screens->CurrentScreenId() == "main") w.screens->Show("levels");
            else w.screens->Back();
            state.ResumeTiming();
        }
        w.engine->Step(kDt);
        BuildDrawListAll(list);
        benchmark::DoNotOptimize(list.commands.data());
    }
    state.counters["draw_commands"] = static_cast<double>(list.commands.size());
}
BENCHMARK(BM_ScreenTransitionFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lg

BENCHMARK_MAIN();
