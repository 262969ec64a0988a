// The text size as a player meets it: normal unless chosen, chosen on the settings popup and
// applied at once to the board on screen (bigger letters, the word list in more rows), kept in
// the preferences for the next start; a stored value the game does not know reads as normal.
#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "play_scene_fixture.h"
#include "app/menu_popups.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "src/playfield/character_grid.h"
#include "src/playfield/character_grid_item.h"
#include "src/playfield/word_list.h"
#include "src/playfield/word_list_item.h"
#include "src/screens/category_list_item.h"
#include "src/screens/category_menu_popup.h"
#include "src/screens/main_screen.h"
#include "src/screens/settings_popup.h"
#include "src/screens/top_bar.h"
#include "src/ui/popup_manager.h"
#include "src/ui/recyclable_list_handler.h"
#include "src/ui/screen_manager.h"
#include "src/ui/text_size.h"

namespace lg::test {
namespace {

// Drives the whole scene: the choice goes in through the popup's button, and the measuring helpers
// read objects already laid out, so a test takes its baselines first and compares them after
// stepping.
class TextSizeTest : public PlaySceneFixture {
protected:
    void SetUp() override { MakeDataFolder("lg_text_size_"); }
    void TearDown() override {
        Quit();
        // The scale is static and outlives the scene, so without this reset the next test would
        // start with enlarged text.
        Text::SetSizeScale(1);
        RemoveDataFolder();
    }
    /// The rows the word list takes on screen.
    std::size_t ListRows() const {
        // Rounding to whole units lets words of one row share a single set entry: corners at 209.6
        // and 210.3 both count as row 210.
        std::set<long> rows;
        for (const auto& [word, item] : gm->wordList->wordListItems()) {
            Vec2 c[4];
            item->gameObject().rect().GetWorldCorners(c);
            rows.insert(std::lround(c[0].y));
        }
        return rows.size();
    }
    /// A word label's height on screen.
    float LabelHeight() const {
        // Corners 0 and 1 are the lower and upper ends of one side, so their difference is the
        // height. The list must hold a word, because the first item is used unchecked.
        Vec2 c[4];
        gm->wordList->wordListItems().begin()->second->gameObject().rect().GetWorldCorners(c);
        return c[1].y - c[0].y;
    }
    float LetterHeight() const {
        const Ref<CharacterGridItem>& item = gm->characterGrid->characterItems().at(0).at(0);
        return item->characterText->gameObject().rect().rect().height;
    }
    // The level's number is the index of its button, so the buttons must stand in the enum's
    // order. The steps give the popup frames to open, apply the choice and close. A failed ASSERT
    // here leaves only this helper, not the calling test.
    void Choose(TextSize::Level level) {
        PopupManager::Instance()->Show(MenuPopups::kSettingsId);
        Step(40);
        SettingsPopup* settings = engine->FindObjectOfType<SettingsPopup>(true);
        ASSERT_TRUE(settings);
        settings->textSizeButtons.at(static_cast<std::size_t>(level))->Press();
        Step(2);
        PopupManager::Instance()->CloseActivePopup();
        Step(30);
    }
};

TEST_F(TextSizeTest, ChosenOnTheSettingsItAppliesToTheBoardAtOnceAndIsKept) {
    StartScene();
    EXPECT_EQ(TextSize::Saved(), TextSize::Level::Normal);
    EXPECT_FLOAT_EQ(Text::sizeScale(), 1);
    // Words that take two rows at the normal size.
    auto board = std::make_shared<Board>();
    // Only the size of the board and its word list matter here, so every letter is the same and no
    // word is given a place.
    board->rows = board->cols = 10;
    board->boardCharacters.assign(10, std::vector<Board::Letter>(10, U'A'));
    board->words = {"ELEPHANT", "KANGAROO", "CROCODILE", "FLAMINGO", "PORCUPINE", "ARMADILLO"};
    ScreenManager::Instance()->Show("game");
    gm->SetupGame(board);
    Step(40);
    ASSERT_TRUE(gm->wordList && gm->characterGrid);
    const std::size_t rows = ListRows();
    ASSERT_EQ(rows, 2u);
    const float letter = LetterHeight();
    const float label = LabelHeight();

    Choose(TextSize::Level::Largest);
    EXPECT_FLOAT_EQ(Text::sizeScale(), TextSize::ScaleOf(TextSize::Level::Largest));
    EXPECT_GT(ListRows(), rows) << "the word list wraps into more rows";
    // The factor keeps a small shift in layout from passing as growth: a label 40 units high has
    // to come out above 48.
    EXPECT_GT(LabelHeight(), label * 1.2f) << "of larger labels";
    EXPECT_GT(LetterHeight(), letter * 1.2f) << "the letters grow";
    Preferences::Reload();  // what the file holds
    // The fallback of -1 is no level, so a key that was never written fails here instead of
    // passing for a stored size.
    EXPECT_EQ(Preferences::GetInt(TextSize::kPreferenceKey, -1), 2);

    Quit();
    // With the static scale back at 1, a large scale after the restart can only come from the
    // stored preference.
    Text::SetSizeScale(1);
    StartScene();
    EXPECT_FLOAT_EQ(Text::sizeScale(), TextSize::ScaleOf(TextSize::Level::Largest)) << "kept for the next start";
    Choose(TextSize::Level::Normal);
    EXPECT_FLOAT_EQ(Text::sizeScale(), 1);
}

TEST_F(TextSizeTest, AStoredSizeTheGameDoesNotKnowReadsAsNormal) {
    // The known levels are 0 to 2, so these values lie just below, just above and far outside the
    // range.
    for (int stored : {-1, 3, 1000}) {
        Preferences::SetInt(TextSize::kPreferenceKey, stored);
        EXPECT_EQ(TextSize::Saved(), TextSize::Level::Normal) << stored;
        TextSize::ApplySaved();
        EXPECT_FLOAT_EQ(Text::sizeScale(), 1) << stored;
    }
}

class LongNameTest : public TextSizeTest, public ::testing::WithParamInterface<TextSize::Level> {};

TEST_P(LongNameTest, ALongCategoryNameShrinksBeforeItOverflows) {
    StartScene();
    // The qualified name matters: a bare Choose would be the fixture's helper, which goes through
    // the settings popup.
    TextSize::Choose(GetParam());
    auto* home = engine->FindObjectOfType<MainScreen>(true);
    auto* bar = engine->FindObjectOfType<TopBar>(true);
    ASSERT_TRUE(home && bar && bar->categoryNameText);
    auto* row = dynamic_cast<CategoryListItem*>(home->categoryListHandler->BoundRow(0));
    ASSERT_TRUE(row && row->nameText && row->menuButton);
    // The menu is opened from the row itself and looked up only after the steps, so its title is
    // already filled when it is measured.
    row->menuButton->Press();
    Step(30);
    auto* menu = engine->FindObjectOfType<CategoryMenuPopup>(true);
    ASSERT_TRUE(menu && menu->titleText);
    const std::string kLong = "Fire Fighting and Rescue";  // longer than any shipped name
    for (Text* name : {bar->categoryNameText.get(), row->nameText.get(), menu->titleText.get()}) {
        const std::string where = name->gameObject().name();
        // Read before the text changes, as this is the size the shorter name got at the same text
        // size and in the same box.
        const int before = name->effectiveFontSize();
        name->SetText(kLong);
        Step(2);
        EXPECT_LT(name->effectiveFontSize(), before) << where;
        // One line means the name shrank instead of wrapping. It is an ASSERT because the next
        // check reads the first line.
        ASSERT_EQ(name->lines().size(), 1u) << where;
        EXPECT_LE(name->lines()[0].width, name->gameObject().rect().rect().width + 0.5f) << where << " overflows";
    }
}

INSTANTIATE_TEST_SUITE_P(AtEverySize, LongNameTest,
                         ::testing::Values(TextSize::Level::Normal, TextSize::Level::Large, TextSize::Level::Largest),
                         [](const ::testing::TestParamInfo<TextSize::Level>& info) {
                             // The level's number picks its name, so kNames must follow the enum's
                             // order, and each entry must be a valid test name: letters, digits
                             // and underscores.
                             return std::string(TextSize::kNames[static_cast<int>(info.param)]);
                         });

}  // namespace
}  // namespace lg::test
