// Each of the other decoration kinds (leaves, rain, slow drops, clouds, circles, phase circles)
// alone on a 1080 x 1920 canvas with the content's settings: one frame is the engine step and the
// draw list. Printed: the decorations alive on average, the copies made, and the heap allocations
// per frame once the pools have stopped growing (the copies' animations are replayed, never made
// again; what is left is the finish callbacks set per life and the delayed starts of trail fades
// and colour phases).
//
//   build/bench/bench_background_kinds [--benchmark_min_time=1]
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/allocation_counter.h"
#include "app/ambient_setup.h"
#include "app/json_fields.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_list.h"
#include "src/support/object_pool.h"
#include "src/support/pool_object.h"
#include "src/theme/object_spawner.h"

namespace lg {
namespace {

constexpr float kDt = 1.0f / 60;
const char* const kKinds[] = {"leaves", "rain", "raindrops", "clouds", "circles", "phase"};

void BM_DecorationKindFrame(benchmark::State& state) {
    const std::string kind = kKinds[state.range(0)];
    state.SetLabel(kind);
    Log::SetStderrEnabled(false);
    Random::InitState(3);
    Canvas::SetScreenSize(Canvas::kDefaultReferenceResolution);
    Result<JsonNode> json = json_fields::ReadGameJson(LUMIGRID_CONTENT_DIR);
    const ambient_setup::DecorationKind* k = ambient_setup::FindKind(kind);
    if (!json.ok() || !k) {
        state.SkipWithError("no content or no such kind");
        return;
    }
    auto engine = std::make_unique<Engine>();
    GameObject& canvas = engine->CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& area = canvas.CreateChild("ambient_" + kind);
    RectTransform& r = area.rect();
    r.SetAnchors({0, 0}, {1, 1});
    r.SetOffsetMin({0, 0});
    r.SetOffsetMax({0, 0});
    k->build(area, (*json)["ambient"]["kinds"][kind.c_str()], std::make_shared<ambient_setup::DecorationLook>());
    ObjectSpawner* spawner = area.GetComponent<ObjectSpawner>();
    for (int i = 0; i < 60 * 120; ++i) engine->Step(kDt);  // two minutes: the pools near their high-water marks

    DrawList list;
    BuildDrawListAll(list);
    long long live = 0, frames = 0, steady = 0, steadyAllocations = 0;
    for (auto _ : state) {
        const std::size_t copies = spawner->spawnObjectPool()->poolObjects().size();
        const std::size_t room = list.commands.capacity();
        const long long before = bench::Allocations();
        engine->Step(kDt);
        BuildDrawListAll(list);
        benchmark::DoNotOptimize(list.commands.data());
        const long long made = bench::Allocations() - before;
        state.PauseTiming();
        if (spawner->spawnObjectPool()->poolObjects().size() == copies && list.commands.capacity() == room) {
            ++steady;
            steadyAllocations += made;
        }
        for (const Ref<PoolObject>& p : spawner->spawnObjectPool()->poolObjects()) live += p && !p->isInPool ? 1 : 0;
        ++frames;
        state.ResumeTiming();
    }
    state.counters["live"] = frames ? static_cast<double>(live) / frames : 0;
    state.counters["copies"] = static_cast<double>(spawner->spawnObjectPool()->poolObjects().size());
    state.counters["allocs_per_frame"] = steady ? static_cast<double>(steadyAllocations) / steady : 0;
    engine->DestroyAll();
    engine.reset();
    Log::SetStderrEnabled(true);
}
BENCHMARK(BM_DecorationKindFrame)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lg

BENCHMARK_MAIN();
