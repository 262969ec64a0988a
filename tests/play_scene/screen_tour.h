#pragma once
// A walk through every screen and popup of the game scene, in the states a player sees them in:
// home with every category row scrolled into view, settings with a switch on and off, a category's
// menu, a locked category's offer (affordable and not), the level list, the board as dealt,
// mid-drag, with words found and with a letter hinted, the letter picker, the not-enough-coins and
// failed-board notes, the message popup, level completed, and any further screen the scene has.
// At each stop it lets the frame settle and calls `visit` with the stop's name.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "app/menu_popups.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/scroll_rect.h"
#include "src/board/board.h"
#include "src/common/common_mgr.h"
#include "src/game/game_manager.h"
#include "src/game/highlight_letter_popup.h"
#include "src/game/level_completed_popup.h"
#include "src/online/vesk_popup_mgr.h"
#include "src/playfield/character_grid.h"
#include "src/theme/theme_manager.h"
#include "src/screens/category_list_item.h"
#include "src/screens/code_popups.h"
#include "src/board/board_code.h"
#include "src/screens/game_screen.h"
#include "src/screens/main_screen.h"
#include "src/ui/popup_manager.h"
#include "src/ui/recyclable_list_handler.h"
#include "src/ui/screen_manager.h"
#include "src/screens/settings_popup.h"
#include "src/support/texts.h"
#include "src/ui/toggle_slider.h"

namespace lg::test {

class ScreenTour {
public:
    /// Steps the engine by n fixed frames.
    std::function<void(int)> step;
    /// Called at each stop, once the frame has settled.
    std::function<void(const std::string&)> visit;

    explicit ScreenTour(Engine& engine) : engine_(engine) {}

    /// Makes the theme of this name active; false when there is none.
    static bool UseTheme(const std::string& name) {
        ThemeManager* themes = ThemeManager::Instance();
        for (std::size_t i = 0; i < themes->Themes().size(); ++i)
            if (themes->Themes()[i].name == name) {
                themes->SetActiveTheme(static_cast<int>(i));
                return true;
            }
        return false;
    }

    /// Removes every message popup on screen (the offline note of the start-up chain among them).
    void CloseMessages() {
        while (engine_.scenes().Unload(VeskPopupMgr::kSceneName)) {
        }
        step(2);
    }

