// The menus' rows, tiles and top bar against a game manager: a category row's progress and lock
// display, a level tile's one mark, and the top bar's fades and level label on screen switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/text_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "src/game/game_manager.h"
#include "src/screens/category_list_item.h"
#include "src/screens/level_list_item.h"
#include "src/ui/progress_bar.h"
#include "src/ui/screen.h"
#include "src/ui/screen_manager.h"
#include "src/screens/top_bar.h"

namespace lg {
namespace {

// Seconds per frame. The fades below are judged by frames: under way after three (0.3 s), finished
// after six (0.6 s).
constexpr float kFrame = 0.1f;

// Makes a category with the given number of placeholder level files. Their content is just "{}",
// so such a category serves for counts, names and locks, not for loading a board.
CategoryInfo MakeCategory(const std::string& saveId, int levels, CategoryInfo::LockType lock = CategoryInfo::LockType::None,
                          int price = 0) {
    CategoryInfo c;
    c.saveId = saveId;
    c.displayName = "Name of " + saveId;
    c.lockType = lock;
    c.unlockAmount = price;
    for (int i = 0; i < levels; ++i) c.levelFiles.push_back(TextAsset::FromString(saveId + std::to_string(i), "{}"));
    return c;
}

// Builds a small scene with a canvas, a game manager holding three categories and a screen manager
// with three screens. The pointers refer to objects that belong to the scene; the fixture does not
// own them and must not delete them.
class MenuItemsTest : public ::testing::Test {
protected:
    Engine engine;
    LogCapture log;
    GameManager* gm = nullptr;
    ScreenManager* screens = nullptr;
    GameObject* canvas = nullptr;

