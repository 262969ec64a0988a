// Switching the language on the settings popup with a level half played: the board being played
// stays as it is, coins, keys and counters stay, every text on screen follows at once, the next
// board comes from the new language's levels and the choice outlives a restart.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/language_setup.h"
#include "app/menu_popups.h"
#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/utf8.h"
#include "engine/platform/application.h"
#include "engine/platform/headless/headless_application.h"
#include "engine/platform/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "play_scene/play_scene_fixture.h"
#include "src/board/board.h"
#include "src/board/word_dictionary.h"
#include "src/common/common_mgr.h"
#include "src/game/game_manager.h"
#include "src/game/level_completed_popup.h"
#include "src/support/text_table.h"
#include "src/screens/category_list_item.h"
#include "src/screens/level_list_item.h"
#include "src/screens/level_list_screen.h"
#include "src/screens/main_screen.h"
#include "src/ui/popup_manager.h"
#include "src/ui/recyclable_list_handler.h"
#include "src/ui/screen_manager.h"
#include "src/screens/settings_popup.h"
#include "src/screens/top_bar.h"

namespace lg {
namespace {

// These tests launch the scene, change the language through the settings popup, the switcher or
// the system's locales, and check the texts, boards and dictionaries that follow. A level file
// read straight from the content folder gives the words a board should have, independently of the
// running game. The language and the application backend are process-wide, so each test ends by
// putting both back. The preferences live through a Quit and a second Launch inside one test,
// which is how a restart is played.
std::vector<std::string> LevelWords(const std::string& relative) {
    auto text = ReadTextFile(test::kPlayContent + "/" + relative);
    EXPECT_TRUE(text.ok()) << relative;
    Board b;
    if (text.ok())
        if (auto json = JsonNode::Parse(*text); json.ok()) b.FromJson(*json);
    return b.words;
}

class LanguageSwitchTest : public test::PlaySceneFixture {
protected:
    // Does not launch the scene, so that a test can first set up the locales its first start will
    // see.
    void SetUp() override { MakeDataFolder("lumigrid_language_"); }
    // The scene goes first, while its data folder still exists. A new HeadlessApplication then
    // drops any locales a test has set, so they cannot choose the language of the next test.
    void TearDown() override {
        Quit();
        TextTable::SetLanguage("en", {});
        Application::SetBackend(std::make_unique<HeadlessApplication>());
        RemoveDataFolder();
    }
    // Also used for a restart: the pointers from before a Quit belong to the old scene, so all
    // four are looked up again here.
    void Launch() {
        StartScene();
        Step(30);
        home = engine->FindObjectOfType<MainScreen>(true);
        settings = engine->FindObjectOfType<SettingsPopup>(true);
        completed = engine->FindObjectOfType<LevelCompletedPopup>(true);
        topBar = engine->FindObjectOfType<TopBar>(true);
        ASSERT_TRUE(home && settings && completed && topBar);
    }
    // Goes in by the rows a player would click, the first category and then its first level. A row
    // that is not bound makes the cast null and stops the helper there; the 30 frames after each
    // click let the next screen come up before it is used.
    void PlayFirstLevel() {
        auto* row = dynamic_cast<CategoryListItem*>(home->categoryListHandler->BoundRow(0));
        ASSERT_TRUE(row);
        row->OnClicked();
        Step(30);
        LevelListScreen* levels = engine->FindObjectOfType<LevelListScreen>(true);
        auto* tile = dynamic_cast<LevelListItem*>(levels->levelListHandler->BoundRow(0));
        ASSERT_TRUE(tile);
        tile->OnClicked();
        Step(30);
        ASSERT_EQ(ScreenManager::Instance()->CurrentScreenId(), "game");
    }
    void Press(const Ref<Button>& b) {
        ASSERT_TRUE(b);
        b->Press();
        Step(30);
    }
    static std::string TextOf(const Ref<Text>& t) { return t ? t->text() : "<none>"; }

