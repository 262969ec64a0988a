// UI toolkit cost per frame: a tree of about 2 000 elements (20 panels, each a grid of 50 cells with
// a label) with 200 running animations, stepped like the game steps it: animations in Update,
// layout in the Layout phase, then the draw list the renderer would consume. Also the parts on
// their own, and a pointer press (hit test through the whole tree).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/allocation_counter.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/event_system.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/text.h"
#include "src/ui/ui_animation.h"

namespace lg {
namespace {

// Builds the tree in its constructor and steps once, so a benchmark starts with the layout done.
// It holds 1 canvas, 20 panels and 20 * 50 * 2 cell and label objects, 2021 elements in all, and
// 200 animations unless animate is false.
struct UiWorld {
    Engine engine;
    GameObject* canvas = nullptr;
    int elements = 0;
    int animations = 0;

    explicit UiWorld(bool animate = true) {
        Canvas::SetScreenSize({1080, 1920});
        canvas = &engine.CreateObject("canvas");
        canvas->AddComponent<Canvas>();
        ++elements;
        for (int p = 0; p < 20; ++p) {
            GameObject& panel = canvas->CreateChild("panel" + std::to_string(p));
            panel.rect().SetAnchors({0, 0}, {0, 0});
            // Four panels to a row, five rows: panel 5 is in column 1 of row 1, at 360, 550.
            panel.rect().SetAnchoredPosition({static_cast<float>(100 + (p % 4) * 260), static_cast<float>(200 + (p / 4) * 350)});
            panel.rect().SetSizeDelta({250, 340});
            panel.AddComponent<Image>().SetColor({0.2f, 0.2f, 0.3f, 1});
            panel.AddComponent<CanvasGroup>();
            GridLayoutGroup& grid = panel.AddComponent<GridLayoutGroup>();
            // Five columns take 5 * 45 + 4 * 2 = 233 of the panel's 250, and ten rows 10 * 30 + 9
            // * 2 = 318 of its 340, so the cells fit.
            grid.SetCellSize({45, 30});
            grid.SetSpacing({2, 2});
            grid.SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
            grid.SetConstraintCount(5);
            grid.SetChildAlignment(TextAnchor::MiddleCenter);
            ++elements;
            for (int c = 0; c < 50; ++c) {
                GameObject& cell = panel.CreateChild("cell");
                Image& img = cell.AddComponent<Image>();
                GameObject& label = cell.CreateChild("label");
                // Anchors on opposite corners with no size delta make the label fill its cell,
                // whatever size the grid gives it.
                label.rect().SetAnchors({0, 0}, {1, 1});
                label.rect().SetSizeDelta({0, 0});
                Text& t = label.AddComponent<Text>();
                // One letter per label, starting again at 'A' from cell 26.
                t.SetText(std::string(1, static_cast<char>('A' + (c % 26))));
                t.SetFontSize(24);
                t.SetAlignment(TextAnchor::MiddleCenter);
                // Keeps the label out of the hit test, so it does not cover the cell's image.
                t.SetRaycastTarget(false);
                elements += 2;
                if (!animate) continue;
                const int k = p * 50 + c;
                if (k % 5 != 0) continue;  // 200 of the 1 000 cells
                UIAnimation* a = nullptr;
                // Deals the four kinds out in turn, 50 of each: k = 0 scales, 5 rotates, 10
                // changes the colour, 15 fades. Only the fading cells get a CanvasGroup of their
                // own.
                switch ((k / 5) % 4) {
                    case 0: a = &UIAnimation::ScaleX(label.rect(), 0.5f, 1.5f, 0.7f); break;
                    case 1: a = &UIAnimation::RotationZ(label.rect(), -20, 20, 0.9f); break;
                    case 2: a = &UIAnimation::Color(img, Color(1, 1, 1, 1), Color(1, 0.5f, 0.2f, 1), 1.1f); break;
                    case 3: a = &UIAnimation::Alpha(cell.AddComponent<CanvasGroup>(), 1, 0.2f, 1.3f); break;
                }
                a->loopType = UIAnimation::LoopType::Reverse;
                a->style = UIAnimation::Style::EaseOut;
                a->Play();
                ++animations;
            }
        }
        engine.Step(1.0f / 60);  // first layout
    }
};

void BM_UiFrame(benchmark::State& state) {
    UiWorld w;
    DrawList list;
    // A first build before the allocation count is read, so that the list's initial growth is not
    // counted as a cost per frame.
    BuildDrawListAll(list);
    const long long before = bench::Allocations();
    long long frames = 0;
    for (auto _ : state) {
        w.engine.Step(1.0f / 60);
        // Comes after the step, so it draws the layout and animation values of this frame.
        BuildDrawListAll(list);
        benchmark::DoNotOptimize(list.commands.data());
        ++frames;
    }
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames) : 0;
    state.counters["elements"] = w.elements;
    state.counters["animations"] = w.animations;
    state.counters["draw_commands"] = static_cast<double>(list.commands.size());
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMicrosecond);

// The gap between this and BM_UiFrame is the cost of building the draw list.
void BM_UiFrameWithoutDrawList(benchmark::State& state) {
    UiWorld w;
    for (auto _ : state) w.engine.Step(1.0f / 60);
    state.counters["animations"] = w.animations;
}
BENCHMARK(BM_UiFrameWithoutDrawList)->Unit(benchmark::kMicrosecond);

// The same tree with no animations: what a frame costs when the benchmark changes nothing.
void BM_UiIdleFrame(benchmark::State& state) {
    UiWorld w(false);
    for (auto _ : state) w.engine.Step(1.0f / 60);
    state.counters["elements"] = w.elements;
}
BENCHMARK(BM_UiIdleFrame)->Unit(benchmark::kMicrosecond);

// The world is not stepped in the loop, so each iteration draws the same unchanged tree.
void BM_DrawListOnly(benchmark::State& state) {
    UiWorld w;
    DrawList list;
    for (auto _ : state) {
        BuildDrawListAll(list);
        benchmark::DoNotOptimize(list.commands.data());
    }
}
BENCHMARK(BM_DrawListOnly)->Unit(benchmark::kMicrosecond);

// Forces the layout of all 20 panels in each iteration, without an engine step and so without the
// other work of a frame.
void BM_FullRelayout(benchmark::State& state) {
    UiWorld w(false);
    for (auto _ : state) {
        for (const auto& panel : w.canvas->children()) LayoutRebuilder::ForceRebuildLayoutImmediate(panel->rect());
    }
}
BENCHMARK(BM_FullRelayout)->Unit(benchmark::kMicrosecond);

void BM_PointerPress(benchmark::State& state) {
    UiWorld w(false);
    EventSystem& es = EventSystem::Get();
    for (auto _ : state) {
        // Each press is paired with a release, so the next iteration does not start with the
        // pointer still down. The point is given in canvas screen units and converted to window
        // ones first.
        es.PointerDown(0, EventSystem::ScreenToWindow({300, 600}));
        es.PointerUp(0, EventSystem::ScreenToWindow({300, 600}));
    }
}
BENCHMARK(BM_PointerPress)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lg

BENCHMARK_MAIN();