    void SetUp() override {
        // The scene's builder fills in canvas, gm and screens, so they are null until the scene
        // has been built.
        engine.scenes().Register("s", [this](Scene& scene) {
            GameObject& c = scene.CreateRoot("Canvas");
            c.AddComponent<Canvas>();
            canvas = &c;
            gm = &scene.CreateRoot("game_manager").AddComponent<GameManager>();
            // One category for each kind of lock: none, coins and keys. Tests pick them by
            // position, 0, 1 and 2, so their order matters.
            gm->categoryInfos = {MakeCategory("animals", 30), MakeCategory("art", 27, CategoryInfo::LockType::Coins, 150),
                                 MakeCategory("birds", 10, CategoryInfo::LockType::Keys, 2)};
            screens = &scene.CreateRoot("screen_manager").AddComponent<ScreenManager>();
            for (const char* id : {"main", "levels", "game"}) {
                Screen& s = c.CreateChild(id).AddComponent<Screen>();
                s.id = id;
                screens->screens.push_back(Ref<Screen>(&s));
            }
        });
        engine.scenes().LoadScene("s");
        engine.Step(kFrame);
    }
    Text& AddText(GameObject& parent, const char* name, const std::string& text = "") {
        Text& t = parent.CreateChild(name).AddComponent<Text>();
        t.SetText(text);
        return t;
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Step(kFrame);
    }
};

TEST_F(MenuItemsTest, ACategoryRowShowsItsProgressOrItsLockAndPrice) {
    GameObject& g = canvas->CreateChild("row");
    CategoryListItem& row = g.AddComponent<CategoryListItem>();
    row.nameText = &AddText(g, "name");
    row.levelProgressText = &AddText(g, "progress");
    // "untouched" is a marker: if it is still there after Setup, the row wrote no amount to that
    // label.
    row.coinsUnlockAmountText = &AddText(g, "coins", "untouched");
    row.keysUnlockAmountText = &AddText(g, "keys", "untouched");
    row.backgroundImage = &g.CreateChild("bg").AddComponent<Image>();
    row.progressBarContainer = &g.CreateChild("progress_container");
    row.lockedContainer = &g.CreateChild("locked_container");
    row.coinsUnlockContainer = &row.lockedContainer->CreateChild("coins_container");
    row.keysUnlockContainer = &row.lockedContainer->CreateChild("keys_container");
    GameObject& track = row.progressBarContainer->CreateChild("track");
    track.rect().SetSizeDelta({400, 30});
    GameObject& fill = track.CreateChild("fill");
    ProgressBar& bar = row.progressBarContainer->AddComponent<ProgressBar>();
    // The fill is sized within the track, so the bar needs both: the track's width of 400 is the
    // room that a full bar can take.
    bar.barFillArea = &track.rect();
    bar.bar = &fill.rect();
    row.levelProgressBar = &bar;
    Step();

    const CategoryInfo& animals = gm->categoryInfos[0];
    row.Setup(animals);
    EXPECT_EQ(row.nameText->text(), "Name of animals");
    // A category with no entry among the last completed levels counts as having none done.
    EXPECT_EQ(row.levelProgressText->text(), "0 / 30");
    EXPECT_FLOAT_EQ(bar.progress(), 0.0f);
    EXPECT_TRUE(row.progressBarContainer->activeSelf());
    EXPECT_FALSE(row.lockedContainer->activeSelf());
    EXPECT_EQ(row.coinsUnlockAmountText->text(), "untouched") << "no lock: no amount written";
    EXPECT_EQ(row.keysUnlockAmountText->text(), "untouched");
    // The stored value is the index of the last completed level, counted from zero, so 4 means
    // that five levels are done: "5 / 30".
    gm->LastCompletedLevels()["animals"] = 4;
    row.Setup(animals);
    EXPECT_EQ(row.levelProgressText->text(), "5 / 30");
    EXPECT_FLOAT_EQ(bar.progress(), 5.0f / 30.0f);
    // progress() holds the new value right after Setup, while the width of the fill is looked at
    // only after a frame has run.
    Step();
    EXPECT_FLOAT_EQ(fill.rect().sizeDelta().x, bar.BarWidthFor(5.0f / 30.0f));

    // The cases reuse one row, as a recycled list row would be, so Setup has to set every
    // container again whatever the previous category left.
    const struct {
        int category;
        bool unlocked;
        bool coinsShown;
        const char* coins;
        const char* keys;
    } cases[] = {
        {1, false, true, "150", "untouched"},
        {1, true, true, "150", "untouched"},  // the price is written whether locked or not
        {2, false, false, "untouched", "2"},
    };
    for (const auto& c : cases) {
        const CategoryInfo& category = gm->categoryInfos[static_cast<std::size_t>(c.category)];
        SCOPED_TRACE(category.saveId + (c.unlocked ? " unlocked" : " locked"));
        // Emptied for each case, or an unlock from an earlier one would carry over.
        gm->UnlockedCategories().clear();
        if (c.unlocked) gm->UnlockedCategories().insert(category.saveId);
        row.coinsUnlockAmountText->SetText("untouched");
        row.keysUnlockAmountText->SetText("untouched");
        row.Setup(category);
        EXPECT_EQ(row.lockedContainer->activeSelf(), !c.unlocked);
        EXPECT_EQ(row.progressBarContainer->activeSelf(), c.unlocked);
        // activeSelf is the object's own flag. The coins container stays switched on even in the
        // unlocked case, where it is its parent, the locked container, that is off.
        EXPECT_EQ(row.coinsUnlockContainer->activeSelf(), c.coinsShown);
        EXPECT_EQ(row.keysUnlockContainer->activeSelf(), !c.coinsShown);
        EXPECT_EQ(row.coinsUnlockAmountText->text(), c.coins);
        EXPECT_EQ(row.keysUnlockAmountText->text(), c.keys);
    }
}

TEST_F(MenuItemsTest, ALevelTileShowsExactlyOneMark) {
    GameObject& g = canvas->CreateChild("tile");
    LevelListItem& tile = g.AddComponent<LevelListItem>();
    tile.levelText = &AddText(g, "label", "before");
    tile.completedIcon = &g.CreateChild("completed");
    tile.lockedIcon = &g.CreateChild("locked");
    tile.playIcon = &g.CreateChild("play");
    Step();

    tile.Setup(3);  // no active category: every mark hidden, the label as it was
    EXPECT_FALSE(tile.completedIcon->activeSelf() || tile.lockedIcon->activeSelf() || tile.playIcon->activeSelf());
    EXPECT_EQ(tile.levelText->text(), "before");

    gm->SetActiveCategory(gm->categoryInfos[0]);
    enum Mark { kCompleted, kLocked, kPlay };
    // The mark follows from the last completed index: with 4, levels 0 to 4 are completed, 5 can
    // be played and 6 is locked. Without an entry level 0 can be played and level 1 is locked.
    // With locking disabled, a level that would be locked can be played, but a completed one still
    // shows as completed.
    const struct {
        int lastCompleted;  // -2: no entry
        bool noLocking;
        int level;
        Mark mark;
    } cases[] = {
        {-2, false, 0, kPlay},      {-2, false, 1, kLocked}, {4, false, 4, kCompleted}, {4, false, 5, kPlay},
        {4, false, 6, kLocked},     {4, false, 0, kCompleted}, {-2, true, 9, kPlay},    {9, true, 3, kCompleted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.lastCompleted) + " " + std::to_string(c.level));
        gm->LastCompletedLevels().clear();
        // The entry is left out rather than stored as -2, so that the missing key itself is
        // tested.
        if (c.lastCompleted > -2) gm->LastCompletedLevels()["animals"] = c.lastCompleted;
        gm->disableLevelLocking = c.noLocking;
        tile.Setup(c.level);
        EXPECT_EQ(tile.completedIcon->activeSelf(), c.mark == kCompleted);
        EXPECT_EQ(tile.lockedIcon->activeSelf(), c.mark == kLocked);
        EXPECT_EQ(tile.playIcon->activeSelf(), c.mark == kPlay);
        // Indexes count from zero and labels from one: index 4 reads "LEVEL 5".
        EXPECT_EQ(tile.levelText->text(), "LEVEL " + std::to_string(c.level + 1));
    }