    MainScreen* home = nullptr;
    SettingsPopup* settings = nullptr;
    LevelCompletedPopup* completed = nullptr;
    TopBar* topBar = nullptr;
};

TEST_F(LanguageSwitchTest, HalfWayThroughALevelKeepsItsBoardAndCountersAndTheNextBoardIsInTheNewLanguage) {
    Launch();
    ASSERT_EQ(TextTable::Language(), "en");
    PlayFirstLevel();
    const std::shared_ptr<Board> board = gm->ActiveBoard();
    // More than one word is needed, or finding the first would already complete the level.
    ASSERT_TRUE(board && board->words.size() > 1);
    const std::vector<std::string> words = board->words;
    // The selection is passed as the word's letters put back into UTF-8, and the return value is
    // the board word it matched.
    ASSERT_EQ(gm->OnWordSelected(utf8::Encode(Board::LettersOf(words[0]))), words[0]);
    Step(30);
    // Taken after the first word is found, so the later comparisons cover only what happens from
    // the switch on.
    const int coins = gm->Coins(), keys = gm->Keys(), counter = CommonMgr::Instance()->Category(1);

    PopupManager::Instance()->Show(MenuPopups::kSettingsId);
    Step(30);
    EXPECT_EQ(TextOf(settings->languageText), "English");
    Press(settings->languageButton);
    EXPECT_EQ(TextTable::Language(), "de");
    EXPECT_EQ(TextOf(settings->languageText), "Deutsch");
    EXPECT_EQ(Preferences::GetString(LanguageSwitcher::kLanguageKey), "de");
    // Looked up by path because this label is built with the popup and has no field of its own
    // used here.
    const auto* ribbon = settings->gameObject().FindChild("panel/card/ribbon/ribbon_text");
    ASSERT_TRUE(ribbon);
    EXPECT_EQ(ribbon->GetComponent<Text>()->text(), "Einstellungen") << "a label built in English follows";
    PopupManager::Instance()->CloseActivePopup();
    Step(30);

    // The board on screen is the one being played, half found; nothing was paid or lost.
    EXPECT_EQ(gm->ActiveBoard(), board);
    EXPECT_EQ(board->words, words);
    EXPECT_EQ(board->foundWords.size(), 1u);
    EXPECT_EQ(gm->Coins(), coins);
    EXPECT_EQ(gm->Keys(), keys);
    EXPECT_EQ(CommonMgr::Instance()->Category(1), counter);
    EXPECT_EQ(TextOf(topBar->categoryNameText), "Tiere");

    // Starts at 1 because words[0] was found before the switch; the words left are still the
    // English ones of the kept board.
    for (std::size_t i = 1; i < words.size(); ++i)
        ASSERT_EQ(gm->OnWordSelected(utf8::Encode(Board::LettersOf(words[i]))), words[i]);
    Step(120);
    ASSERT_TRUE(PopupManager::Instance()->IsOpen(LevelCompletedPopupData::kId));
    EXPECT_EQ(TextOf(completed->titleText), "Level 1 gelöst!");
    EXPECT_EQ(CommonMgr::Instance()->Category(1), counter + 1) << "the level counts in any language";
    Press(completed->nextLevelButton);
    ASSERT_TRUE(gm->ActiveBoard());
    // Level indices count from 0 while the files count from 1, so index 1 belongs to 002.json.
    EXPECT_EQ(gm->ActiveLevelIndex(), 1);
    EXPECT_EQ(gm->ActiveBoard()->words, LevelWords("levels/de/animals/002.json"));
    // Guards the check above: if both languages had the same words in this level, a board from the
    // wrong one would pass.
    EXPECT_NE(gm->ActiveBoard()->words, LevelWords("levels/animals/002.json"));

    // Kept: the next start is in German too.
    Quit();
    // The language outlives the scene in this process, so it is set back to English; the German
    // after the launch then has to come from the launch itself.
    TextTable::SetLanguage("en", {});
    Launch();
    EXPECT_EQ(TextTable::Language(), "de");
    EXPECT_EQ(TextOf(home->continueText), "Tiere \u00B7 Level 2");
}

TEST_F(LanguageSwitchTest, EachLanguagePlaysWithItsOwnBonusWords) {
    Launch();
    ASSERT_EQ(TextTable::Language(), "en");
    LanguageSwitcher* switcher = engine->FindObjectOfType<LanguageSwitcher>(true);
    ASSERT_TRUE(switcher);
    // Holding the shared pointer keeps the first dictionary alive, so the comparison at the end
    // cannot match a new one that happens to reuse its address.
    const std::shared_ptr<const WordDictionary> english = gm->bonusDictionary;
    ASSERT_TRUE(english);
    EXPECT_TRUE(english->Contains("HOUSE"));

    // This local type hides the fixture's Step() for the rest of the test.
    struct Step {
        const char* code;
        const char* word;   // a bonus word in that language
        const char* other;  // one of the language before, which is none here
    };
    // Each entry's third field is the word of the entry before it, and the first takes HOUSE from
    // the English start. A switch that added words to the old dictionary instead of replacing it
    // would fail on that field.
    for (const Step& step : {Step{"de", "STRAẞE", "HOUSE"}, Step{"ru", "СОБАКА", "STRAẞE"},
                             Step{"pl", "ŻABA", "СОБАКА"}, Step{"en", "HOUSE", "ŻABA"}}) {
        ASSERT_TRUE(switcher->Use(step.code));
        ASSERT_TRUE(gm->bonusDictionary) << step.code;
        EXPECT_TRUE(gm->bonusDictionary->Contains(step.word)) << step.code << " " << step.word;
        EXPECT_FALSE(gm->bonusDictionary->Contains(step.other)) << step.code << " " << step.other;
    }
    EXPECT_EQ(gm->bonusDictionary, english) << "back in English, the dictionary read at the start";
    // Going back to a language reads its dictionary no second time.
    ASSERT_TRUE(switcher->Use("de"));
    const std::shared_ptr<const WordDictionary> german = gm->bonusDictionary;
    // French in between makes the second "de" a real change of language.
    ASSERT_TRUE(switcher->Use("fr"));
    ASSERT_TRUE(switcher->Use("de"));
    EXPECT_EQ(gm->bonusDictionary, german);
}

TEST_F(LanguageSwitchTest, TheFirstStartTakesTheSystemsLanguage) {
    auto app = std::make_unique<HeadlessApplication>();
    // The list is tried in order: pt-BR is passed over, fr-CA is taken as "fr" by its language
    // part, and "de" is not reached. It has to be in place before Launch.
    app->locales = {"pt-BR", "fr-CA", "de"};
    Application::SetBackend(std::move(app));
    Launch();
    EXPECT_EQ(TextTable::Language(), "fr");
    // The language found this way is stored as well, just like one picked in the settings.
    EXPECT_EQ(Preferences::GetString(LanguageSwitcher::kLanguageKey), "fr");
    EXPECT_EQ(TextOf(home->gameObject().FindChild("continue_button/continue_label")
                         ? Ref<Text>(home->gameObject().FindChild("continue_button/continue_label")->GetComponent<Text>())
                         : Ref<Text>()),
              "Continuer");
}

}  // namespace
}  // namespace lg
