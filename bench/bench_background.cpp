// The busiest living background: the game screen of a 14 x 14 board with the connection
// decoration behind it (dots crossing the screen, every close pair joined by a line), as the game
// scene builds it on a 1080 x 1920 canvas. One frame is the engine step (spawner, dots, their
// animations, the lines, the rest of the game screen, layout) and the draw list the renderer would
// consume. Goal: under 0.3 ms a frame on one core, and no allocation in steady frames.
//
// The spawner's rate is set so that about 40 dots are on their way at any time; the figures printed
// are the dots and lines alive on average, the draw commands, and the heap allocations: in steady
// frames (every frame in which neither pool nor the draw list had to grow, spawns included: a dot or
// line reused from its pool allocates nothing) and, apart, in the rare frames where one of them
// reached a new high-water mark.
//
//   build/bench/bench_background [--benchmark_min_time=2]
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/allocation_counter.h"
#include "app/play_scene.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/utf8.h"
#include "engine/platform/application.h"
#include "engine/platform/preferences.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_list.h"
#include "src/board/board.h"
#include "src/game/game_manager.h"
#include "src/support/object_pool.h"
#include "src/support/pool_object.h"
#include "src/theme/connection_spawner.h"

namespace lg {
namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kSide = 14;

/// A 14 x 14 board of random letters with two five-letter words in every row.
std::shared_ptr<Board> MakeBoard() {
    Rng rng(7);
    auto b = std::make_shared<Board>();
    b->rows = kSide;
    b->cols = kSide;
    b->boardCharacters.assign(kSide, std::vector<Board::Letter>(kSide));
    for (auto& row : b->boardCharacters)
        for (Board::Letter& c : row) c = static_cast<Board::Letter>(U'A' + rng.Next(26));
    for (int r = 0; r < kSide; ++r)
        for (int c0 : {0, 7}) {
            Board::WordPlacement p;
            p.word = utf8::Encode(std::u32string_view(b->boardCharacters[r].data() + c0, 5));
            p.startingPosition = Position(r, c0);
            p.horizontalDirection = 1;
            if (std::find(b->words.begin(), b->words.end(), p.word) != b->words.end()) continue;
            b->words.push_back(p.word);
            b->wordPlacements.push_back(p);
        }
    return b;
}

struct BackgroundWorld {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("lumigrid_bench_background_" + std::to_string(::getpid()));
    std::unique_ptr<Engine> engine;
    ConnectionSpawner* spawner = nullptr;

    explicit BackgroundWorld(float spawnRate) {
        std::filesystem::create_directories(dir);
        Application::SetPersistentDataPath(dir.string());
        Preferences::Reload();
        Log::SetStderrEnabled(false);
        Canvas::SetScreenSize({1080, 1920});
        Random::InitState(5);
        engine = std::make_unique<Engine>();
        engine->scenes().Register(PlayScene::kName, [](Scene& s) { PlayScene::Build(s, LUMIGRID_CONTENT_DIR, false); });
        engine->scenes().LoadScene(PlayScene::kName);
        Step(30);
        GameManager* gm = GameManager::Instance();
        for (const CategoryInfo& c : gm->CategoryInfos())
            if (c.saveId == "math") gm->StartLevel(c, 0);
        Step(60);
        gm->SetupGame(MakeBoard());
        for (ConnectionSpawner* s : engine->FindObjectsOfType<ConnectionSpawner>(false)) spawner = s;
        if (!spawner) return;
        spawner->spawnRate = spawnRate;
        // Long enough for the pools to come near their high-water marks and the board's wave to end.
        Step(60 * 300);
    }
    ~BackgroundWorld() {
        engine->DestroyAll();
        engine.reset();
        std::filesystem::remove_all(dir);
        Log::SetStderrEnabled(true);
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) engine->Step(kDt);
    }
    int LiveDots() const {
        int n = 0;
        for (const Ref<PoolObject>& p : spawner->spawnObjectPool()->poolObjects()) n += p && !p->isInPool ? 1 : 0;
        return n;
    }
};

void BM_ConnectionBackgroundFrame(benchmark::State& state) {
    // About 40 dots on their way: a trip of the 1080 x 1920 area takes some 23 s at the content's speed.
    BackgroundWorld w(static_cast<float>(state.range(0)) / 1000.0f);
    if (!w.spawner) {
        state.SkipWithError("no connection spawner on the game screen");
        return;
    }
    DrawList list;
    BuildDrawListAll(list);
    long long dots = 0, lines = 0, frames = 0, growthFrames = 0, steadyAllocations = 0, growthAllocations = 0;
    for (auto _ : state) {
        const std::size_t dotCopies = w.spawner->spawnObjectPool()->poolObjects().size();
        const std::size_t lineCopies = w.spawner->uiLinePool()->poolObjects().size();
        const std::size_t commandRoom = list.commands.capacity();
        const long long before = bench::Allocations();
        w.engine->Step(kDt);
        BuildDrawListAll(list);
        benchmark::DoNotOptimize(list.commands.data());
        const long long made = bench::Allocations() - before;
        state.PauseTiming();
        if (w.spawner->spawnObjectPool()->poolObjects().size() != dotCopies ||
            w.spawner->uiLinePool()->poolObjects().size() != lineCopies || list.commands.capacity() != commandRoom) {
            ++growthFrames;
            growthAllocations += made;
        } else {
            steadyAllocations += made;
        }
        dots += w.LiveDots();
        lines += w.spawner->activeLineCount();
        ++frames;
        state.ResumeTiming();
    }
    state.counters["dots_live"] = frames ? static_cast<double>(dots) / frames : 0;
    state.counters["lines_live"] = frames ? static_cast<double>(lines) / frames : 0;
    state.counters["dot_copies"] = static_cast<double>(w.spawner->spawnObjectPool()->poolObjects().size());
    state.counters["line_copies"] = static_cast<double>(w.spawner->uiLinePool()->poolObjects().size());
    state.counters["draw_commands"] = static_cast<double>(list.commands.size());
    state.counters["steady_frames"] = static_cast<double>(frames - growthFrames);
    state.counters["steady_allocs"] = static_cast<double>(steadyAllocations);
    state.counters["growth_frames"] = static_cast<double>(growthFrames);
    state.counters["growth_allocs"] = static_cast<double>(growthAllocations);
}
BENCHMARK(BM_ConnectionBackgroundFrame)->Arg(560)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lg

BENCHMARK_MAIN();
