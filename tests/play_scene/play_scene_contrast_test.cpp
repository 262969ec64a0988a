// Every text of every screen and popup, in every theme of content/game.json, stands out from what
// is actually behind it by at least 4.5 : 1 (WCAG AA for body text). The frame is read from the
// draw list: each text's colour and alpha blended over the pictures drawn before it, sampled along
// its lines, so captions with alpha, category rows in their own colours, buttons, the top bar,
// popups, the word list, grid letters and found-word bars are all measured where they sit.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/menu_popups.h"
#include "engine/core/engine.h"
#include "engine/platform/headless/headless_http.h"
#include "engine/platform/http.h"
#include "engine/platform/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/scroll_rect.h"
#include "play_scene/contrast_probe.h"
#include "play_scene/play_scene_fixture.h"
#include "src/common/common_mgr.h"
#include "src/game/game_manager.h"
#include "src/game/highlight_letter_popup.h"
#include "src/game/level_completed_popup.h"
#include "src/online/vesk_popup_mgr.h"
#include "src/playfield/character_grid.h"
#include "src/theme/theme_manager.h"
#include "src/ui/category_list_item.h"
#include "src/ui/game_screen.h"
#include "src/ui/main_screen.h"
#include "src/ui/popup_manager.h"
#include "src/ui/recyclable_list_handler.h"
#include "src/ui/screen_manager.h"
#include "src/ui/settings_popup.h"
#include "src/ui/toggle_slider.h"

namespace lg {
namespace {

constexpr double kAa = 4.5;

TEST(ContrastProbeTest, BlendsWhatIsBehindAndTheTextsOwnAlpha) {
    // White on #5B6CF6 is 4.27 : 1 however it is drawn; a 60% ink caption on white is lighter
    // than the ink itself; a half-clear white panel over dark lets the dark show through.
    EXPECT_NEAR(test::ContrastRatio(Color::White(), Color::FromBytes(0x5B, 0x6C, 0xF6)), 4.27, 0.01);
    const Color ink = Color::FromBytes(0x2E, 0x31, 0x63);
    const Color softInk = test::Over(Color(ink.r, ink.g, ink.b, 0.6f), Color::White());
    EXPECT_LT(test::ContrastRatio(softInk, Color::White()), test::ContrastRatio(ink, Color::White()));
    EXPECT_EQ(test::Hex(test::Over(Color(1, 1, 1, 0.5f), Color::Black())), "#808080");

    DrawList list;
    DrawCommand panel;
    panel.quad.corners[0] = {0, 0};
    panel.quad.corners[1] = {100, 0};
    panel.quad.corners[2] = {100, 100};
    panel.quad.corners[3] = {0, 100};
    panel.color = Color(1, 1, 1, 0.5f);
    list.commands.push_back(panel);
    const test::ContrastProbe probe(list, Color::Black());
    EXPECT_EQ(test::Hex(probe.BackgroundAt(1, {50, 50})), "#808080");
    EXPECT_EQ(test::Hex(probe.BackgroundAt(1, {150, 50})), "#000000") << "outside the panel";
    EXPECT_EQ(test::Hex(probe.BackgroundAt(0, {50, 50})), "#000000") << "only what is drawn before counts";
}

/// One theme, every screen and popup the player can reach.
class PlaySceneContrastTest : public test::PlaySceneFixture, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        MakeDataFolder("lumigrid_play_scene_contrast_");
        Http::SetBackend(std::make_unique<HeadlessHttp>());
        Http::SetBaseUrl("http://127.0.0.1:9");
        // Falling decorations move on every frame; the measured frames hold still without them.
        Preferences::SetInt(SettingsPopup::kReduceMotionKey, 1);
        StartScene(false, false);
        ThemeManager* themes = ThemeManager::Instance();
        int index = -1;
        for (std::size_t i = 0; i < themes->Themes().size(); ++i)
            if (themes->Themes()[i].name == GetParam()) index = static_cast<int>(i);
        ASSERT_GE(index, 0) << "no theme " << GetParam();
        themes->SetActiveTheme(index);
        // The offline note of the start-up chain comes and goes; the tour starts on a quiet home.
        Step(90);
        CloseMessages();
    }
    void TearDown() override {
        Quit();
        Http::ResetBackend();
        Http::SetBaseUrl("");
        RemoveDataFolder();
    }

