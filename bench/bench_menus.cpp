// Menu lists per frame: the home screen's 38 category rows and the level list's 79 tiles, each in a
// RecyclableListHandler, scrolled one frame at a time the way a fling moves them. One frame is the
// whole of what the game pays for it: the engine step (scroll view, binding and unbinding rows,
// progress bars, layout) and the draw list the renderer would consume. Goal: under 0.3 ms a frame
// on one core.
//
// Two speeds: a steady fling (45 units a frame, a row changes every few frames) and the worst case,
// where every frame scrolls exactly one row (one line of tiles) so each frame unbinds and binds.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/allocation_counter.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/procedural_sprites.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_layout_group.h"
#include "src/support/object_pool.h"
#include "src/ui/icon_sprite_cache.h"
#include "src/ui/progress_bar.h"
#include "src/ui/recyclable_list_handler.h"

namespace lg {
namespace {

constexpr float kDt = 1.0f / 60;
long long g_bindings = 0;  // Setup calls, one per row binding

struct BenchCategory {
    std::string name;
    std::string icon;
    Color color;
    int done = 0;
    int total = 30;
    bool locked = false;
    int price = 0;
};

Text& AddText(GameObject& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, int size) {
    GameObject& g = parent.CreateChild(name);
    g.rect().SetAnchors(anchorMin, anchorMax);
    g.rect().SetSizeDelta({0, 0});
    Text& t = g.AddComponent<Text>();
    t.SetFontSize(size);
    t.SetRaycastTarget(false);
    return t;
}

Image& AddImage(GameObject& parent, const char* name, Vec2 pos, Vec2 size, SpriteRef sprite) {
    GameObject& g = parent.CreateChild(name);
    g.rect().SetAnchors({0, 0.5f}, {0, 0.5f});
    g.rect().SetAnchoredPosition(pos);
    g.rect().SetSizeDelta(size);
    Image& img = g.AddComponent<Image>();
    img.SetSprite(std::move(sprite));
    img.SetRaycastTarget(false);
    return img;
}

// A category row as the home screen draws one: background, tinted icon, name, a progress bar with
// its "n / m" text, and a lock display with a price in place of the bar for locked categories.
class BenchCategoryRow : public RecyclableListItem<BenchCategory> {
public:
    Ref<Image> background, icon;
    Ref<Text> nameText, progressText, priceText;
    Ref<ProgressBar> bar;
    Ref<GameObject> progressContainer, lockedContainer;

    void Setup(const BenchCategory& c) override {
        ++g_bindings;
        nameText->SetText(c.name);
        icon->SetSprite(IconSpriteCache::Get(c.icon));
        background->SetColor(c.color);
        bar->SetProgress(static_cast<float>(c.done) / static_cast<float>(c.total));
        progressText->SetText(std::to_string(c.done) + " / " + std::to_string(c.total));
        progressContainer->SetActive(!c.locked);
        lockedContainer->SetActive(c.locked);
        if (c.locked) priceText->SetText(std::to_string(c.price));
    }
};

GameObject& MakeCategoryRow(GameObject& parent, const SpriteRef& rounded, const SpriteRef& pill) {
    GameObject& g = parent.CreateChild("CategoryListItem");
    g.rect().SetSizeDelta({1000, 200});
    Image& bg = g.AddComponent<Image>();
    bg.SetSprite(rounded);
    bg.SetType(Image::Type::Sliced);
    g.AddComponent<Button>();
    auto& row = g.AddComponent<BenchCategoryRow>();
    row.background = Ref<Image>(&bg);
    row.icon = Ref<Image>(&AddImage(g, "icon", {100, 0}, {128, 128}, nullptr));
    row.nameText = Ref<Text>(&AddText(g, "name", {0.22f, 0.5f}, {0.9f, 0.9f}, 56));
    GameObject& progress = g.CreateChild("progress");
    progress.rect().SetAnchors({0.22f, 0.15f}, {0.9f, 0.45f});
    progress.rect().SetSizeDelta({0, 0});
    GameObject& fill = progress.CreateChild("fill");
    fill.rect().SetAnchors({0, 0.5f}, {0.75f, 0.5f});
    fill.rect().SetSizeDelta({0, 36});
    Image& track = fill.AddComponent<Image>();
    track.SetSprite(pill);
    track.SetType(Image::Type::Sliced);
    GameObject& b = fill.CreateChild("bar");
    b.rect().SetAnchors({0, 0}, {0, 1});
    b.rect().SetPivot({0, 0.5f});
    Image& barImage = b.AddComponent<Image>();
    barImage.SetSprite(pill);
    barImage.SetType(Image::Type::Sliced);
    ProgressBar& pb = progress.AddComponent<ProgressBar>();
    pb.barFillArea = Ref<RectTransform>(&fill.rect());
    pb.bar = Ref<RectTransform>(&b.rect());
    row.bar = Ref<ProgressBar>(&pb);
    row.progressText = Ref<Text>(&AddText(progress, "count", {0.78f, 0}, {1, 1}, 40));
    row.progressContainer = Ref<GameObject>(&progress);
    GameObject& locked = g.CreateChild("locked");
    locked.rect().SetAnchors({0.22f, 0.15f}, {0.9f, 0.45f});
    locked.rect().SetSizeDelta({0, 0});
    AddImage(locked, "coin", {30, 0}, {56, 56}, pill);
    row.priceText = Ref<Text>(&AddText(locked, "price", {0.12f, 0}, {1, 1}, 40));
    row.lockedContainer = Ref<GameObject>(&locked);
    return g;
}

// A level tile: background, "LEVEL n", the category icon and one of three state icons.
class BenchLevelTile : public RecyclableListItem<int> {
public:
    Ref<Text> levelText;
    Ref<Image> categoryIcon;
    Ref<GameObject> completed, locked, play;
    int lastCompleted = 20;

