/*
 * Tests a scrolling list that keeps a placeholder for each data element but binds row objects just
 * to the placeholders on screen, reusing the rows as it scrolls. The fixture builds a scroll view
 * whose content grows with its rows, and MakeList creates the handler, sets it up and runs a
 * frame. Tests move the list by wheel, drag or normalized position, step the engine so that layout
 * and binding settle, and compare the bound indexes with those worked out from geometry. Rows
 * write their calls to a shared journal and taps are collected, so order and reuse can be checked
 * as well.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/event_system.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/vertical_layout_group.h"
#include "engine_ui/ui_test_util.h"
#include "src/support/object_pool.h"
#include "src/ui/recyclable_list_handler.h"

namespace lg {
namespace {

using testing_ui::MakeBox;
using testing_ui::MakeCanvas;
using testing_ui::W;

constexpr float kDt = 1.0f / 60;
constexpr float kRowHeight = 100;
// Ten rows fill the view when the offset is a multiple of 100; at other offsets away from the ends
// an eleventh is partly visible.
constexpr float kViewHeight = 1000;

// What the rows did, in order: one entry per Initialize / Setup / Removed.
struct RowCall {
    // Serves as the identity of the copy and is not dereferenced.
    const void* row;
    std::string op;
    std::string data;
};

class TestRow : public RecyclableListItem<std::string> {
public:
    // Belongs to the fixture. The template must set it before the list uses the row, because the
    // overrides below write through it without a check.
    std::vector<RowCall>* journal = nullptr;
    std::string shown;
    int generation = 0;
    // Points at the fixture's counter. Setup copies the value, so raising the counter and
    // refreshing shows which rows were set up again; a null pointer gives 0.
    const int* currentGeneration = nullptr;

    void Initialize(const std::string& d) override { journal->push_back({this, "Initialize", d}); }
    void Setup(const std::string& d) override {
        journal->push_back({this, "Setup", d});
        shown = d;
        generation = currentGeneration ? *currentGeneration : 0;
    }
    // Removed gets no argument, so the entry carries the data from the last Setup.
    void Removed() override { journal->push_back({this, "Removed", shown}); }
};

std::vector<std::string> Names(int n, const std::string& prefix = "item") {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}

// A 1000 x 1000 scroll view centred on the canvas; its content is a vertical list of 100-tall
// rows that grows with them. Rows are an image with a button and a TestRow.
class RecyclableListTest : public ::testing::Test {
protected:
    RecyclableListTest() {
        GameObject& canvas = MakeCanvas(engine);
        GameObject& view = MakeBox(canvas, "view", {540, 960}, {1000, kViewHeight});
        view.AddComponent<RectMask2D>();
        scroll = &view.AddComponent<ScrollRect>();
        GameObject& c = view.CreateChild("content");
        // Anchored and pivoted at the top edge, the content grows downwards, and its anchored y is
        // the distance scrolled from the top.
        c.rect().SetAnchors({0, 1}, {1, 1});
        c.rect().SetPivot({0.5f, 1});
        c.rect().SetSizeDelta({0, 0});
        auto& layout = c.AddComponent<VerticalLayoutGroup>();
        layout.SetChildControlWidth(true);
        layout.SetChildControlHeight(true);
        layout.SetChildForceExpandWidth(true);
        layout.SetChildForceExpandHeight(false);
        // Gives the content the height of its rows, 3800 for 38 of them, and with it the range
        // that can be scrolled.
        c.AddComponent<ContentSizeFitter>().SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
        content = &c.rect();
        scroll->SetContent(content);
        es = &EventSystem::Get();
        engine.Step(kDt);
    }

    // Each call builds a new row under the given parent. The lambda captures the fixture, and the
    // object name "Row" appears in the warning that a later test looks for.
    Prefab RowTemplate() {
        return [this](GameObject& parent) -> GameObject& {
            GameObject& g = parent.CreateChild("Row");
            g.rect().SetSizeDelta({1000, kRowHeight});
            g.AddComponent<Image>();
            g.AddComponent<Button>();
            TestRow& row = g.AddComponent<TestRow>();
            row.journal = &journal;
            row.currentGeneration = &generation;
            return g;
        };
    }

    void MakeList(std::vector<std::string> data, bool withTapHandler = true) {
        list = std::make_unique<RecyclableListHandler<std::string>>(std::move(data), RowTemplate(), *content, *scroll);
        // Set before Setup, because rows that are bound while the list has no handler carry no
        // callback.
        if (withTapHandler) list->OnListItemClicked = [this](const std::string& d) { taps.push_back(d); };
        list->Setup();
        engine.Step(kDt);
    }

    // Zero at the top; at the bottom it is the row count times 100, less the 1000 of the view.
    float Offset() const { return content->anchoredPosition().y; }
    // The rows a 1000-tall view shows at the current offset, worked out from the geometry alone.
    std::set<int> ExpectedVisible() const {
        std::set<int> out;
        const int n = list->placeholderCount();
        for (int i = 0; i < n; ++i) {
            const float top = i * kRowHeight, bottom = top + kRowHeight;
            // Both comparisons are strict, so a row that merely touches an edge does not count. At
            // offset 0 row 10 starts at 1000 and is out, leaving 0 to 9; at offset 27 it is in,
            // while row 0 still shows its last 73 units.
            if (top < Offset() + kViewHeight && bottom > Offset()) out.insert(i);
        }
        return out;
    }
    std::set<int> Bound() const {
        std::set<int> out;
        // Looks five indexes past the end to catch rows left bound beyond the data; BoundRow is
        // expected to give null there.
        for (int i = 0; i < list->placeholderCount() + 5; ++i)
            if (list->BoundRow(i)) out.insert(i);
        return out;
    }
    // Null when the index has no bound row, since a dynamic_cast of a null pointer is null.
    TestRow* Row(int i) const { return dynamic_cast<TestRow*>(list->BoundRow(i)); }
    // Screen point in the middle of data element i's row.
    Vec2 RowCentre(int i) const {
        Vec2 c[4];
        // Corners 0 and 2 lie diagonally opposite, so their average is the centre. The placeholder
        // is used, so the row need not be bound, but the index must have a placeholder.
        list->Placeholder(i)->rect().GetWorldCorners(c);
        return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    }
    // Checks that exactly the rows on screen are bound, each to its own data element and no copy twice.
    void ExpectBindingMatchesView() const {
        EXPECT_EQ(Bound(), ExpectedVisible()) << "at offset " << Offset();
        std::set<const TestRow*> copies;
        for (int i : Bound()) {
            const TestRow* r = Row(i);
            // A failed ASSERT leaves this helper but not the test that called it, so the caller
            // carries on after the failure is recorded.
            ASSERT_NE(r, nullptr);
            // The second member is false when the row was already in the set, which means that one
            // copy serves two indexes.
            EXPECT_TRUE(copies.insert(r).second) << "a copy is bound twice at offset " << Offset();
            EXPECT_EQ(r->Index, i);
            EXPECT_EQ(r->shown, list->dataObjects()[static_cast<std::size_t>(i)]);
            EXPECT_EQ(r->gameObject().parent(), list->Placeholder(i));
            EXPECT_TRUE(r->gameObject().activeInHierarchy());
        }
    }

    Engine engine;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    EventSystem* es = nullptr;
    std::vector<RowCall> journal;
    int generation = 0;
    std::vector<std::string> taps;
    // Declared last and therefore destroyed first, while the engine and the scroll view that the
    // handler was given still exist.
    std::unique_ptr<RecyclableListHandler<std::string>> list;
};

TEST_F(RecyclableListTest, SetupMakesOnePlaceholderPerElementAndBindsOnlyTheVisibleRows) {
    MakeList(Names(38));
    EXPECT_EQ(list->placeholderCount(), 38);
    EXPECT_EQ(list->rowSize(), (Vec2{1000, kRowHeight}));
    EXPECT_FLOAT_EQ(content->rect().height, 38 * kRowHeight);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    EXPECT_EQ(Bound(), (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    ExpectBindingMatchesView();
    // Ten copies serve 38 elements: the pool grows with what is visible, not with the data.
    EXPECT_EQ(list->pool()->poolObjects().size(), 10u);
    // Rows sit in their placeholders, filling them.
    EXPECT_EQ(Row(3)->RectT().size(), (Vec2{1000, kRowHeight}));
    // The view spans y from 460 to 1460 with y pointing up, so the top row covers 1360 to 1460 and
    // its centre is 1410.
    EXPECT_EQ(RowCentre(0), (Vec2{540, 960 + 450}));
}

// The wheel walks the list to its end and back; after every frame exactly the rows on screen are
// bound, every element was shown, and each copy went Initialize, Setup, Removed, Setup, Removed, ...
TEST_F(RecyclableListTest, ScrollingEndToEndBindsEveryIndexExactlyWhileVisible) {
    MakeList(Names(38));
    std::map<int, int> timesBound;
    std::size_t mostBound = 0;
    // Turns the wheel one frame at a time, checking the binding after each, until a frame leaves
    // the offset unchanged. The cap of 2000 frames turns a list that never settles into a failure
    // instead of an endless loop.
    auto sweep = [&](float wheel) {
        for (int frame = 0; frame < 2000; ++frame) {
            const float before = Offset();
            es->Scroll(W(540, 960), {0, wheel});
            engine.Step(kDt);
            ExpectBindingMatchesView();
            for (int i : Bound()) ++timesBound[i];
            mostBound = std::max(mostBound, Bound().size());
            if (Offset() == before) return;
        }
        FAIL() << "the wheel never reached the end";
    };
    sweep(-0.45f);  // 27 units a frame, so rows enter and leave part-way through
    // 38 rows of 100 less the view height of 1000 leave 2800 to scroll.
    EXPECT_FLOAT_EQ(Offset(), 38 * kRowHeight - kViewHeight);
    EXPECT_TRUE(list->BoundRow(37));
    sweep(0.45f);
    EXPECT_FLOAT_EQ(Offset(), 0);
    for (int i = 0; i < 38; ++i) EXPECT_GT(timesBound[i], 0) << "index " << i << " was never bound";

    // Pooling: no more copies than were ever on screen at once.
    EXPECT_EQ(list->pool()->poolObjects().size(), mostBound);

    std::map<const void*, std::vector<std::string>> byRow;
    // Splits the journal by copy while keeping the order of calls, so each copy's life can be
    // checked on its own.
    for (const RowCall& c : journal) byRow[c.row].push_back(c.op);
    EXPECT_EQ(byRow.size(), mostBound);
    for (auto& [row, ops] : byRow) {
        ASSERT_GE(ops.size(), 2u);
        EXPECT_EQ(ops[0], "Initialize");
        // After the one Initialize, odd positions must be Setup and even ones Removed. Two Setups
        // in a row would mean that a copy was reused without being released first.
        for (std::size_t k = 1; k < ops.size(); ++k) EXPECT_EQ(ops[k], k % 2 == 1 ? "Setup" : "Removed") << k;
    }
}

TEST_F(RecyclableListTest, RowsAreReboundWhileDragging) {
    MakeList(Names(38));
    es->PointerDown(0, W(540, 600));
    // The pointer moves up 20 units a frame, which pulls later rows into view. The last moves go
    // beyond the view's top edge at 1460, and the drag has to continue there.
    for (int y = 620; y <= 1500; y += 20) {
        es->PointerMove(0, W(540, static_cast<float>(y)));
        engine.Step(kDt);
        ExpectBindingMatchesView();
    }
    es->PointerUp(0, W(540, 1500));
    // Two more seconds of frames check the binding during any movement that follows the release.
    for (int i = 0; i < 120; ++i) {
        engine.Step(kDt);
        ExpectBindingMatchesView();
    }
    // The pointer travelled 900 units, so an offset above 800 shows that the content followed it
    // and did not spring back.
    EXPECT_GT(Offset(), 800);
}

TEST_F(RecyclableListTest, RefreshSetsUpTheBoundRowsAgainAndKeepsTheScrollPosition) {
    MakeList(Names(38));
    // Half of the 2800 range is offset 1400, well away from both ends, so a jump to the top would
    // be noticed.
    scroll->SetVerticalNormalizedPosition(0.5f);
    engine.Step(kDt);
    const float offset = Offset();
    ASSERT_GT(offset, 1000);
    const std::set<int> before = Bound();
    std::map<int, const TestRow*> copies;
    for (int i : before) copies[i] = Row(i);

    // The counter is raised and the journal cleared once the rows are bound, so what is seen
    // afterwards comes from the refresh.
    generation = 7;
    journal.clear();
    list->Refresh();
    engine.Step(kDt);
    EXPECT_FLOAT_EQ(Offset(), offset);
    EXPECT_EQ(Bound(), before);
    for (int i : before) {
        EXPECT_EQ(Row(i), copies[i]);
        EXPECT_EQ(Row(i)->generation, 7);
    }
    // One Setup for each bound row and nothing else: a refresh neither releases rows nor
    // initializes them again.
    ASSERT_EQ(journal.size(), before.size());
    for (const RowCall& c : journal) EXPECT_EQ(c.op, "Setup");
}

struct DataChange {
    const char* name;
    int count;
};

class RecyclableListUpdateTest : public RecyclableListTest, public ::testing::WithParamInterface<DataChange> {};

TEST_P(RecyclableListUpdateTest, UpdateDataObjectsScrollsToTopAndRebindsWithTheNewData) {
    MakeList(Names(38));
    // Position 1 is the top and 0 the bottom, so 0.3 gives an offset of 0.7 * 2800 = 1960.
    scroll->SetVerticalNormalizedPosition(0.3f);
    engine.Step(kDt);
    ASSERT_GT(Offset(), 0);

    const int n = GetParam().count;
    list->UpdateDataObjects(Names(n, "new"));
    // Checked before the next frame: the jump to the top happens inside UpdateDataObjects.
    EXPECT_FLOAT_EQ(Offset(), 0);
    engine.Step(kDt);
    EXPECT_EQ(list->placeholderCount(), n);
    EXPECT_FLOAT_EQ(content->rect().height, n * kRowHeight);
    ExpectBindingMatchesView();
    for (int i : Bound()) EXPECT_EQ(Row(i)->shown, "new" + std::to_string(i));
    // Placeholders beyond the new length are hidden, not left holding rows.
    for (int i = n; i < 38; ++i) EXPECT_EQ(list->Placeholder(i), nullptr);
    EXPECT_EQ(list->BoundRow(n), nullptr);
    // Counts the active children directly on the content, so the result does not rest on the
    // handler's own count.
    int activeChildren = 0;
    for (const auto& ch : content->gameObject().children())
        if (ch->activeSelf()) ++activeChildren;
    EXPECT_EQ(activeChildren, n);

    // The list still scrolls over the new data.
    scroll->SetVerticalNormalizedPosition(0);
    engine.Step(kDt);
    // With 5 elements or none the content is shorter than the view, so here the check covers a
    // list that has nothing to scroll.
    ExpectBindingMatchesView();
}

// The old list has 38 elements. 5 fit in the view, 20 still need scrolling, 79 need more
// placeholders than there were, and 0 leaves the list empty.
INSTANTIATE_TEST_SUITE_P(Lengths, RecyclableListUpdateTest,
                         ::testing::Values(DataChange{"Shorter", 5}, DataChange{"ShorterThanItWas", 20},
                                           DataChange{"Longer", 79}, DataChange{"Empty", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A list built or refilled while its screen is hidden binds its rows once the screen shows.
TEST_F(RecyclableListTest, AListSetUpWhileHiddenBindsTheVisibleRowsWhenShown) {
    GameObject& view = *content->gameObject().parent();
    view.SetActive(false);
    MakeList(Names(38));
    engine.Step(kDt);
    view.SetActive(true);
    engine.Step(kDt);
    ExpectBindingMatchesView();
    EXPECT_EQ(Bound(), (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

    // Moves to offset 2800 before hiding. The 20 new elements allow at most 1000, so the old
    // offset must not survive the refill.
    scroll->SetVerticalNormalizedPosition(0);
    engine.Step(kDt);
    view.SetActive(false);
    list->UpdateDataObjects(Names(20, "other"));
    engine.Step(kDt);
    view.SetActive(true);
    engine.Step(kDt);
    EXPECT_FLOAT_EQ(Offset(), 0);
    ExpectBindingMatchesView();
    EXPECT_EQ(Row(0)->shown, "other0");
}

// A screen owns its list; the screen, the scroll view and the rows go in one frame, in any order,
// also while the list waits to be shown.
class ListOwner : public Component {
public:
    std::unique_ptr<RecyclableListHandler<std::string>> list;
};

TEST_F(RecyclableListTest, AListGoesWithTheScreenThatOwnsIt) {
    for (bool hidden : {false, true}) {
        GameObject& screen = content->gameObject().parent()->parent()->CreateChild("screen");
        GameObject& view = MakeBox(screen, "ownedView", {540, 960}, {1000, kViewHeight});
        ScrollRect& s = view.AddComponent<ScrollRect>();
        GameObject& c = view.CreateChild("ownedContent");
        c.AddComponent<VerticalLayoutGroup>();
        s.SetContent(&c.rect());
        ListOwner& owner = screen.AddComponent<ListOwner>();
        owner.list = std::make_unique<RecyclableListHandler<std::string>>(Names(12), RowTemplate(), c.rect(), s);
        owner.list->OnListItemClicked = [](const std::string&) {};
        // Hidden before Setup, so in the second round the list is still waiting to be shown when
        // its screen is destroyed.
        if (hidden) screen.SetActive(false);
        owner.list->Setup();
        engine.Step(kDt);
        GameObject::Destroy(&screen);
        // Nothing is asserted here; the two frames give a callback left behind by the destroyed
        // list the chance to run and fail.
        engine.Step(kDt);
        engine.Step(kDt);
    }
    // And one left for the engine's own teardown, hidden, waiting to be shown.
    GameObject& screen = content->gameObject().parent()->parent()->CreateChild("lastScreen");
    ScrollRect& s = screen.AddComponent<ScrollRect>();
    GameObject& c = screen.CreateChild("lastContent");
    s.SetContent(&c.rect());
    ListOwner& owner = screen.AddComponent<ListOwner>();
    owner.list = std::make_unique<RecyclableListHandler<std::string>>(Names(3), RowTemplate(), c.rect(), s);
    screen.SetActive(false);
    // No frame follows, so this list is still waiting when the fixture's engine is destroyed.
    owner.list->Setup();
}

TEST_F(RecyclableListTest, ATapReachesTheListsHandlerWithTheRowsData) {
    MakeList(Names(38));
    es->PointerDown(0, W(540, RowCentre(2).y));
    es->PointerUp(0, W(540, RowCentre(2).y));
    engine.Step(kDt);
    EXPECT_EQ(taps, (std::vector<std::string>{"item2"}));

    // After scrolling, the recycled copy on screen carries its new element.
    scroll->SetVerticalNormalizedPosition(0);
    engine.Step(kDt);
    engine.Step(kDt);
    // At the bottom the view shows rows 28 to 37, so index 36 is on a copy that served an earlier
    // element.
    es->PointerDown(0, W(540, RowCentre(36).y));
    es->PointerUp(0, W(540, RowCentre(36).y));
    EXPECT_EQ(taps, (std::vector<std::string>{"item2", "item36"}));
    EXPECT_EQ(Row(36)->Index, 36);
    // Data is a std::any, and this cast throws if it holds something other than a std::string.
    EXPECT_EQ(std::any_cast<std::string>(Row(36)->Data), "item36");
}

TEST_F(RecyclableListTest, ATapThatRefillsTheListIsSafe) {
    MakeList(Names(38), false);
    list->OnListItemClicked = [this](const std::string& d) {
        // The text is stored before the refill, because d may refer to an element that
        // UpdateDataObjects replaces.
        taps.push_back(d);
        list->UpdateDataObjects(Names(3, "other"));
    };
    // The rows were first bound without a handler, so they are set up again to receive the new one
    // before the tap.
    list->Refresh();
    list->UpdateDataObjects(Names(38));
    engine.Step(kDt);
    es->PointerDown(0, W(540, RowCentre(1).y));
    es->PointerUp(0, W(540, RowCentre(1).y));
    engine.Step(kDt);
    EXPECT_EQ(taps, (std::vector<std::string>{"item1"}));
    // The refill ran in the middle of the tapped row's own click, and the list must still end up
    // with the three new elements.
    EXPECT_EQ(list->placeholderCount(), 3);
    ExpectBindingMatchesView();
}

TEST_F(RecyclableListTest, WithoutATapHandlerRowsCarryNoCallbackAndATapWarns) {
    LogCapture log;
    MakeList(Names(38), false);
    // Without a handler the row gets no data either, so Data stays empty.
    EXPECT_FALSE(Row(0)->Data.has_value());
    es->PointerDown(0, W(540, RowCentre(0).y));
    es->PointerUp(0, W(540, RowCentre(0).y));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "[ClickableListItem] OnListItemClicked has not been set on object Row"));
}

TEST_F(RecyclableListTest, RowsStopCallingBackOnceTheListIsGone) {
    MakeList(Names(38));
    TestRow* row = Row(0);
    list.reset();
    // The row outlives the handler here, so a callback left on it could reach a destroyed list.
    EXPECT_FALSE(row->OnListItemClicked);
    // Scrolling no longer reaches the list.
    scroll->SetVerticalNormalizedPosition(0);
    engine.Step(kDt);
}

TEST_F(RecyclableListTest, ATemplateWithoutAListItemIsReported) {
    LogCapture log;
    Prefab plain = [](GameObject& parent) -> GameObject& {
        GameObject& g = parent.CreateChild("PlainRow");
        g.rect().SetSizeDelta({1000, kRowHeight});
        return g;
    };
    RecyclableListHandler<std::string> bad(Names(5), plain, *content, *scroll);
    bad.Setup();
    EXPECT_EQ(bad.boundRowCount(), 0);
    // One error for the template, not one for each of the five elements.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("[RecyclableListHandler] The list item template PlainRow"));
}

// A grid of 79 tiles, four to a line, as the level list lays them out: a tile is bound exactly while
// its line of the grid is on screen.
TEST_F(RecyclableListTest, AGridListBindsTheTilesOfTheVisibleLines) {
    GameObject& view = MakeBox(*content->gameObject().parent()->parent(), "gridView", {540, 960}, {1000, kViewHeight});
    ScrollRect& gridScroll = view.AddComponent<ScrollRect>();
    GameObject& c = view.CreateChild("tiles");
    c.rect().SetAnchors({0, 1}, {1, 1});
    c.rect().SetPivot({0.5f, 1});
    auto& grid = c.AddComponent<GridLayoutGroup>();
    // Four cells of 250 fill the 1000 width exactly.
    grid.SetCellSize({250, 250});
    grid.SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid.SetConstraintCount(4);
    c.AddComponent<ContentSizeFitter>().SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    gridScroll.SetContent(&c.rect());
    RecyclableListHandler<std::string> tiles(Names(79), RowTemplate(), c.rect(), gridScroll);
    tiles.Setup();
    engine.Step(kDt);
    // 79 tiles at four to a line make 19 full lines and one of three, so 20 lines of 250.
    EXPECT_FLOAT_EQ(c.rect().rect().height, 20 * 250);
    std::set<int> seen;
    for (int frame = 0; frame < 400; ++frame) {
        const float offset = c.rect().anchoredPosition().y;
        for (int i = 0; i < 79; ++i) {
            const int line = i / 4;
            const bool visible = line * 250 < offset + kViewHeight && (line + 1) * 250 > offset;
            EXPECT_EQ(tiles.BoundRow(i) != nullptr, visible) << "tile " << i << " at offset " << offset;
            if (visible) seen.insert(i);
        }
        // Leaves the loop at offset 4000, after the tiles have been compared, so the bottom
        // position is checked too.
        if (offset >= 20 * 250 - kViewHeight) break;
        EventSystem::Get().Scroll(W(540, 960), {0, -0.6f});
        engine.Step(kDt);
    }
    // Each tile was on screen at some point, so the comparison above covered each of them both
    // bound and unbound.
    EXPECT_EQ(seen.size(), 79u);
    EXPECT_EQ(tiles.BoundItem(78)->Index, 78);
}

}  // namespace
}  // namespace lg
