// The game scene drawn by SDL's software renderer as the program draws it (a frame is the engine
// step, the draw list, the redraw of what changed and the present), with the floor beside it in
// the same run: what the bare renderer and a bare event loop cost on this machine.
//
//   Frame times (p95 and the longest frame, ms) at 540x960 and 1080x2340:
//     the home screen scrolled by a finger, a level with its decorations and a drag in progress,
//     the level completed popup opening, the home screen giving way to the level list.
//     Goals: p95 <= 8 ms at 540x960 and <= 16 ms at 1080x2340; no frame over 50 ms.
//     Floor: one opaque full-screen copy, one blended tinted full-screen copy.
//   CPU of a screen left alone (home, level list, leaderboard; a level with its decorations) in
//   the real-time loop, and presents after its first second: goals <= 1 % and 0 presents; a level
//   with decorations <= 25 % at 540x960. Floor: an event loop that only waits.
//   LUMIGRID_BENCH_IDLE_SECONDS sets how long each still screen is watched (default 30).
//
// Pin it to one core as the goals are stated: taskset -c 2 build/bench/bench_render_screens
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/font_table.h"
#include "app/play_scene.h"
#include "app/vesk_popup_scene.h"
#include "app/menu_settings.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/platform/application.h"
#include "engine/platform/headless/headless_http.h"
#include "engine/platform/http.h"
#include "engine/platform/preferences.h"
#include "engine/platform/sdl/sdl_draw_list_renderer.h"
#include "engine/platform/sdl/sdl_font_metrics.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/font_metrics.h"
#include "engine/ui/rect_transform_utility.h"
#include "src/board/board.h"
#include "src/game/game_manager.h"
#include "src/game/level_completed_popup.h"
#include "src/online/vesk_popup_mgr.h"
#include "src/online/vesk_rank_mgr.h"
#include "src/playfield/character_grid.h"
#include "src/screens/main_screen.h"
#include "src/ui/popup_manager.h"
#include "src/ui/screen_manager.h"
#include "src/screens/settings_popup.h"

namespace lg {
namespace {

constexpr float kDt = 1.0f / 60;
using Clock = std::chrono::steady_clock;

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

int IdleSeconds() {
    const char* v = std::getenv("LUMIGRID_BENCH_IDLE_SECONDS");
    const int s = v ? std::atoi(v) : 30;
    return s > 1 ? s : 30;
}

// Frames of the frame benchmarks are drawn in part (range 1 = 0) or whole each time (range 1 = 1,
// the way every frame was drawn before).
bool Whole(const benchmark::State& state) { return state.range(1) != 0; }

SdlPlatformConfig Config(int width, bool window) {
    SdlPlatformConfig c;
    c.offscreen = !window;
    c.audio = false;
    c.width = width;
    c.height = width == 540 ? 960 : 2340;
    return c;
}

bool UseWindow() { return SdlPlatform::DisplayAvailable(); }

// Watches the real-time loop: lets the screen settle, notes the time and the CPU used, waits,
// notes them again and ends the loop (by the game clock, so the loop sleeps until then).
class Watch : public Component {
public:
    double cpu0 = 0, cpu1 = 0, wall0 = 0, wall1 = 0;
    static double Now() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }
    static Routine Run(Watch* w, float settle, float seconds) {
        co_await WaitSeconds(settle);
        w->cpu0 = CpuSeconds();
        w->wall0 = Now();
        co_await WaitSeconds(seconds);
        w->cpu1 = CpuSeconds();
        w->wall1 = Now();
        Engine::Current().RequestQuit();
    }
};

/// The game scene on the platform, drawn as the program draws it, offline.
struct World {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("lumigrid_bench_render_screens_" + std::to_string(::getpid()));
    std::unique_ptr<SdlPlatform> platform;
    std::unique_ptr<SdlDrawListRenderer> ui;
    std::unique_ptr<Engine> engine;
    GameManager* gm = nullptr;
    std::vector<double> presentTimes;  // seconds on the steady clock
    bool looping = false;