    void Setup(const int& level) override {
        ++g_bindings;
        levelText->SetText("LEVEL " + std::to_string(level + 1));
        categoryIcon->SetSprite(IconSpriteCache::Get("images/icons/fish.png"));
        completed->SetActive(level <= lastCompleted);
        locked->SetActive(level > lastCompleted + 1);
        play->SetActive(level == lastCompleted + 1);
    }
};

GameObject& MakeLevelTile(GameObject& parent, const SpriteRef& rounded, const SpriteRef& circle) {
    GameObject& g = parent.CreateChild("LevelListItem");
    g.rect().SetSizeDelta({230, 230});
    Image& bg = g.AddComponent<Image>();
    bg.SetSprite(rounded);
    bg.SetType(Image::Type::Sliced);
    g.AddComponent<Button>();
    auto& tile = g.AddComponent<BenchLevelTile>();
    tile.levelText = Ref<Text>(&AddText(g, "level", {0, 0.7f}, {1, 0.95f}, 36));
    tile.categoryIcon = Ref<Image>(&AddImage(g, "icon", {115, 0}, {110, 110}, nullptr));
    tile.completed = Ref<GameObject>(&AddImage(g, "completed", {190, -80}, {56, 56}, circle).gameObject());
    tile.locked = Ref<GameObject>(&AddImage(g, "locked", {190, -80}, {56, 56}, circle).gameObject());
    tile.play = Ref<GameObject>(&AddImage(g, "play", {190, -80}, {56, 56}, circle).gameObject());
    return g;
}

// A canvas with a 1000 x 1500 scroll view whose content is laid out as a column of rows or a grid
// of tiles, like the two menu screens.
struct MenuWorld {
    Engine engine;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    SpriteRef rounded = ProceduralSprites::MakeSprite(ProceduralSprites::RoundedRect(24), "rounded");
    SpriteRef pill = ProceduralSprites::MakeSprite(ProceduralSprites::Pill(36), "pill");
    SpriteRef circle = ProceduralSprites::MakeSprite(ProceduralSprites::Circle(64), "circle");
    std::unique_ptr<RecyclableListHandler<BenchCategory>> categories;
    std::unique_ptr<RecyclableListHandler<int>> levels;

    explicit MenuWorld(bool grid) {
        Log::SetStderrEnabled(false);
        Canvas::SetScreenSize({1080, 1920});
        GameObject& canvas = engine.CreateObject("canvas");
        canvas.AddComponent<Canvas>();
        GameObject& view = canvas.CreateChild("list");
        view.rect().SetAnchors({0, 0}, {0, 0});
        view.rect().SetAnchoredPosition({540, 900});
        view.rect().SetSizeDelta({1000, 1500});
        view.AddComponent<Image>().SetColor({0.1f, 0.1f, 0.15f, 1});
        view.AddComponent<RectMask2D>();
        scroll = &view.AddComponent<ScrollRect>();
        scroll->SetInertia(false);
        GameObject& c = view.CreateChild("content");
        c.rect().SetAnchors({0, 1}, {1, 1});
        c.rect().SetPivot({0.5f, 1});
        if (grid) {
            auto& g = c.AddComponent<GridLayoutGroup>();
            g.SetCellSize({230, 230});
            g.SetSpacing({20, 20});
            g.SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
            g.SetConstraintCount(4);
        } else {
            auto& v = c.AddComponent<VerticalLayoutGroup>();
            v.SetSpacing(20);
            v.SetChildControlWidth(true);
            v.SetChildControlHeight(true);
            v.SetChildForceExpandHeight(false);
        }
        c.AddComponent<ContentSizeFitter>().SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
        content = &c.rect();
        scroll->SetContent(content);

        if (grid) {
            std::vector<int> data;
            for (int i = 0; i < 79; ++i) data.push_back(i);
            levels = std::make_unique<RecyclableListHandler<int>>(
                data, [this](GameObject& p) -> GameObject& { return MakeLevelTile(p, rounded, circle); }, *content,
                *scroll);
            levels->OnListItemClicked = [](const int&) {};
            levels->Setup();
        } else {
            std::vector<BenchCategory> data;
            for (int i = 0; i < 38; ++i)
                data.push_back({"Category " + std::to_string(i), "images/icons/animals.png",
                                Color(0.2f + 0.02f * static_cast<float>(i), 0.4f, 0.6f, 1), i % 31, 30, i % 5 == 4,
                                100 * i});
            categories = std::make_unique<RecyclableListHandler<BenchCategory>>(
                data, [this](GameObject& p) -> GameObject& { return MakeCategoryRow(p, rounded, pill); }, *content,
                *scroll);
            categories->OnListItemClicked = [](const BenchCategory&) {};
            categories->Setup();
        }
        engine.Step(kDt);
    }