    /// A control the game dims to say it is not available now (a group faded below full): like
    /// any inactive control, its label is not held to the ratio. Measured frames are settled, so
    /// no screen or popup is caught mid-fade.
    static bool Dimmed(const GameObject* g) {
        for (; g; g = g->parent())
            if (const CanvasGroup* group = g->GetComponent<CanvasGroup>(); group && group->alpha() < 0.99f) return true;
        return false;
    }
    /// Measures the frame as it stands and records every text under the state's name.
    void Measure(const std::string& state) {
        Step(70);  // animations settle, and a found word's name has floated away
        DrawList list;
        BuildDrawListAll(list);
        const test::ContrastProbe probe(list);
        int texts = 0;
        for (const test::TextContrast& t : probe.Texts()) {
            if (Dimmed(t.source)) continue;
            ++texts;
            seen.insert(t.path.substr(0, t.path.rfind('/')));
            EXPECT_GE(t.ratio, kAa) << GetParam() << " theme, " << state << ": \"" << t.text << "\" (" << t.path
                                    << ") " << test::Hex(t.ink) << " on " << test::Hex(t.behind) << " is "
                                    << t.ratio << " : 1";
        }
        EXPECT_GT(texts, 0) << state << " shows no text at all";
    }
    void CloseMessages() {
        while (engine->scenes().Unload(VeskPopupMgr::kSceneName)) {
        }
        Step(2);
    }
    void Press(const Ref<Button>& b) {
        ASSERT_TRUE(b);
        b->Press();
        Step(30);
    }
    Vec2 WindowAt(Position cell) const {
        CharacterGrid* grid = engine->FindObjectOfType<CharacterGrid>(true);
        const RectTransform& r = grid->gridContainer()->rect();
        const Rect rect = r.rect();
        const Vec2 local = Vec2{rect.xMin(), rect.yMax()} + grid->CellCenter(cell);
        return EventSystem::ScreenToWindow(RectTransformUtility::LocalPointToScreenPoint(r, local));
    }
    static Position EndOf(const Board::WordPlacement& w) {
        const int n = static_cast<int>(Board::LettersOf(w.word).size()) - 1;
        return Position(w.startingPosition.row + w.verticalDirection * n, w.startingPosition.col + w.horizontalDirection * n);
    }
    /// Drags across a placed word as a finger would; `release` false leaves it selected.
    void DragWord(const Board::WordPlacement& w, bool release = true) {
        EventSystem::Get().PointerDown(0, WindowAt(w.startingPosition));
        Step();
        EventSystem::Get().PointerMove(0, WindowAt(EndOf(w)));
        Step();
        if (release) {
            EventSystem::Get().PointerUp(0, WindowAt(EndOf(w)));
            Step();
        }
    }

    std::set<std::string> seen;
};