    explicit World(const SdlPlatformConfig& config, bool reduceMotion = false, bool loop = true) {
        std::filesystem::create_directories(dir);
        Application::SetPersistentDataPath(dir.string());
        Preferences::Reload();
        if (reduceMotion) Preferences::SetInt(SettingsPopup::kReduceMotionKey, 1);
        Log::SetStderrEnabled(false);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        auto created = SdlPlatform::Create(config);
        if (!created.ok()) return;
        platform = std::move(*created);
        if (auto fonts = FontTable::Load(std::string(LUMIGRID_CONTENT_DIR) + "/game.json", LUMIGRID_CONTENT_DIR); fonts.ok())
            for (const auto& [name, path] : *fonts) platform->renderer().fonts().SetFontPath(name, path);
        FontMetrics::Install(std::make_shared<SdlFontMetrics>(platform->renderer().fonts()));
        Canvas::SetScreenSize(platform->size());
        ui = std::make_unique<SdlDrawListRenderer>(platform->renderer());
        ui->SetContentDir(LUMIGRID_CONTENT_DIR);
        platform->SetDrawer([this](SdlRenderer&) { ui->DrawAllCanvases(); });
        platform->SetChangeCheck([this] { return ui->Prepare(); });
        platform->SetPresentHook([this] {
            presentTimes.push_back(std::chrono::duration<double>(Clock::now().time_since_epoch()).count());
        });
        Http::SetBackend(std::make_unique<HeadlessHttp>());
        engine = std::make_unique<Engine>();
        engine->scenes().Register(PlayScene::kName, [](Scene& s) { PlayScene::Build(s, LUMIGRID_CONTENT_DIR, false); });
        VeskPopupScene::Register(engine->scenes(), MenuSettings::Load(LUMIGRID_CONTENT_DIR));
        engine->scenes().LoadScene(PlayScene::kName);
        looping = loop;
        if (loop) {
            platform->SetFixedStep(kDt);
            platform->BeginLoop(*engine);
        }
        Frames(90);
        while (engine->scenes().Unload(VeskPopupMgr::kSceneName)) {
        }
        gm = GameManager::Instance();
        Frames(30);
    }
    ~World() {
        if (engine) {
            if (looping) platform->EndLoop(*engine);
            engine->DestroyAll();
            engine.reset();
        }
        if (platform) {
            platform->SetDrawer(nullptr);
            platform->SetChangeCheck(nullptr);
        }
        ui.reset();
        FontMetrics::Install(nullptr);
        platform.reset();
        Http::ResetBackend();
        std::filesystem::remove_all(dir);
        Log::SetStderrEnabled(true);
    }
    bool ok() const { return engine != nullptr; }
    /// Steps frames through the platform's loop; returns each frame's wall time in ms.
    std::vector<double> Frames(int n, const std::function<void(int)>& before = nullptr) {
        std::vector<double> ms;
        for (int i = 0; i < n; ++i) {
            if (before) before(i);
            const auto t0 = Clock::now();
            if (looping) platform->LoopFrame(*engine);
            else engine->Step(kDt);
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
        return ms;
    }
    Vec2 CellOnWindow(Position cell) const {
        CharacterGrid* grid = engine->FindObjectOfType<CharacterGrid>(true);
        const RectTransform& r = grid->gridContainer()->rect();
        const Rect rect = r.rect();
        const Vec2 local = Vec2{rect.xMin(), rect.yMax()} + grid->CellCenter(cell);
        return EventSystem::ScreenToWindow(RectTransformUtility::LocalPointToScreenPoint(r, local));
    }
};

void Report(benchmark::State& state, std::vector<double> ms, const std::string& label) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms) sum += v;
    state.counters["mean_ms"] = sum / static_cast<double>(ms.size());
    state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    state.counters["max_ms"] = ms.back();
    state.counters["frames"] = static_cast<double>(ms.size());
    const double goal = state.range(0) == 540 ? 8 : 16;
    state.SetLabel(label + (Whole(state) ? ", each frame drawn whole" : "") + " (goal p95 <= " + std::to_string(static_cast<int>(goal)) + " ms, max <= 50 ms)");
}

void BM_HomeScrolledByAFinger(benchmark::State& state) {
    World w(Config(static_cast<int>(state.range(0)), false));
    if (w.ok()) w.ui->SetPartialRedraw(!Whole(state));
    if (!w.ok()) return state.SkipWithError("no platform");
    const Vec2 size = w.platform->size();
    std::vector<double> all;
    for (auto _ : state) {
        EventSystem& events = EventSystem::Get();
        events.PointerDown(0, {size.x / 2, size.y * 0.8f});
        auto ms = w.Frames(120, [&](int i) {
            const float t = static_cast<float>(i % 60) / 60.0f;  // up half the screen and back, once a second
            const float y = size.y * (0.8f - 0.5f * (t < 0.5f ? t * 2 : 2 - t * 2));
            events.PointerMove(0, {size.x / 2, y});
        });
        events.PointerUp(0, {size.x / 2, size.y * 0.8f});
        w.Frames(90);
        all.insert(all.end(), ms.begin(), ms.end());
    }
    Report(state, all, "home scrolled by a finger");
}

