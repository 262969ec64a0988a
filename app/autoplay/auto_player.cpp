/*
 * Plays the whole game by sending pointer events over time from coroutines. Play either finds the
 * words of one board or, with a main screen set, runs PlayGame, which clears messages, opens a
 * category, taps a level and then goes from board to board and on to further categories. Rows and
 * tiles are scrolled into view before they are tapped, since a tap lands on a screen position.
 * Scene objects can vanish during a wait, so references are tested again afterwards, and
 * blockedByUpdate_ ends the run when the server asks for a newer version.
 */
#include "app/autoplay/auto_player.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/scroll_rect.h"
#include "src/board/board.h"
#include "src/common/common_mgr.h"
#include "src/game/game_manager.h"
#include "src/game/level_completed_popup.h"
#include "src/online/vesk_popup_mgr.h"
#include "src/playfield/character_grid.h"
#include "src/screens/level_list_screen.h"
#include "src/screens/main_screen.h"
#include "src/ui/screen_manager.h"

namespace lg {

namespace {

bool Showing(const Ref<Button>& b) { return b && b->gameObject().activeInHierarchy(); }

// Null for an empty reference, which Tap takes as nothing to do.
RectTransform* RectOf(const Ref<Button>& b) { return b ? &b->rectTransform() : nullptr; }

}  // namespace

void AutoPlayer::Start() { StartRoutine(Play()); }

// Cell centres are offsets from the container's top left corner, (xMin, yMax) with local y growing
// upwards. The caller makes sure that the grid and its container exist.
Vec2 AutoPlayer::WindowPointOf(Position cell) const {
    const RectTransform& r = characterGrid->gridContainer()->rect();
    const Rect rect = r.rect();
    const Vec2 local = Vec2{rect.xMin(), rect.yMax()} + characterGrid->CellCenter(cell);
    return EventSystem::ScreenToWindow(RectTransformUtility::LocalPointToScreenPoint(r, local));
}

Routine AutoPlayer::Play() {
    if (mainScreen) {
        co_await PlayGame();
        co_return;
    }
    co_await WaitSeconds(startDelay);
    co_await PlayBoard();
}

// Waits without a time limit. It also returns when the screen manager is gone, so coming back does
// not prove that the screen is up.
Routine AutoPlayer::WaitForScreen(const char* id) {
    // The predicate refers to this routine's locals; it must not own copies of them.
    co_await WaitUntil([&id] {
        ScreenManager* screens = ScreenManager::Exists() ? ScreenManager::Instance() : nullptr;
        return !screens || screens->CurrentScreenId() == id;
    });
    co_await WaitSeconds(screenDelay);
}

Routine AutoPlayer::DismissMessages() {
    // The loading panel takes every touch while the server is asked; a message shown after it
    // (the server not answering) is read and closed, as a player would.
    co_await WaitUntil([] {
        // With no game manager or no loading panel there is nothing to wait for.
        GameManager* gm = GameManager::Exists() ? GameManager::Instance() : nullptr;
        return !gm || !gm->m_LoadingPanel || !gm->m_LoadingPanel->activeSelf();
    });
    // The message's scene loads in a frame or two after the panel goes.
    for (int frame = 0; frame < 3; ++frame) co_await NextFrame{};
    if (!GameObject::Find(VeskPopupMgr::kCenterOkName)) co_return;
    co_await WaitSeconds(screenDelay);
    // Looked up again, because the message may have closed during the delay.
    if (GameObject* ok = GameObject::Find(VeskPopupMgr::kCenterOkName)) {
        const Ref<RectTransform> target(&ok->rect());
        co_await Tap(target);
    }
}

// Clears what can cover the home screen: first a message with an OK button, then the server's
// notice. Unlike DismissMessages it does not wait for either to appear, so OpenCategory calls it
// before each attempt.
Routine AutoPlayer::HandleServerPopups() {
    if (GameObject* ok = GameObject::Find(VeskPopupMgr::kCenterOkName)) {
        const Ref<RectTransform> target(&ok->rect());
        co_await Tap(target);
        co_await WaitSeconds(screenDelay);
    }
    GameManager* gm = GameManager::Exists() ? GameManager::Instance() : nullptr;
    if (!gm || !gm->m_WebNoticePanel || !gm->m_WebNoticePanel->activeInHierarchy()) co_return;
    CommonMgr* common = CommonMgr::Instance();
    if (common && WebNotice::ServerVersionIsNewer(*common)) {
        // OpenCategory and PlayGame both read this flag and give up, as this notice is left open.
        blockedByUpdate_ = true;
        Log::Warning("[AutoPlayer] The server asks for an update; nothing can be played until it is installed");
        co_return;
    }
    co_await WaitSeconds(panelDelay);
    // The notice is closed through the back key's handler, not by a tap.
    if (ScreenManager* screens = ScreenManager::Exists() ? ScreenManager::Instance() : nullptr) screens->OnBackKey();
    Log::Info("[AutoPlayer] Closed the server's notice");
    co_await WaitSeconds(screenDelay);
}

// Makes up to five attempts, each clearing popups, scrolling to the row, tapping it and waiting
// for the level list. It reports no result: it returns the same way on success, on a missing row
// and after the last attempt.
Routine AutoPlayer::OpenCategory(int row) {
    for (int attempt = 0; attempt < 5 && !blockedByUpdate_; ++attempt) {
        co_await HandleServerPopups();
        if (blockedByUpdate_ || !mainScreen || !mainScreen->categoryListHandler) co_return;
        // The placeholder gives the scroll its target; the item to tap is asked for only once the
        // row has been brought into view.
        GameObject* placeholder = mainScreen->categoryListHandler->Placeholder(row);
        if (!placeholder) co_return;
        co_await ScrollIntoView(mainScreen->categoryListScrollRect, Ref<RectTransform>(&placeholder->rect()));
        if (!mainScreen || !mainScreen->categoryListHandler) co_return;
        ClickableListItem* item = mainScreen->categoryListHandler->BoundRow(row);
        if (!item) co_return;
        // The row's face: its middle is clear of the menu button at its right end.
        {
            const Ref<RectTransform> target(&item->rectTransform());
            co_await Tap(target);
        }
        // The level list, or after a while another look at what may have covered the row.
        const double until = Engine::Current().time() + 3.0;
        // The deadline keeps a swallowed tap from blocking for good: after 3 seconds the loop
        // clears popups and taps again.
        co_await WaitUntil([&until] {
            ScreenManager* screens = ScreenManager::Exists() ? ScreenManager::Instance() : nullptr;
            return !screens || screens->CurrentScreenId() == "levels" || Engine::Current().time() >= until;
        });
        ScreenManager* screens = ScreenManager::Exists() ? ScreenManager::Instance() : nullptr;
        if (!screens || screens->CurrentScreenId() == "levels") co_return;
    }
}

Routine AutoPlayer::PlayGame() {
    co_await WaitSeconds(menuDelay);
    co_await WaitForScreen("main");
    co_await DismissMessages();
    GameManager* gm = GameManager::Instance();
    if (!gm || !mainScreen) co_return;
    const CategoryInfo* first = mainScreen->ContinueCategory();
    if (!first) {
        Log::Warning("[AutoPlayer] No open category to play");
        co_return;
    }
    // Into the category from its row on the home screen.
    int row = 0;
    // The row is the category's index in CategoryInfos, so the list must show them in that order.
    // Without a match it stays 0, the first row.
    for (int i = 0; i < static_cast<int>(gm->CategoryInfos().size()); ++i)
        if (gm->CategoryInfos()[static_cast<std::size_t>(i)].saveId == first->saveId) row = i;
    co_await OpenCategory(row);
    if (blockedByUpdate_) co_return;
    co_await WaitForScreen("levels");

    // Held, so that the next board can never take its address.
    std::shared_ptr<Board> played;
    // One pass per category entered from its level list; the inner loop then runs once per board.
    // The active category is read afresh each time, since finishing one can change it.
    for (;;) {
        gm = GameManager::Instance();
        if (!gm || !gm->ActiveCategoryInfo() || !levelListScreen || !levelListScreen->levelListHandler) co_return;
        const int level = gm->NextLevelToPlay(*gm->ActiveCategoryInfo());
        // A negative level means none is left. Levels count from 0, so level 0 is logged as "level
        // 1".
        if (level < 0) {
            Log::Info("[AutoPlayer] Every level of " + gm->ActiveCategoryInfo()->saveId + " is done");
            co_return;
        }
        Log::Info("[AutoPlayer] Playing " + gm->ActiveCategoryInfo()->saveId + " level " + std::to_string(level + 1));
        GameObject* tile = levelListScreen->levelListHandler->Placeholder(level);
        if (!tile) co_return;
        co_await ScrollIntoView(levelListScreen->levelListScrollRect, Ref<RectTransform>(&tile->rect()));
        if (!levelListScreen || !levelListScreen->levelListHandler) co_return;
        ClickableListItem* bound = levelListScreen->levelListHandler->BoundRow(level);
        if (!bound) co_return;
        {
            const Ref<RectTransform> target(&bound->rectTransform());
            co_await Tap(target);
        }

        for (;;) {
            Ref<CharacterGrid> grid = characterGrid;
            // A board other than the one just played: the level the tile or Next started. The
            // predicate refers to this routine's locals; it must not own copies of them.
            const Board* last = played.get();
            // On the first pass last is null, so whichever board is there counts as new.
            co_await WaitUntil([&grid, &last] { return !grid || (grid->currentBoard() && grid->currentBoard().get() != last); });
            if (!characterGrid) co_return;
            played = characterGrid->currentBoard();
            co_await WaitSeconds(startDelay);
            co_await PlayBoard();
            if (!characterGrid || characterGrid->currentBoard() != played) co_return;
            if (played->foundWords.size() != played->words.size()) co_return;  // gave up on a word: stay here
            Ref<LevelCompletedPopup> popup = levelCompletedPopup;
            // Waits for the Shown state, so that the buttons are not tapped while the popup is
            // still on its way in.
            co_await WaitUntil([&popup] { return !popup || popup->state() == Popup::State::Shown; });
            co_await WaitSeconds(panelDelay);
            if (!levelCompletedPopup) co_return;
            if (Showing(levelCompletedPopup->nextLevelButton)) {
                {
                    const Ref<RectTransform> target(RectOf(levelCompletedPopup->nextLevelButton));
                    co_await Tap(target);
                }
                // Next has already started the following level, so no tile is tapped.
                continue;
            }
            // A category's end: on to the next one, whose level list comes up.
            const Ref<Button> way = Showing(levelCompletedPopup->openNextThemeButton) ? levelCompletedPopup->openNextThemeButton
                                                                                      : levelCompletedPopup->backToCategoriesButton;
            {
                const Ref<RectTransform> target(RectOf(way));
                co_await Tap(target);
            }
            co_await WaitForScreen("levels");
            // Back to the level list pass. The finished board stays in played, so the next wait
            // does not take it for the new one.
            break;
        }
    }
}

// Looks at the board afresh for each word and returns when every word is found or has had two
// drags. Holding the board in a shared pointer keeps next and foundWords valid across the waits,
// even if the grid moves on to another board.
Routine AutoPlayer::PlayBoard() {
    std::map<std::string, int> tries;
    for (;;) {
        if (!characterGrid || !characterGrid->gridContainer()) co_return;
        const std::shared_ptr<Board> board = characterGrid->currentBoard();
        if (!board) {
            co_await NextFrame{};
            continue;
        }
        const Board::WordPlacement* next = nullptr;
        for (const Board::WordPlacement& p : board->wordPlacements)
            if (!board->foundWords.count(p.word) && tries[p.word] < 2) {
                next = &p;
                break;
            }
        if (!next) co_return;  // every word found (or given up on)
        const std::string word = next->word;
        ++tries[word];
        const int n = static_cast<int>(Board::LettersOf(word).size());
        Position from = next->startingPosition;
        // The last letter is n - 1 steps away: four letters from row 5, column 2 with directions
        // -1 and 1 end at row 2, column 5.
        Position to(from.row + (n - 1) * next->verticalDirection, from.col + (n - 1) * next->horizontalDirection);
        // The count runs on across boards, so the turns do not start over with each one.
        if (wordsDragged_ % 2 == 1) std::swap(from, to);  // every other word backwards

        EventSystem& events = EventSystem::Get();
        const Vec2 a = WindowPointOf(from);
        const Vec2 b = WindowPointOf(to);
        events.PointerDown(pointerId, a);
        // Two moves per step between letters, at least four: four letters give 6 moves, about 0.18
        // seconds of dragging.
        const int steps = std::max(4, 2 * (n - 1));
        for (int i = 1; i <= steps; ++i) {
            co_await WaitSeconds(0.03f);
            if (!characterGrid) co_return;
            events.PointerMove(pointerId, Vec2::Lerp(a, b, static_cast<float>(i) / static_cast<float>(steps)));
        }
        co_await WaitSeconds(0.12f);
        events.PointerUp(pointerId, b);
        ++wordsDragged_;
        // Read straight after the release, so this relies on the grid recording a found word while
        // it handles the pointer up.
        if (!board->foundWords.count(word)) Log::Warning("[AutoPlayer] The drag over " + word + " found nothing");
        co_await WaitSeconds(pause);
    }
}

// Drags the list until the target lies inside the view, measuring both again before each drag. It
// stops after 40 drags, so a list that cannot scroll far enough does not hold it forever.
Routine AutoPlayer::ScrollIntoView(Ref<ScrollRect> scroll, Ref<RectTransform> target) {
    for (int attempt = 0; attempt < 40; ++attempt) {
        if (!scroll || !target) co_return;
        const Rect view = RectTransformUtility::ScreenRect(scroll->viewRect());
        const Rect item = RectTransformUtility::ScreenRect(*target);
        // Screen y grows upwards: an element below the view needs the content dragged up.
        float dy = 0;
        // Goes half the item's height past the edge. With a view from 0 to 1000 and an item from
        // -300 to -200, dy is 350 and the item ends at 50 to 150.
        if (item.yMin() < view.yMin()) dy = view.yMin() - item.yMin() + item.height * 0.5f;
        else if (item.yMax() > view.yMax()) dy = view.yMax() - item.yMax() - item.height * 0.5f;
        if (dy == 0) co_return;
        // A longer way is split over several drags. As the drag is centred on the view, the limit
        // keeps both ends inside it: at a height of 1000, dy is at most 450 and the finger goes
        // from 275 to 725.
        dy = std::clamp(dy, -view.height * 0.45f, view.height * 0.45f);
        const Vec2 start = view.center() - Vec2{0, dy / 2};
        EventSystem& events = EventSystem::Get();
        events.PointerDown(pointerId, EventSystem::ScreenToWindow(start));
        constexpr int kSteps = 12;
        for (int i = 1; i <= kSteps; ++i) {
            co_await WaitSeconds(0.02f);
            events.PointerMove(pointerId, EventSystem::ScreenToWindow(start + Vec2{0, dy * static_cast<float>(i) / kSteps}));
        }
        // Held still before letting go, so the list does not fly on.
        co_await WaitSeconds(0.15f);
        events.PointerUp(pointerId, EventSystem::ScreenToWindow(start + Vec2{0, dy}));
        // Lets the list settle before it is measured again.
        co_await WaitSeconds(0.3f);
    }
}

// The target is taken by reference, so callers keep it in a local that lives until the tap is
// over. Name and position are read before the first wait, because the tap itself may remove the
// target.
Routine AutoPlayer::Tap(const Ref<RectTransform>& target) {
    if (!target) co_return;
    const std::string name = target->gameObject().name();
    const Vec2 at = EventSystem::ScreenToWindow(RectTransformUtility::ScreenRect(*target).center());
    EventSystem& events = EventSystem::Get();
    events.PointerDown(pointerId, at);
    co_await WaitSeconds(0.08f);
    events.PointerUp(pointerId, at);
    ++buttonsPressed_;
    Log::Info("[AutoPlayer] Tapped " + name);
}

}  // namespace lg
