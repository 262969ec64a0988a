// A window turned or resized while the game runs: home, the level list, a level and the letter
// picker keep their rows and stay on the screen at every step; a wide window puts the list
// beside the board and the categories beside the cards above them, and a popup's caption keeps
// most of the size it has in the same window upright.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "play_scene_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "src/game/highlight_letter_popup.h"
#include "src/playfield/playfield_layout.h"
#include "src/playfield/word_list.h"
#include "src/playfield/word_list_item.h"
#include "src/ui/popup_manager.h"
#include "src/ui/screen_manager.h"

namespace lg::test {
namespace {

// An upright rectangle in canvas units with y growing upwards, so width() and height() are
// non-negative only while left <= right and bottom <= top. BoxOf guarantees that order.
struct Box {
    float left, bottom, right, top;
    float width() const { return right - left; }
    float height() const { return top - bottom; }
};
Box BoxOf(const GameObject& g) {
    Vec2 c[4];
    // The box starts at the first corner and grows over all four, so the result doesn't depend on
    // the order in which the corners come.
    g.rect().GetWorldCorners(c);
    Box b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const Vec2& p : c) {
        b.left = std::min(b.left, p.x);
        b.right = std::max(b.right, p.x);
        b.bottom = std::min(b.bottom, p.y);
        b.top = std::max(b.top, p.y);
    }
    return b;
}
// Tolerance, in the units of the boxes, that keeps rounding in the layout from failing a check
// where two edges should meet exactly.
constexpr float kSlack = 0.5f;
bool Inside(const Box& in, const Box& out) {
    return in.left >= out.left - kSlack && in.right <= out.right + kSlack && in.bottom >= out.bottom - kSlack &&
           in.top <= out.top + kSlack;
}
// Strict comparisons: boxes that only touch along an edge do not overlap, so a row lying exactly
// against the screen's border counts as off it.
bool Overlaps(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}
// Appends matches in depth-first order, a parent before its children. An inactive object ends the
// walk for its whole branch, so active children under a hidden parent are left out.
void Collect(GameObject& g, const std::string& name, std::vector<GameObject*>* out) {
    if (!g.activeSelf()) return;
    if (g.name() == name) out->push_back(&g);
    for (const auto& child : g.children()) Collect(*child, name, out);
}
std::string Name(Vec2 w) { return std::to_string(static_cast<int>(w.x)) + "x" + std::to_string(static_cast<int>(w.y)); }

struct TurnCase {
    const char* name;
    // Order matters: each size is reached from the one before, so ending on the first size again
    // tests the turn back as well.
    std::vector<Vec2> windows;  // in pixels, one after the other
};

class PlaySceneOrientationTest : public PlaySceneFixture, public ::testing::WithParamInterface<TurnCase> {
protected:
    void SetUp() override {
        MakeDataFolder("lg_orientation_");
        StartScene();
        gm->m_LoadingPanel->SetActive(false);
        gm->SetCoins(500);
    }
    void TearDown() override {
        Quit();
        RemoveDataFolder();
    }
    // The layout has to run before any box is read, hence the steps after the size change; a check
    // made straight after SetScreenSize could see the old positions.
    void Resize(Vec2 window) {
        Canvas::SetScreenSize(window);
        Step(3);
    }
    // The canvas's own box comes from the same corner call as the boxes compared with it, so no
    // conversion from window pixels is needed.
    Box Screen() const { return BoxOf(*GameObject::Find("Canvas")); }
    /// The active objects of that name that show at least partly on the screen.
    std::vector<Box> OnScreen(const char* name) const {
        std::vector<Box> found;
        const Box screen = Screen();
        std::vector<GameObject*> all;
        Collect(*GameObject::Find("Canvas"), name, &all);
        for (GameObject* g : all)
            if (Overlaps(BoxOf(*g), screen)) found.push_back(BoxOf(*g));
        return found;
    }
    // A square window is not wide: 1000x1000 gives false and is held to the upright expectations
    // on home and in the level list.
    bool Wide(Vec2 window) const { return window.x > window.y; }

