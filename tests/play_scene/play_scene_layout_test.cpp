// The game screen's play area on phones of every shape: the grid takes the width, the word list
// stays inside its panel and the panels stay on the screen, for every difficulty with the
// longest words of any category.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "play_scene_fixture.h"
#include "engine/ui/rect_transform.h"
#include "src/playfield/word_list.h"
#include "src/playfield/word_list_item.h"
#include "engine/ui/text.h"
#include "src/playfield/playfield_layout.h"
#include "src/ui/screen_manager.h"
#include "src/ui/text_size.h"

namespace lg::test {
namespace {

// Lays out the game screen for a difficulty, a screen shape and a text size, and measures the
// result in world coordinates. The test builds a board by hand with the difficulty's grid size and
// its longest words, hands it to the game manager and steps until the layout has settled.
// CornersOf turns a transform into an upright box and Inside compares two boxes with a small
// tolerance. The screen size must be set before the scene starts, and the text size before the
// board is set up.
struct Corners {
    float left, bottom, right, top;
};
// Starts from the first corner and widens over all four, so the box is right whatever order the
// corners come in.
Corners CornersOf(const GameObject& g) {
    Vec2 c[4];
    g.rect().GetWorldCorners(c);
    Corners r{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const Vec2& p : c) {
        r.left = std::min(r.left, p.x);
        r.right = std::max(r.right, p.x);
        r.bottom = std::min(r.bottom, p.y);
        r.top = std::max(r.top, p.y);
    }
    return r;
}
// Tolerance for float rounding: with an edge at 540, a panel reaching 540.4 still counts as inside
// and one reaching 540.6 does not.
constexpr float kSlack = 0.5f;
bool Inside(const Corners& in, const Corners& out) {
    return in.left >= out.left - kSlack && in.right <= out.right + kSlack && in.bottom >= out.bottom - kSlack &&
           in.top <= out.top + kSlack;
}

struct ScreenShape {
    // Becomes part of the test's name through CaseName, so it may hold only letters, digits and
    // underscores.
    const char* name;
    Vec2 pixels;
};
struct LayoutCase {
    // Index into the manager's difficultyInfos and into the four names in CaseName, so it must
    // stay within 0 to 3.
    int difficulty;
    ScreenShape screen;
    TextSize::Level textSize = TextSize::Level::Normal;
};

class PlayfieldLayoutTest : public PlaySceneFixture, public ::testing::WithParamInterface<LayoutCase> {
protected:
    void SetUp() override { MakeDataFolder("lg_layout_"); }
    void TearDown() override {
        Quit();
        // The text scale is static and would carry over into the next test, so it goes back to 1
        // once the scene is gone.
        Text::SetSizeScale(1);
        RemoveDataFolder();
    }