TEST_P(PlaySceneContrastTest, EveryTextOfEveryScreenAndPopupStandsOutFromWhatIsBehindIt) {
    ScreenManager* screens = ScreenManager::Instance();
    PopupManager* popups = PopupManager::Instance();
    MainScreen* home = engine->FindObjectOfType<MainScreen>(true);
    ASSERT_TRUE(screens && popups && home);

    // Home: every category row, scrolled into view a screenful at a time, locked and open ones.
    gm->SetCoins(40);  // some locked rows cannot be afforded, some can
    Measure("home");
    for (float at = 1.0f; at >= 0.0f; at -= 0.1f) {
        home->categoryListScrollRect->SetVerticalNormalizedPosition(std::max(at, 0.0f));
        home->categoryListHandler->UpdateVisibleRows();
        Step();
        Measure("home scrolled to " + std::to_string(at));
    }
    home->categoryListScrollRect->SetVerticalNormalizedPosition(1);
    home->categoryListHandler->UpdateVisibleRows();
    Step();

    popups->Show(MenuPopups::kSettingsId);
    Measure("settings");
    SettingsPopup* settings = engine->FindObjectOfType<SettingsPopup>(true);
    settings->musicToggle->SetToggle(false, true);  // both ends of a switch carry a label
    Measure("settings, music off");
    settings->musicToggle->SetToggle(true, true);
    popups->CloseActivePopup();
    Step(30);

    auto* firstRow = dynamic_cast<CategoryListItem*>(home->categoryListHandler->BoundRow(0));
    ASSERT_TRUE(firstRow);
    Press(firstRow->menuButton);
    Measure("category menu");
    popups->CloseActivePopup();
    Step(30);

    // A locked category's offer, affordable and not.
    int locked = -1;
    for (int i = 0; i < static_cast<int>(gm->CategoryInfos().size()) && locked < 0; ++i)
        if (gm->IsCategoryLocked(gm->CategoryInfos()[static_cast<std::size_t>(i)]) &&
            gm->CategoryInfos()[static_cast<std::size_t>(i)].lockType == CategoryInfo::LockType::Coins)
            locked = i;
    ASSERT_GE(locked, 0);
    home->OnCategoryListItemClicked(gm->CategoryInfos()[static_cast<std::size_t>(locked)]);
    Measure("unlock offer, too few coins");
    popups->CloseActivePopup();
    Step(30);
    gm->SetCoins(5000);
    home->OnCategoryListItemClicked(gm->CategoryInfos()[static_cast<std::size_t>(locked)]);
    Measure("unlock offer");
    popups->CloseActivePopup();
    Step(30);

    // The level list of the first category, one level done.
    home->OnCategoryListItemClicked(gm->CategoryInfos().front());
    Step(30);
    ASSERT_EQ(screens->CurrentScreenId(), "levels");
    Measure("levels");

    // The board: as dealt, mid-drag, with words found, with a letter hint and its picker.
    gm->StartLevel(gm->CategoryInfos().front(), 0);
    Step(90);
    ASSERT_EQ(screens->CurrentScreenId(), "game");
    const std::shared_ptr<Board> board = gm->ActiveBoard();
    ASSERT_TRUE(board && board->wordPlacements.size() >= 3);
    Measure("game");
    DragWord(board->wordPlacements[0], false);
    Measure("game, a word being selected");
    EventSystem::Get().PointerUp(0, WindowAt(EndOf(board->wordPlacements[0])));
    Step();
    for (std::size_t i = 0; i + 1 < board->wordPlacements.size() && i < 3; ++i) DragWord(board->wordPlacements[i]);
    Measure("game, words found");
    GameScreen* game = engine->FindObjectOfType<GameScreen>(true);
    Press(game->letterHintButton);
    ASSERT_TRUE(popups->IsOpen(HighlightLetterPopupData::kId));
    Measure("letter picker");
    HighlightLetterPopup* picker = engine->FindObjectOfType<HighlightLetterPopup>(true);
    for (const auto& child : picker->letterButtonContainer->children())
        if (child->activeSelf()) {
            child->GetComponent<Button>()->Press();
            break;
        }
    Step(30);
    Measure("game, a letter hinted");
    gm->SetCoins(0);
    Press(game->wordHintButton);
    ASSERT_TRUE(popups->IsOpen(GameManager::kNotEnoughCoinsPopupId));
    Measure("not enough coins");
    popups->CloseActivePopup();
    Step(30);
    gm->SetCoins(5000);

    popups->Show(GameManager::kBoardFailedPopupId);
    Measure("board failed");
    popups->CloseActivePopup();
    Step(30);

    CommonMgr::Instance()->StartRoutine(CommonMgr::ShowVeskPopup("The game server is not answering.", "Notice"));
    Measure("message");
    CloseMessages();

    for (std::size_t i = 3; i < board->wordPlacements.size(); ++i) DragWord(board->wordPlacements[i]);
    for (const auto& w : board->wordPlacements) DragWord(w);  // any the first three were not
    ASSERT_TRUE(popups->IsOpen(LevelCompletedPopupData::kId));
    Measure("level completed");
    popups->CloseActivePopup();
    Step(30);

    // Any other screen the scene has (leaderboard and the like) as it first shows.
    for (const Ref<Screen>& s : screens->screens) {
        if (!s || s->id == "main" || s->id == "levels" || s->id == "game") continue;
        screens->Show(s->id);
        Measure("screen " + s->id);
    }

    // The tour reached the screens and popups it is meant to.
    for (const char* part : {"top_bar", "settings", "category_menu", "unlock_category", "choose_highlight_letter",
                             "not_enough_coins", "board_failed", "level_completed"}) {
        bool reached = false;
        for (const std::string& path : seen) reached = reached || path.find(part) != std::string::npos;
        EXPECT_TRUE(reached) << "no text of " << part << " was measured";
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, PlaySceneContrastTest, ::testing::Values("light", "dark"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace lg