    RecyclableListHandlerBase& list() {
        return categories ? static_cast<RecyclableListHandlerBase&>(*categories) : *levels;
    }
    float maxOffset() const { return content->rect().height - scroll->viewRect().rect().height; }
};

// Scrolls back and forth between the ends by `step` units a frame.
void RunScroll(benchmark::State& state, bool grid, float step) {
    MenuWorld w(grid);
    DrawList list;
    BuildDrawListAll(list);
    float offset = 0, dir = 1;
    const float maxOffset = w.maxOffset();
    long long frames = 0;
    const long long before = bench::Allocations();
    const long long bindingsBefore = g_bindings;
    for (auto _ : state) {
        offset += dir * step;
        if (offset >= maxOffset) { offset = maxOffset; dir = -1; }
        if (offset <= 0) { offset = 0; dir = 1; }
        // What a drag does to the content; the scroll view notices in its late update.
        w.content->SetAnchoredPosition({0, offset});
        w.engine.Step(kDt);
        BuildDrawListAll(list);
        benchmark::DoNotOptimize(list.commands.data());
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames) : 0;
    state.counters["rows_bound"] = w.list().boundRowCount();
    state.counters["row_copies"] = static_cast<double>(w.list().pool()->poolObjects().size());
    state.counters["bindings_per_frame"] =
        frames ? static_cast<double>(g_bindings - bindingsBefore) / static_cast<double>(frames) : 0;
    state.counters["draw_commands"] = static_cast<double>(list.commands.size());
}

void BM_CategoryListScrollFrame(benchmark::State& state) { RunScroll(state, false, 45); }
BENCHMARK(BM_CategoryListScrollFrame)->Unit(benchmark::kMicrosecond);

// 220 = one row and its spacing: every frame one row leaves and one enters.
void BM_CategoryListScrollFrameRowPerFrame(benchmark::State& state) { RunScroll(state, false, 220); }
BENCHMARK(BM_CategoryListScrollFrameRowPerFrame)->Unit(benchmark::kMicrosecond);

void BM_LevelListScrollFrame(benchmark::State& state) { RunScroll(state, true, 45); }
BENCHMARK(BM_LevelListScrollFrame)->Unit(benchmark::kMicrosecond);

// 250 = one line of four tiles: every frame four tiles leave and four enter.
void BM_LevelListScrollFrameLinePerFrame(benchmark::State& state) { RunScroll(state, true, 250); }
BENCHMARK(BM_LevelListScrollFrameLinePerFrame)->Unit(benchmark::kMicrosecond);

// The list standing still, for comparison: what a frame costs without any binding.
void BM_CategoryListIdleFrame(benchmark::State& state) {
    MenuWorld w(false);
    DrawList list;
    for (auto _ : state) {
        w.engine.Step(kDt);
        BuildDrawListAll(list);
        benchmark::DoNotOptimize(list.commands.data());
    }
    state.counters["draw_commands"] = static_cast<double>(list.commands.size());
}
BENCHMARK(BM_CategoryListIdleFrame)->Unit(benchmark::kMicrosecond);

// Building a list and binding its first screen (a menu's first show).
void BM_CategoryListSetup(benchmark::State& state) {
    for (auto _ : state) {
        MenuWorld w(false);
        benchmark::DoNotOptimize(w.list().boundRowCount());
    }
}
BENCHMARK(BM_CategoryListSetup)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lg

BENCHMARK_MAIN();