    /// The difficulty's longest words over every category: the list that needs the most room.
    std::vector<std::string> LongestWords(const DifficultyInfo& d) const {
        std::vector<std::string> best;
        std::size_t bestLetters = 0;
        for (const CategoryInfo& category : gm->CategoryInfos()) {
            std::vector<std::string> words = gm->LoadWords(category, d.maxWordLength);
            // A stable sort keeps words of equal length in their loaded order, so the same words
            // are picked on each run.
            std::stable_sort(words.begin(), words.end(), [](const std::string& a, const std::string& b) {
                return Board::LettersOf(a).size() > Board::LettersOf(b).size();
            });
            // Cutting after the sort keeps the longest words. A category with fewer words than
            // maxWords stays short, and the test's size check fails if such a list wins.
            if (static_cast<int>(words.size()) > d.maxWords) words.resize(static_cast<std::size_t>(d.maxWords));
            std::size_t letters = 0;
            for (const std::string& w : words) letters += w.size();
            // Strictly greater, so of two categories with the same total the first one stays.
            if (letters > bestLetters) {
                bestLetters = letters;
                best = words;
            }
        }
        return best;
    }
};

TEST_P(PlayfieldLayoutTest, ListStaysInItsPanelAndThePanelsOnTheScreen) {
    // Replaces the 540 x 960 window that MakeDataFolder set, while no scene exists that could have
    // been laid out for it.
    Canvas::SetScreenSize(GetParam().screen.pixels);
    StartScene();
    TextSize::Choose(GetParam().textSize);
    const DifficultyInfo& d = gm->difficultyInfos.at(static_cast<std::size_t>(GetParam().difficulty));
    auto board = std::make_shared<Board>();
    board->rows = d.boardRowSize;
    board->cols = d.boardColumnSize;
    // The letters do not matter to the layout, so the grid is filled with A and the listed words
    // need not occur in it.
    board->boardCharacters.assign(static_cast<std::size_t>(board->rows),
                                  std::vector<Board::Letter>(static_cast<std::size_t>(board->cols), U'A'));
    board->words = LongestWords(d);
    ASSERT_EQ(static_cast<int>(board->words.size()), d.maxWords);
    ScreenManager::Instance()->Show("game");
    gm->SetupGame(board);
    // Forty frames are two thirds of a second, time for the screen change and the layout to finish
    // before anything is measured.
    Step(40);

    GameObject* canvas = GameObject::Find("Canvas");
    GameObject* grid = GameObject::Find("grid_panel");
    GameObject* panel = GameObject::Find("word_list_panel");
    GameObject* hintBar = GameObject::Find("hint_bar");
    ASSERT_TRUE(canvas && grid && panel && hintBar);
    const Corners screen = CornersOf(*canvas);
    const Corners gridPanel = CornersOf(*grid);
    const Corners listPanel = CornersOf(*panel);
    const Corners hints = CornersOf(*hintBar);
    EXPECT_TRUE(Inside(gridPanel, screen));
    EXPECT_TRUE(Inside(listPanel, screen));
    // World y grows upwards, so "under" means that the list's top edge is no higher than the
    // grid's bottom edge.
    EXPECT_LE(listPanel.top, gridPanel.bottom) << "the list lies under the grid";
    EXPECT_GE(listPanel.bottom, hints.top) << "and over the hint buttons";
    // The grid takes at least most of the width; with a larger text the list may take the grid
    // down to its least share of the width inside the margins.
    const PlayfieldLayout* layout = engine->FindObjectOfType<PlayfieldLayout>(true);
    ASSERT_TRUE(layout);
    // At the normal size the bound is 60 percent of the screen: a canvas 540 units wide asks for a
    // grid panel of 324, or 323.5 after the slack. For a larger text the bound comes from the
    // layout's own settings and follows them when they change.
    const float leastGrid = GetParam().textSize == TextSize::Level::Normal
                                ? 0.6f * (screen.right - screen.left)
                                : layout->settings.minGridShare * (screen.right - screen.left - 2 * layout->settings.sideMargin);
    EXPECT_GE(gridPanel.right - gridPanel.left, leastGrid - kSlack);

    std::printf("%s: list labels at scale %.2f, grid panel %.0f x %.0f\n",
                 ::testing::UnitTest::GetInstance()->current_test_info()->name(), layout->applied().listScale,
                 layout->applied().gridPanel.x, layout->applied().gridPanel.y);
    const WordList* list = gm->wordList.get();
    ASSERT_TRUE(list);
    // One item per word; without this check a word missing from the list would go unnoticed in the
    // loop below.
    ASSERT_EQ(list->wordListItems().size(), board->words.size());
    for (const auto& [word, item] : list->wordListItems()) {
        ASSERT_TRUE(item);
        EXPECT_TRUE(Inside(CornersOf(item->gameObject()), listPanel)) << word;
    }
    if (GetParam().textSize == TextSize::Level::Normal) return;
    // A larger text costs the grid nothing: back at the normal size it is no bigger.
    TextSize::Choose(TextSize::Level::Normal);
    // The board stays the same; a few frames let the layout respond to the new text size before it
    // is measured again.
    Step(5);
    EXPECT_LE(CornersOf(*grid).right - CornersOf(*grid).left, gridPanel.right - gridPanel.left + kSlack);
}

// Joins difficulty, screen and, for a larger text, the size's name: LayoutCase{0, kSmall} becomes
// EasyAt540x960. Names within one suite must differ, so two cases may not share all three values.
std::string CaseName(const ::testing::TestParamInfo<LayoutCase>& info) {
    static const char* kNames[] = {"Easy", "Medium", "Hard", "Expert"};
    const bool normal = info.param.textSize == TextSize::Level::Normal;
    return std::string(kNames[info.param.difficulty]) + "At" + info.param.screen.name +
           (normal ? "" : std::string("With") + TextSize::kNames[static_cast<int>(info.param.textSize)] + "Text");
}

// This screen and the next are both 9:16 and differ only in pixel count, while kTall is 9:19.5 and
// leaves more height for its width.
constexpr ScreenShape kSmall{"540x960", {540, 960}};
constexpr ScreenShape kMiddle{"720x1280", {720, 1280}};
constexpr ScreenShape kTall{"1080x2340", {1080, 2340}};

INSTANTIATE_TEST_SUITE_P(EveryDifficultyOnEveryPhone, PlayfieldLayoutTest,
                         ::testing::Values(LayoutCase{0, kSmall}, LayoutCase{0, kMiddle}, LayoutCase{0, kTall},
                                           LayoutCase{1, kSmall}, LayoutCase{1, kMiddle}, LayoutCase{1, kTall},
                                           LayoutCase{2, kSmall}, LayoutCase{2, kMiddle}, LayoutCase{2, kTall},
                                           LayoutCase{3, kSmall}, LayoutCase{3, kMiddle}, LayoutCase{3, kTall}),
                         CaseName);

constexpr TextSize::Level kLargest = TextSize::Level::Largest;
// Two screens per difficulty are enough here, since kMiddle has the same shape as kSmall.
INSTANTIATE_TEST_SUITE_P(EveryDifficultyOnEveryPhoneWithTheLargestText, PlayfieldLayoutTest,
                         ::testing::Values(LayoutCase{0, kSmall, kLargest}, LayoutCase{0, kTall, kLargest},
                                           LayoutCase{1, kSmall, kLargest}, LayoutCase{1, kTall, kLargest},
                                           LayoutCase{2, kSmall, kLargest}, LayoutCase{2, kTall, kLargest},
                                           LayoutCase{3, kSmall, kLargest}, LayoutCase{3, kTall, kLargest}),
                         CaseName);

}  // namespace
}  // namespace lg::test