    // A category outside the table keeps the label its recycled tile showed.
    gm->disableLevelLocking = false;
    gm->SetActiveCategory(MakeCategory("puzzles", 5));
    tile.Setup(2);
    // The last case set up level index 3, so the label still reads "LEVEL 4"; a fresh label for
    // index 2 would have been "LEVEL 3".
    EXPECT_EQ(tile.levelText->text(), "LEVEL " + std::to_string(cases[7].level + 1));
    // "puzzles" has no completed entry, so index 2 is beyond the first playable level. Locking was
    // turned on again above because the last case had left it off, which would have made this tile
    // playable.
    EXPECT_TRUE(tile.lockedIcon->activeSelf());
}

TEST_F(MenuItemsTest, TheTopBarFadesOnLeavingHomeAndShowsTheLevelOnlyInProgressGames) {
    GameObject& g = canvas->CreateChild("top_bar");
    TopBar& bar = g.AddComponent<TopBar>();
    bar.backButton = &g.CreateChild("back").AddComponent<CanvasGroup>();
    bar.mainScreenContainer = &g.CreateChild("home").AddComponent<CanvasGroup>();
    bar.categoryContainer = &g.CreateChild("category").AddComponent<CanvasGroup>();
    bar.categoryNameText = &AddText(*bar.categoryContainer->gameObject().parent(), "name");
    bar.levelNumberText = &AddText(g, "level");
    bar.coinAmountText = &AddText(g, "coins");
    bar.keyAmountText = &AddText(g, "keys");
    gm->SetCoins(42);
    gm->SetKeys(3);
    Step();
    // The bar starts on the home screen, where there is nothing to go back to.
    EXPECT_EQ(bar.backButton->alpha(), 0.0f);
    EXPECT_EQ(bar.coinAmountText->text(), "42");
    EXPECT_EQ(bar.keyAmountText->text(), "3");
    EXPECT_FALSE(bar.levelNumberText->gameObject().activeSelf());

    gm->SetActiveCategory(gm->categoryInfos[0]);
    // The category is made active before the switch, because the bar's category name is expected
    // as soon as Show returns.
    screens->Show("levels");
    EXPECT_EQ(bar.categoryNameText->text(), "Name of animals");
    EXPECT_EQ(bar.backButton->alpha(), 0.0f) << "the fade starts with the next frame";
    EXPECT_EQ(bar.mainScreenContainer->alpha(), 1.0f);
    EXPECT_FALSE(bar.mainScreenContainer->blocksRaycasts()) << "what fades out takes no taps";
    // Three frames catch the fade midway, so alpha must lie strictly between 0 and 1; a jump to
    // the end value would fail here. Three more must finish it.
    Step(3);
    EXPECT_GT(bar.backButton->alpha(), 0.0f);
    EXPECT_LT(bar.backButton->alpha(), 1.0f);
    Step(3);
    EXPECT_EQ(bar.backButton->alpha(), 1.0f);
    EXPECT_EQ(bar.categoryContainer->alpha(), 1.0f);
    EXPECT_EQ(bar.mainScreenContainer->alpha(), 0.0f);

    gm->SetActiveGameMode(GameManager::GameMode::Progress);
    // Mode and level index are set before the game screen is shown, as the label is decided on the
    // switch. Index 2 reads "LEVEL 3".
    gm->SetActiveLevelIndex(2);
    screens->Show("game");
    Step();
    EXPECT_TRUE(bar.levelNumberText->gameObject().activeSelf());
    EXPECT_EQ(bar.levelNumberText->text(), "LEVEL 3");
    EXPECT_EQ(bar.backButton->alpha(), 1.0f) << "neither end is home: no fade";
    // Going back to the level list hides the label at once, without a frame in between.
    screens->Back();
    EXPECT_FALSE(bar.levelNumberText->gameObject().activeSelf());
    // The level index is still 2 here, so it must be the mode that keeps the label hidden.
    gm->SetActiveGameMode(GameManager::GameMode::Casual);
    screens->Show("game");
    EXPECT_FALSE(bar.levelNumberText->gameObject().activeSelf()) << "a casual board has no level";

    // Home is reached straight from the game screen, and the first fade has to run in reverse.
    screens->Home();
    Step(6);
    EXPECT_EQ(bar.backButton->alpha(), 0.0f);
    EXPECT_EQ(bar.mainScreenContainer->alpha(), 1.0f);
    // Taps were turned off when the home part faded out. They must come back with it, or its
    // buttons would be visible but dead.
    EXPECT_TRUE(bar.mainScreenContainer->blocksRaycasts());
}

}  // namespace
}  // namespace lg