    void CheckHome(Vec2 window) {
        SCOPED_TRACE("home at " + Name(window));
        const std::vector<Box> rows = OnScreen("category_row");
        EXPECT_GE(rows.size(), 2u);
        const Box screen = Screen();
        // Only the sides are checked, because OnScreen also returns rows cut off by the top or
        // bottom edge.
        for (const Box& r : rows) EXPECT_TRUE(r.left >= screen.left - kSlack && r.right <= screen.right + kSlack);
        const Box card = BoxOf(*GameObject::Find("continue_button"));
        EXPECT_TRUE(Inside(card, screen));
        EXPECT_TRUE(Inside(BoxOf(*GameObject::Find("name_row")), screen));
        // Wide: the categories stand beside the cards; upright, under them.
        for (const Box& r : rows) {
            if (Wide(window)) {
                EXPECT_GE(r.left, card.right);
            } else {
                EXPECT_LE(r.top, card.bottom + kSlack);
            }
        }
    }
    void CheckLevels(Vec2 window) {
        SCOPED_TRACE("level list at " + Name(window));
        const std::vector<Box> tiles = OnScreen("level_tile");
        EXPECT_GE(tiles.size(), 6u);
        const Box screen = Screen();
        // Counts columns by distinct left edges; edges less than 1 unit apart are one column.
        // Tiles with left edges 10, 110, 210, 10, 110, 210 make three columns.
        std::vector<float> columns;
        for (const Box& t : tiles) {
            EXPECT_TRUE(t.left >= screen.left - kSlack && t.right <= screen.right + kSlack);
            if (std::none_of(columns.begin(), columns.end(), [&](float x) { return std::abs(x - t.left) < 1; }))
                columns.push_back(t.left);
        }
        EXPECT_GE(columns.size(), Wide(window) ? 5u : 3u) << "tiles a row";
    }
    void CheckLevel(Vec2 window) {
        SCOPED_TRACE("a level at " + Name(window));
        const Box screen = Screen();
        const Box grid = BoxOf(*GameObject::Find("grid_panel"));
        const Box list = BoxOf(*GameObject::Find("word_list_panel"));
        const Box hints = BoxOf(*GameObject::Find("hint_bar"));
        EXPECT_TRUE(Inside(grid, screen));
        EXPECT_TRUE(Inside(list, screen));
        EXPECT_TRUE(Inside(hints, screen));
        // The play area's own shape decides: a square window leaves an area wider than tall.
        GameObject* play = GameObject::Find("play_area");
        const Box area = BoxOf(*play);
        // Unless its cells have reached their largest size, the board takes the area's short side.
        const PlayfieldLayout::Input& in = play->GetComponent<PlayfieldLayout>()->settings;
        // The width of a board whose cells are all at the maximum, with padding on both sides.
        // With cells of 100, 8 columns and padding of 10 it is 820. On a short side of 1500 such a
        // board misses the 900 that the 0.6 rule asks for, yet passes because it can't grow
        // further.
        const float largest = in.maxCellSize * static_cast<float>(gm->ActiveBoard()->cols) + 2 * in.panelPadding;
        const float shortSide = std::min(area.width(), area.height());
        EXPECT_TRUE(grid.width() >= 0.6f * shortSide || grid.width() >= largest - 1) << grid.width();
        // Checked one way only: a wide window must give a wide area, but a wide area may also come
        // from a window that isn't wide.
        if (Wide(window)) {
            EXPECT_GT(area.width(), area.height());
        }
        if (area.width() > area.height()) {
            EXPECT_GE(list.left, grid.right) << "the list beside the board";
            EXPECT_GE(hints.left, grid.right);
        } else {
            EXPECT_LE(list.top, grid.bottom + kSlack) << "the list under the board";
        }
        // Holds in both arrangements: the hint bar sits below the word list.
        EXPECT_GE(list.bottom, hints.top - kSlack);
        ASSERT_TRUE(gm->wordList);
        // Without this an empty list would pass the loop below with nothing checked. The loop
        // tests each item for null before its box is read.
        EXPECT_FALSE(gm->wordList->wordListItems().empty());
        for (const auto& [word, item] : gm->wordList->wordListItems())
            EXPECT_TRUE(item && Inside(BoxOf(item->gameObject()), list)) << word;
    }
    /// The letter picker's caption height on the screen, in pixels.
    float CheckLetterPicker(Vec2 window) {
        SCOPED_TRACE("the letter picker at " + Name(window));
        // A gtest ASSERT can't be used in a function that returns a value, so a missing popup is
        // recorded by EXPECT and the early return keeps the lookups below from using null.
        GameObject* root = GameObject::Find(HighlightLetterPopupData::kId);
        EXPECT_TRUE(root && root->activeInHierarchy());
        if (!root) return 0;
        const Box screen = Screen();
        EXPECT_TRUE(Inside(BoxOf(*root->FindChild("panel/card")), screen));
        EXPECT_TRUE(Inside(BoxOf(*root->FindChild("panel/card/cancel_button")), screen));
        const Box caption = BoxOf(*root->FindChild("panel/card/caption"));
        // The scale factor can differ between window sizes, so heights in canvas units can't be
        // compared directly. A caption 40 units high at a factor of 1.5 is 60 pixels.
        return caption.height() * Canvas::Main()->scaleFactor();
    }
};

TEST_P(PlaySceneOrientationTest, EveryScreenKeepsItsRowsOnTheScreenThroughEveryTurn) {
    const std::vector<Vec2>& windows = GetParam().windows;
    // Home is shown again after each resize, whereas the level list, the level and the letter
    // picker below are opened once and then resized while open, so they must rearrange what is
    // already there.
    for (Vec2 w : windows) {
        Resize(w);
        ScreenManager::Instance()->Show("main");
        Step(60);
        CheckHome(w);
    }
    const CategoryInfo category = gm->CategoryInfos().front();
    gm->SetActiveCategory(category);
    ScreenManager::Instance()->Show("levels");
    Step(60);
    for (Vec2 w : windows) {
        Resize(w);
        CheckLevels(w);
    }
    gm->StartLevel(category, 0);
    Step(120);
    for (Vec2 w : windows) {
        Resize(w);
        CheckLevel(w);
    }
    GameObject* button = GameObject::Find("letter_hint_button");
    ASSERT_TRUE(button);
    // The picker is opened through the button itself, in whatever window size the level loop ended
    // on, and stays open for all the resizes that follow.
    button->GetComponent<Button>()->Press();
    Step(60);
    ASSERT_TRUE(PopupManager::Instance()->IsOpen(HighlightLetterPopupData::kId));
    for (Vec2 w : windows) {
        Resize(w);
        const float caption = CheckLetterPicker(w);
        // The same window upright: a turned phone keeps most of its text size.
        Resize({std::min(w.x, w.y), std::max(w.x, w.y)});
        const float upright = CheckLetterPicker({std::min(w.x, w.y), std::max(w.x, w.y)});
        // If the caption is 60 pixels high upright, it must be at least 42 in the window as given.
        EXPECT_GE(caption, 0.7f * upright) << "the caption at " << Name(w) << " against upright";
    }
}

// The last case ends on a square window, where CheckLevel has to go by the play area's shape. The
// names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Windows, PlaySceneOrientationTest,
    ::testing::Values(TurnCase{"PhoneTurnedAndBack", {{1170, 2532}, {2532, 1170}, {1170, 2532}}},
                      TurnCase{"SmallPhoneTurnedAndBack", {{540, 960}, {960, 540}, {540, 960}}},
                      TurnCase{"TabletTurnedAndBack", {{1536, 2048}, {2048, 1536}, {1536, 2048}}},
                      TurnCase{"DesktopWindowResized", {{1280, 800}, {800, 1280}, {1920, 1080}, {1000, 1000}}}),
    [](const ::testing::TestParamInfo<TurnCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace lg::test
