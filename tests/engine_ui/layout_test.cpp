/*
 * Checks where layout groups and size fitters put and size their children. The tests build a
 * container, add a group and children, run the layout either through an engine step or with a
 * forced rebuild, and compare positions measured from the container's top-left corner. Several
 * tests are about order instead of numbers: widths have to be settled before heights are asked
 * for, and a change deep in nested groups has to restart from the outermost one.
 */
#include <gtest/gtest.h>

#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_layout_group.h"
#include "ui_test_util.h"

namespace lg {
namespace {

using testing_ui::MakeCanvas;

GameObject& Container(GameObject& parent, Vec2 size) {
    GameObject& c = parent.CreateChild("container");
    c.rect().SetSizeDelta(size);
    return c;
}

// Top-left corner of a child relative to its parent's top-left corner (x right, y down).
Vec2 TopLeft(const GameObject& child) {
    // Both rectangles are measured from their own pivots, and localPosition is where the child's
    // pivot lies in the parent's space, y up. Adding the two gives the child's edges there, and
    // subtracting from the parent's top edge flips y. For a parent 200 high with a centred pivot
    // and a child 50 high centred at y 75, that is 100 - (75 + 25) = 0. Rotation and scale are not
    // taken into account.
    const Rect pr = child.parent()->rect().rect();
    const Rect r = child.rect().rect();
    const Vec2 p = child.rect().localPosition();
    return {p.x + r.x - pr.x, pr.yMax() - (p.y + r.yMax())};
}

TEST(GridLayoutTest, FixedColumnsCentredBlockFromTheTopLeft) {
    Engine engine;
    GameObject& canvas = MakeCanvas(engine);
    GameObject& grid = Container(canvas, {900, 700});
    GridLayoutGroup& g = grid.AddComponent<GridLayoutGroup>();
    g.SetCellSize({70, 70});
    g.SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    // Ten columns of 70 make a block of 700 by 700 in a container of 900 by 700. The spare 200 in
    // width is halved, so the first column starts at 100 and the last at 100 + 9 * 70 = 730; in
    // height nothing is spare, and the last row starts at 630.
    g.SetConstraintCount(10);
    g.SetChildAlignment(TextAnchor::MiddleCenter);
    for (int i = 0; i < 100; ++i) grid.CreateChild("cell" + std::to_string(i));
    engine.Step(0.016f);  // laid out in the frame's layout phase
    EXPECT_EQ(TopLeft(*grid.GetChild(0)), Vec2(100, 0));
    EXPECT_EQ(TopLeft(*grid.GetChild(9)), Vec2(730, 0));
    EXPECT_EQ(TopLeft(*grid.GetChild(10)), Vec2(100, 70));
    EXPECT_EQ(TopLeft(*grid.GetChild(99)), Vec2(730, 630));
    EXPECT_EQ(grid.GetChild(0)->rect().rect().size(), Vec2(70, 70));
}

// One row of the placement table. Expected corners use the convention of TopLeft, y pointing down,
// even for the cases that fill from a lower corner.
struct GridCase {
    const char* name;
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::Axis axis;
    TextAnchor alignment;
    RectOffset padding;
    Vec2 spacing;
    Vec2 first, second, last;  // top-left corners of children 0, 1 and 4 (of 5), 3 columns
};

class GridTable : public ::testing::TestWithParam<GridCase> {};

TEST_P(GridTable, Placement) {
    const GridCase& c = GetParam();
    Engine engine;
    GameObject& canvas = MakeCanvas(engine);
    // Five cells of 100 by 50 in three columns take two rows, a block of 300 by 100 when there is
    // no spacing. That leaves 100 by 200 of this container for the alignment to distribute.
    GameObject& grid = Container(canvas, {400, 300});
    GridLayoutGroup& g = grid.AddComponent<GridLayoutGroup>();
    g.SetCellSize({100, 50});
    g.SetSpacing(c.spacing);
    g.SetPadding(c.padding);
    g.SetStartCorner(c.corner);
    g.SetStartAxis(c.axis);
    g.SetChildAlignment(c.alignment);
    g.SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    g.SetConstraintCount(3);
    for (int i = 0; i < 5; ++i) grid.CreateChild("c" + std::to_string(i));
    // Lays out at once, so the corners can be read without running a frame.
    LayoutRebuilder::ForceRebuildLayoutImmediate(grid.rect());
    EXPECT_EQ(TopLeft(*grid.GetChild(0)), c.first);
    EXPECT_EQ(TopLeft(*grid.GetChild(1)), c.second);
    EXPECT_EQ(TopLeft(*grid.GetChild(4)), c.last);
}

using Corner = GridLayoutGroup::Corner;
using GAxis = GridLayoutGroup::Axis;
// padding_spacing: child 1 starts at 10 + 100 + 5 = 115, and child 4, in the second row, at 20 +
// 50 + 4 = 74 down. lower_right_centred: the block starts at (50, 100), so child 0 in its lower
// right cell is at (250, 150), and child 4, one row up and one column in, is at (150, 100).
// vertical_axis: the two rows are filled downwards first, which puts child 4 at the top of the
// third column. bottom_right_aligned: the whole spare room goes before the block, which then
// starts at (100, 200).
INSTANTIATE_TEST_SUITE_P(
    Cases, GridTable,
    ::testing::Values(
        GridCase{"upper_left", Corner::UpperLeft, GAxis::Horizontal, TextAnchor::UpperLeft, {}, {0, 0}, {0, 0}, {100, 0}, {100, 50}},
        GridCase{"padding_spacing", Corner::UpperLeft, GAxis::Horizontal, TextAnchor::UpperLeft, {10, 0, 20, 0}, {5, 4}, {10, 20}, {115, 20}, {115, 74}},
        GridCase{"upper_right", Corner::UpperRight, GAxis::Horizontal, TextAnchor::UpperLeft, {}, {0, 0}, {200, 0}, {100, 0}, {100, 50}},
        GridCase{"lower_left", Corner::LowerLeft, GAxis::Horizontal, TextAnchor::UpperLeft, {}, {0, 0}, {0, 50}, {100, 50}, {100, 0}},
        GridCase{"lower_right_centred", Corner::LowerRight, GAxis::Horizontal, TextAnchor::MiddleCenter, {}, {0, 0}, {250, 150}, {150, 150}, {150, 100}},
        GridCase{"vertical_axis", Corner::UpperLeft, GAxis::Vertical, TextAnchor::UpperLeft, {}, {0, 0}, {0, 0}, {0, 50}, {200, 0}},
        GridCase{"bottom_right_aligned", Corner::UpperLeft, GAxis::Horizontal, TextAnchor::LowerRight, {}, {0, 0}, {100, 200}, {200, 200}, {200, 250}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LayoutTest, FrameLayoutFollowsChangesAndIdlesOtherwise) {
    Engine engine;
    GameObject& canvas = MakeCanvas(engine);
    GameObject& list = Container(canvas, {300, 600});
    VerticalLayoutGroup& v = list.AddComponent<VerticalLayoutGroup>();
    v.SetSpacing(10);
    // The rows need 170 of the 600 available. Forced expansion would spread the rest among them,
    // and the expected offsets count on rows of exactly their preferred 50.
    v.SetChildForceExpandHeight(false);
    v.SetChildControlHeight(true);
    for (int i = 0; i < 3; ++i) {
        GameObject& row = list.CreateChild("row" + std::to_string(i));
        row.AddComponent<LayoutElement>().SetPreferredHeight(50);
    }
    engine.Step(0.016f);
    // Two rows and two gaps lie above the third one: 2 * (50 + 10) = 120.
    EXPECT_EQ(TopLeft(*list.GetChild(2)), Vec2(0, 120));
    EXPECT_EQ(list.GetChild(2)->rect().rect().size(), Vec2(300, 50));
    // The version stands in for "was this rectangle touched": if it is unchanged after another
    // step, the idle frame wrote nothing to the row.
    const unsigned settled = list.GetChild(2)->rect().version();
    engine.Step(0.016f);
    EXPECT_EQ(list.GetChild(2)->rect().version(), settled) << "nothing changed, nothing laid out";
    list.GetChild(0)->SetActive(false);  // a hidden row leaves the layout
    engine.Step(0.016f);
    // The hidden row gives up its gap as well as its height, leaving 50 + 10 above. With the
    // middle row then at 100, this becomes 110.
    EXPECT_EQ(TopLeft(*list.GetChild(2)), Vec2(0, 60));
    list.GetChild(1)->GetComponent<LayoutElement>()->SetPreferredHeight(100);
    engine.Step(0.016f);
    EXPECT_EQ(TopLeft(*list.GetChild(2)), Vec2(0, 110));
}

TEST(LayoutTest, ContentSizeFitterSizesTextToItsPreferredSize) {
    Engine engine;
    GameObject& canvas = MakeCanvas(engine);
    GameObject& label = canvas.CreateChild("label");
    Text& t = label.AddComponent<Text>();
    t.SetFontSize(40);
    t.SetHorizontalOverflow(Text::HorizontalWrapMode::Overflow);
    t.SetText("WORDS");
    ContentSizeFitter& f = label.AddComponent<ContentSizeFitter>();
    f.SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    f.SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    engine.Step(0.016f);
    EXPECT_EQ(label.rect().rect().size(), Vec2(100, 48));  // headless: 20 per letter, 1.2 x size per line
    // Setting the text must by itself request a new layout, as nothing else here does; two letters
    // at 20 give the 40 checked below.
    t.SetText("HI");
    engine.Step(0.016f);
    EXPECT_EQ(label.rect().rect().size(), Vec2(40, 48));
}

TEST(LayoutTest, WrappedTextHeightFollowsTheWidthSetFirst) {
    Engine engine;
    GameObject& canvas = MakeCanvas(engine);
    GameObject& column = Container(canvas, {200, 800});
    VerticalLayoutGroup& v = column.AddComponent<VerticalLayoutGroup>();
    v.SetChildForceExpandHeight(false);
    GameObject& label = column.CreateChild("label");
    Text& t = label.AddComponent<Text>();
    t.SetFontSize(20);  // 10 per letter, 24 per line
    t.SetText("AAAA BBBB CCCC DDDD EEEE");
    LayoutRebuilder::ForceRebuildLayoutImmediate(column.rect());
    // 200 wide holds "AAAA BBBB CCCC DDD" up to 19 letters: two words and a bit; lines of 14 letters.
    EXPECT_FLOAT_EQ(label.rect().rect().width, 200);
    // At 10 per letter a line holds 20. Four words with their spaces take 19, so the fifth wraps,
    // and two lines of 24 make the height of 48.
    EXPECT_EQ(t.lines().size(), 2u);
    EXPECT_FLOAT_EQ(label.rect().rect().height, 48);
    // The preferred width ignores wrapping: 24 characters at 10 make 240, more than the 200 the
    // column gives.
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(label.rect()), 240);
}

TEST(LayoutTest, FittedColumnOfWrappedTextTakesItsHeightFromTheWidthsJustSet) {
    // The column reports its height from its texts' heights, which depend on the widths it gives
    // them: the widths must be set before the heights are asked for, or one pass sizes it wrong.
    Engine engine;
    GameObject& canvas = MakeCanvas(engine);
    GameObject& column = Container(canvas, {200, 10});
    VerticalLayoutGroup& v = column.AddComponent<VerticalLayoutGroup>();
    v.SetChildForceExpandHeight(false);
    // The fitter and the group share one object: the group reports the height its children need,
    // and the fitter applies it to the column, replacing the initial 10.
    column.AddComponent<ContentSizeFitter>().SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    for (int i = 0; i < 2; ++i) {
        GameObject& label = column.CreateChild("label");
        label.rect().SetSizeDelta({100, 100});  // narrower than the column until laid out
        Text& t = label.AddComponent<Text>();
        t.SetFontSize(20);                       // 10 per letter, 24 per line
        t.SetText("AAAA BBBB CCCC DDDD EEEE");  // two lines at 200, three at 100
    }
    LayoutRebuilder::ForceRebuildLayoutImmediate(column.rect());
    // Two labels of two lines each: 2 * 48. Heights taken at the old width of 100 would be three
    // lines, 72 per label, and give 144 instead.
    EXPECT_FLOAT_EQ(column.rect().rect().height, 96);
    EXPECT_FLOAT_EQ(column.GetChild(1)->rect().rect().height, 48);
    EXPECT_EQ(TopLeft(*column.GetChild(1)), Vec2(0, 48));
}

TEST(LayoutTest, HorizontalGroupSharesSpareRoomByFlexibleWidth) {
    Engine engine;
    GameObject& canvas = MakeCanvas(engine);
    GameObject& bar = Container(canvas, {500, 100});
    HorizontalLayoutGroup& h = bar.AddComponent<HorizontalLayoutGroup>();
    h.SetPadding({10, 10, 0, 0});
    h.SetSpacing(20);
    // Without forced expansion, spare room goes only to children that ask for it, so "a" stays at
    // its preferred 100.
    h.SetChildForceExpandWidth(false);
    GameObject& a = bar.CreateChild("a");
    a.AddComponent<LayoutElement>().SetPreferredWidth(100);
    GameObject& b = bar.CreateChild("b");
    LayoutElement& be = b.AddComponent<LayoutElement>();
    be.SetPreferredWidth(100);
    be.SetFlexibleWidth(1);
    // Left out of the layout completely: it keeps its own position and adds neither width nor a
    // second gap to the sums below.
    GameObject& ignored = bar.CreateChild("ignored");
    ignored.AddComponent<LayoutElement>().SetIgnoreLayout(true);
    ignored.rect().SetAnchoredPosition({7, 7});
    LayoutRebuilder::ForceRebuildLayoutImmediate(bar.rect());
    EXPECT_EQ(TopLeft(a), Vec2(10, 0));
    EXPECT_FLOAT_EQ(a.rect().rect().width, 100);
    // Starts after the left padding, "a" and one gap: 10 + 100 + 20. Of the 500, padding and gap
    // leave 460; the preferred widths use 200, and the remaining 260 all go to the only flexible
    // child, making it 360 wide.
    EXPECT_EQ(TopLeft(b), Vec2(130, 0));
    EXPECT_FLOAT_EQ(b.rect().rect().width, 360);
    EXPECT_EQ(ignored.rect().anchoredPosition(), Vec2(7, 7));
    // Padding and the gap are part of the preferred width, 20 + 100 + 100 + 20, while flexible
    // room is not.
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(bar.rect()), 240);
}

// A layout group of our own: the four steps run horizontal input, set horizontal, vertical input,
// set vertical, and children come before parents for the inputs.
class StepRecorder : public LayoutGroup {
public:
    // Must be set before the first layout runs, since the steps write through it unchecked; the
    // test does so right after AddComponent.
    std::string* log = nullptr;
    void CalculateLayoutInputHorizontal() override {
        LayoutGroup::CalculateLayoutInputHorizontal();
        *log += name() + ".ih ";
    }
    // This step and the two after it only log: they report no height and place no children, so the
    // test sees the order of calls and nothing of their effect.
    void CalculateLayoutInputVertical() override { *log += name() + ".iv "; }
    void SetLayoutHorizontal() override { *log += name() + ".sh "; }
    void SetLayoutVertical() override { *log += name() + ".sv "; }
};

TEST(LayoutTest, CustomGroupStepsRunInOrder) {
    Engine engine;
    GameObject& canvas = MakeCanvas(engine);
    std::string log;
    GameObject& outer = Container(canvas, {100, 100});
    // The log entries begin with the object's name, and Container calls its object "container", so
    // it has to be renamed to match the expected string.
    outer.SetName("outer");
    outer.AddComponent<StepRecorder>().log = &log;
    GameObject& inner = outer.CreateChild("inner");
    inner.AddComponent<StepRecorder>().log = &log;
    engine.Step(0.016f);
    // Inputs go from child to parent because a parent sums up what its children need; setting goes
    // from parent to child because a child arranges itself within the size it was given. The
    // horizontal axis is finished before the vertical one starts, so heights can depend on widths.
    EXPECT_EQ(log, "inner.ih outer.ih outer.sh inner.sh inner.iv outer.iv outer.sv inner.sv ");
    log.clear();
    engine.Step(0.016f);
    EXPECT_EQ(log, "");
    // The new child has no layout component of its own; being added is enough to mark the group,
    // and the rebuild then starts at "outer".
    inner.CreateChild("new");
    engine.Step(0.016f);
    EXPECT_EQ(log, "inner.ih outer.ih outer.sh inner.sh inner.iv outer.iv outer.sv inner.sv ")
        << "a change below rebuilds from the top of the nested groups";
}

}  // namespace
}  // namespace lg