void BM_LevelWithDecorationsAndADrag(benchmark::State& state) {
    World w(Config(static_cast<int>(state.range(0)), false));
    if (w.ok()) w.ui->SetPartialRedraw(!Whole(state));
    if (!w.ok()) return state.SkipWithError("no platform");
    w.gm->StartLevel(w.gm->CategoryInfos().front(), 0);
    w.Frames(240);  // the board is in and its decorations fall
    const std::shared_ptr<Board> board = w.gm->ActiveBoard();
    std::vector<double> all;
    for (auto _ : state) {
        EventSystem& events = EventSystem::Get();
        events.PointerDown(0, w.CellOnWindow({0, 0}));
        auto ms = w.Frames(120, [&](int i) {
            const int k = i / 10 % 4;  // across the top row and back, a cell every sixth of a second
            events.PointerMove(0, w.CellOnWindow({0, k < 2 ? k + 1 : 4 - k}));
        });
        events.PointerUp(0, w.CellOnWindow({0, 0}));
        w.Frames(10);
        all.insert(all.end(), ms.begin(), ms.end());
    }
    Report(state, all, "level, decorations falling, a drag in progress");
}

void BM_LevelCompletedPopupOpening(benchmark::State& state) {
    World w(Config(static_cast<int>(state.range(0)), false));
    if (w.ok()) w.ui->SetPartialRedraw(!Whole(state));
    if (!w.ok()) return state.SkipWithError("no platform");
    std::vector<double> all;
    int level = 0;
    for (auto _ : state) {
        w.gm->StartLevel(w.gm->CategoryInfos().front(), level++ % 5);
        w.Frames(200);
        const std::shared_ptr<Board> board = w.gm->ActiveBoard();
        if (!board) return state.SkipWithError("no board");
        auto ms = w.Frames(90, [&](int i) {
            if (i == 0)
                for (const std::string& word : board->words) w.gm->OnWordSelected(utf8::Encode(Board::LettersOf(word)));
        });
        all.insert(all.end(), ms.begin(), ms.end());
        PopupManager::Instance()->CloseActivePopup();
        w.Frames(30);
    }
    Report(state, all, "level completed popup opening");
}

void BM_HomeGivesWayToTheLevelList(benchmark::State& state) {
    World w(Config(static_cast<int>(state.range(0)), false));
    if (w.ok()) w.ui->SetPartialRedraw(!Whole(state));
    if (!w.ok()) return state.SkipWithError("no platform");
    std::vector<double> all;
    for (auto _ : state) {
        auto ms = w.Frames(60, [&](int i) {
            if (i == 0) w.engine->FindObjectOfType<MainScreen>(true)->OnCategoryListItemClicked(w.gm->CategoryInfos().front());
        });
        all.insert(all.end(), ms.begin(), ms.end());
        ScreenManager::Instance()->Show("main");
        w.Frames(60);
    }
    Report(state, all, "home giving way to the level list");
}

// Floor: the bare renderer copying one full-screen picture, opaque or blended and tinted.
void BM_FloorFullScreenCopy(benchmark::State& state) {
    const bool blended = state.range(1) != 0;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    auto created = SdlPlatform::Create(Config(static_cast<int>(state.range(0)), false));
    if (!created.ok()) return state.SkipWithError(created.error().c_str());
    SdlPlatform& p = **created;
    SDL_Renderer* r = p.renderer().sdl();
    const Vec2 size = p.size();
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, w, h);
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h, 0xC0A08060u);
    SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
    SDL_SetTextureBlendMode(t, blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    if (blended) SDL_SetTextureColorMod(t, 200, 180, 160);
    for (auto _ : state) {
        SDL_RenderCopy(r, t, nullptr, nullptr);
        SDL_RenderFlush(r);
    }
    SDL_DestroyTexture(t);
    state.SetLabel(std::string("floor: one ") + (blended ? "blended tinted" : "opaque") + " full-screen copy");
}