    void Run() {
        GameManager* gm = GameManager::Instance();
        ScreenManager* screens = ScreenManager::Instance();
        PopupManager* popups = PopupManager::Instance();
        MainScreen* home = engine_.FindObjectOfType<MainScreen>(true);
        ASSERT_TRUE(gm && screens && popups && home);

        // Home: every category row, scrolled into view a screenful at a time, locked and open ones.
        gm->SetCoins(40);  // some locked rows cannot be afforded, some can
        Stop("home");
        for (int tenth = 10; tenth >= 0; --tenth) {
            home->categoryListScrollRect->SetVerticalNormalizedPosition(static_cast<float>(tenth) / 10);
            home->categoryListHandler->UpdateVisibleRows();
            step(1);
            if (tenth < 10) Stop("home, list at " + std::to_string(tenth * 10) + "%");
        }
        home->categoryListScrollRect->SetVerticalNormalizedPosition(1);
        home->categoryListHandler->UpdateVisibleRows();
        step(1);

        // The loading panel, as it covers everything while the game waits for the server.
        if (gm->m_LoadingPanel) {
            gm->m_LoadingPanel->SetActive(true);
            Stop("loading");
            gm->m_LoadingPanel->SetActive(false);
            step(2);
        }

        // The server's notice over the home screen, on its placeholder picture.
        if (gm->m_WebNoticePanel) {
            gm->Notices().ShowWebNotice(1, "no picture on this tour", "");
            Stop("notice");
            gm->m_WebNoticePanel->SetActive(false);  // as its button does for a notice the server took back
            step(30);
        }

        popups->Show(MenuPopups::kSettingsId);
        Stop("settings");
        SettingsPopup* settings = engine_.FindObjectOfType<SettingsPopup>(true);
        ASSERT_TRUE(settings && settings->musicToggle);
        settings->musicToggle->SetToggle(false, true);  // both ends of a switch carry a label
        Stop("settings, music off");
        settings->musicToggle->SetToggle(true, true);
        Close(popups);

        auto* firstRow = dynamic_cast<CategoryListItem*>(home->categoryListHandler->BoundRow(0));
        ASSERT_TRUE(firstRow);
        Press(firstRow->menuButton);
        Stop("category menu");
        Close(popups);

        // A locked category's offer, not affordable and affordable.
        const CategoryInfo* locked = nullptr;
        for (const CategoryInfo& c : gm->CategoryInfos())
            if (!locked && gm->IsCategoryLocked(c) && c.lockType == CategoryInfo::LockType::Coins) locked = &c;
        ASSERT_TRUE(locked);
        home->OnCategoryListItemClicked(*locked);
        Stop("unlock offer, too few coins");
        Close(popups);
        gm->SetCoins(5000);
        home->OnCategoryListItemClicked(*locked);
        Stop("unlock offer");
        Close(popups);

        home->OnCategoryListItemClicked(gm->CategoryInfos().front());
        step(30);
        ASSERT_EQ(screens->CurrentScreenId(), "levels");
        Stop("levels");

        // The board: as dealt, mid-drag, with words found, with a letter hinted and its picker.
        gm->StartLevel(gm->CategoryInfos().front(), 0);
        step(90);
        ASSERT_EQ(screens->CurrentScreenId(), "game");
        const std::shared_ptr<Board> board = gm->ActiveBoard();
        ASSERT_TRUE(board && board->wordPlacements.size() >= 3);
        Stop("game");
        DragWord(board->wordPlacements[0], false);
        Stop("game, a word being selected");
        EventSystem::Get().PointerUp(0, WindowAt(EndOf(board->wordPlacements[0])));
        step(1);
        for (std::size_t i = 0; i < 3 && i + 1 < board->wordPlacements.size(); ++i) DragWord(board->wordPlacements[i]);
        Stop("game, words found");
        GameScreen* game = engine_.FindObjectOfType<GameScreen>(true);
        ASSERT_TRUE(game);
        Press(game->letterHintButton);
        ASSERT_TRUE(popups->IsOpen(HighlightLetterPopupData::kId));
        Stop("letter picker");
        HighlightLetterPopup* picker = engine_.FindObjectOfType<HighlightLetterPopup>(true);
        ASSERT_TRUE(picker);
        for (const auto& child : picker->letterButtonContainer->children())
            if (child->activeSelf()) {
                child->GetComponent<Button>()->Press();
                break;
            }
        step(30);
        Stop("game, a letter hinted");
        gm->SetCoins(0);
        Press(game->wordHintButton);
        ASSERT_TRUE(popups->IsOpen(GameManager::kNotEnoughCoinsPopupId));
        Stop("not enough coins");
        Close(popups);
        gm->SetCoins(5000);

        popups->Show(GameManager::kBoardFailedPopupId);
        Stop("board failed");
        Close(popups);

        CommonMgr::Instance()->StartRoutine(CommonMgr::ShowVeskPopup(TextTable::Get(texts::kServerSilent), "NOTICE"));
        Stop("message");
        CloseMessages();

        for (const auto& w : board->wordPlacements) DragWord(w);  // the rest (found ones change nothing)
        ASSERT_TRUE(popups->IsOpen(LevelCompletedPopupData::kId));
        // The popup comes in after the board's moment of celebration.
        if (LevelCompletedPopup* done = engine_.FindObjectOfType<LevelCompletedPopup>(true))
            for (int i = 0; i < 600 && done->state() != Popup::State::Shown; ++i) step(1);
        Stop("level completed");
        Close(popups);

        // Any other popup the scene registers (the ad consent and the like), as it opens with no input.
        for (const PopupInfo& info : popups->popupInfos) {
            static const char* const kVisited[] = {MenuPopups::kSettingsId, "category_menu", "unlock_category",
                                                   HighlightLetterPopupData::kId, GameManager::kNotEnoughCoinsPopupId,
                                                   GameManager::kBoardFailedPopupId, LevelCompletedPopupData::kId};
            bool visited = false;
            for (const char* id : kVisited) visited = visited || info.popupId == id;
            if (visited || !info.popup) continue;
            popups->Show(info.popupId);
            Stop("popup " + info.popupId);
            ShowRefusal(*info.popup);
            if (info.popup) info.popup->Hide(true);
            step(30);
        }

        // Any other screen the scene has (the leaderboard and the like), as it first shows.
        for (const Ref<Screen>& s : screens->screens) {
            if (!s || s->id == "main" || s->id == "levels" || s->id == "game") continue;
            screens->Show(s->id);
            Stop("screen " + s->id);
        }
    }

private:
    /// The code popups with their longest kind of refusal: a made puzzle with a title of the most
    /// letters whose words this game has otherwise, and a word of the most letters read both ways.
    void ShowRefusal(Popup& popup) {
        if (auto* play = dynamic_cast<PlayCodePopup*>(&popup); play && play->codeField) {
            BoardCode code;
            code.kind = BoardCode::Kind::Custom;
            code.title = "Animals of the northern forest";
            code.words = {"BEAR", "WOLF", "MOOSE"};
            code.rows = code.cols = 8;
            code.seed = 1;
            code.content = 1;
            play->codeField->SetText(code.Encode());
            play->ClickedPlay();
            // The field scrolls a long code; the refusal under it is what is measured.
            play->codeField->SetTextWithoutNotify("");
            EXPECT_TRUE(play->messageText && !play->messageText->text().empty()) << "the code was not refused";
            step(2);
            Stop("popup " + popup.gameObject().name() + ", code refused");
        }
        if (auto* make = dynamic_cast<MakePuzzlePopup*>(&popup); make && make->titleField && make->wordsField) {
            make->titleField->SetText("Animals of the northern forest");
            make->wordsField->SetText("BEAR, WOLF, WWWWWWWWWWWW");
            EXPECT_FALSE(make->ClickedPreview()) << "the puzzle was not refused";
            step(2);
            Stop("popup " + popup.gameObject().name() + ", puzzle refused");
        }
    }

    void Stop(const std::string& name) {
        step(70);  // animations settle, and a found word's name has floated away
        visit(name);
    }
    void Close(PopupManager* popups) {
        popups->CloseActivePopup();
        step(30);
    }
    void Press(const Ref<Button>& b) {
        ASSERT_TRUE(b);
        b->Press();
        step(30);
    }
    Vec2 WindowAt(Position cell) const {
        CharacterGrid* grid = engine_.FindObjectOfType<CharacterGrid>(true);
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
        step(1);
        EventSystem::Get().PointerMove(0, WindowAt(EndOf(w)));
        step(1);
        if (release) {
            EventSystem::Get().PointerUp(0, WindowAt(EndOf(w)));
            step(1);
        }
    }

    Engine& engine_;
};

}  // namespace lg::test