// A still screen (or a level with its decorations) in the real-time loop: CPU and presents.
void StillScreen(benchmark::State& state, const std::function<void(World&)>& open, bool reduceMotion, double goalPercent,
                 const std::string& label) {
    const int seconds = IdleSeconds();
    for (auto _ : state) {
        World w(Config(static_cast<int>(state.range(0)), UseWindow()), reduceMotion, false);
        if (!w.ok()) return state.SkipWithError("no platform");
        open(w);
        auto& watch = w.engine->CreateObject("bench_watch").AddComponent<Watch>();
        // Five seconds for what opening starts to end (a board's panel fades in for three).
        constexpr float kSettle = 5;
        watch.StartRoutine(Watch::Run(&watch, kSettle, static_cast<float>(seconds)));
        w.platform->Run(*w.engine, 0, 0);
        const double wall = watch.wall1 - watch.wall0;
        int late = 0;
        for (double t : w.presentTimes) late += t > watch.wall0 && t <= watch.wall1;
        state.counters["cpu_percent"] = wall > 0 ? 100 * (watch.cpu1 - watch.cpu0) / wall : -1;
        state.counters["presents_watched"] = late;
        state.counters["seconds"] = wall;
        state.SetLabel(label + (UseWindow() ? " in a window" : " offscreen") + " (goal <= " +
                       std::to_string(static_cast<int>(goalPercent)) + " % of a core" +
                       (goalPercent <= 1 ? ", 0 presents once settled)" : ")"));
    }
}

void BM_StillHome(benchmark::State& state) { StillScreen(state, [](World&) {}, false, 1, "home left alone"); }
void BM_StillLevelList(benchmark::State& state) {
    StillScreen(
        state,
        [](World& w) { w.engine->FindObjectOfType<MainScreen>(true)->OnCategoryListItemClicked(w.gm->CategoryInfos().front()); },
        true, 1, "level list left alone, motion reduced");
}
void BM_StillLeaderboard(benchmark::State& state) {
    StillScreen(state, [](World&) { ScreenManager::Instance()->Show(VeskRankMgr::kScreenId); }, false, 1,
                "leaderboard left alone");
}
void BM_StillLevelReducedMotion(benchmark::State& state) {
    StillScreen(state, [](World& w) { w.gm->StartLevel(w.gm->CategoryInfos().front(), 0); }, true, 1,
                "level left alone, motion reduced");
}
void BM_LevelWithDecorationsLeftAlone(benchmark::State& state) {
    StillScreen(state, [](World& w) { w.gm->StartLevel(w.gm->CategoryInfos().front(), 0); }, false, 25,
                "level left alone, decorations falling");
}

// Floor: a program that only waits for events, the same length of time.
void BM_FloorEventLoop(benchmark::State& state) {
    const int seconds = IdleSeconds();
    for (auto _ : state) {
        auto created = SdlPlatform::Create(Config(static_cast<int>(state.range(0)), UseWindow()));
        if (!created.ok()) return state.SkipWithError(created.error().c_str());
        const double cpu0 = CpuSeconds();
        const auto t0 = Clock::now();
        while (std::chrono::duration<double>(Clock::now() - t0).count() < seconds) {
            SDL_WaitEventTimeout(nullptr, 250);
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
            }
        }
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        state.counters["cpu_percent"] = 100 * (CpuSeconds() - cpu0) / wall;
        state.counters["seconds"] = wall;
        state.SetLabel(std::string("floor: an event loop that only waits") + (UseWindow() ? " in a window" : " offscreen"));
    }
}

BENCHMARK(BM_FloorFullScreenCopy)->Args({540, 0})->Args({540, 1})->Args({1080, 0})->Args({1080, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HomeScrolledByAFinger)->Args({540, 0})->Args({540, 1})->Args({1080, 0})->Args({1080, 1})->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelWithDecorationsAndADrag)->Args({540, 0})->Args({540, 1})->Args({1080, 0})->Args({1080, 1})->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelCompletedPopupOpening)->Args({540, 0})->Args({540, 1})->Args({1080, 0})->Args({1080, 1})->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HomeGivesWayToTheLevelList)->Args({540, 0})->Args({540, 1})->Args({1080, 0})->Args({1080, 1})->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorEventLoop)->Arg(540)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StillHome)->Arg(540)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StillLevelList)->Arg(540)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StillLeaderboard)->Arg(540)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StillLevelReducedMotion)->Arg(540)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelWithDecorationsLeftAlone)->Arg(540)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lg

BENCHMARK_MAIN();
