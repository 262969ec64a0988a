/*
 * Plays boards by sending pointer events over time from coroutines. Start runs Play, which either
 * finds the words of one board or, with a Play button set, hands over to PlayGame, where button
 * presses and PlayBoard take turns. Scene objects can vanish during a wait, so the references are
 * tested again before they are used. The count of dragged words also decides the direction of the
 * next drag.
 */
#include "app/auto_player.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "src/board/board.h"
#include "src/playfield/character_grid.h"

namespace lg {

void AutoPlayer::Start() { StartRoutine(Play()); }

// Cell centres are offsets from the container's top left corner, which is (xMin, yMax) because
// local y grows upwards. The grid and its container must exist; PlayBoard checks both first.
Vec2 AutoPlayer::WindowPointOf(Position cell) const {
    const RectTransform& r = characterGrid->gridContainer()->rect();
    const Rect rect = r.rect();
    const Vec2 local = Vec2{rect.xMin(), rect.yMax()} + characterGrid->CellCenter(cell);
    return EventSystem::ScreenToWindow(RectTransformUtility::LocalPointToScreenPoint(r, local));
}

Routine AutoPlayer::Play() {
    if (playButton) {
        co_await PlayGame();
        co_return;
    }
    co_await WaitSeconds(startDelay);
    co_await PlayBoard();
}

Routine AutoPlayer::PlayGame() {
    co_await WaitSeconds(menuDelay);
    co_await Press(playButton);
    // Held, so that the next board can never take its address.
    std::shared_ptr<Board> played;
    for (;;) {
        Ref<CharacterGrid> grid = characterGrid;
        // A board other than the one just played: the level Play or Next started. The predicate
        // refers to this routine's locals; it must not own copies of them.
        co_await WaitUntil([&grid, &played] { return !grid || (grid->currentBoard() && grid->currentBoard() != played); });
        // The wait also ends when the grid is gone, so that case is told apart here.
        if (!characterGrid) co_return;
        played = characterGrid->currentBoard();
        co_await WaitSeconds(startDelay);
        co_await PlayBoard();
        // Another board by now means something else changed the level, so the routine stops.
        if (!characterGrid || characterGrid->currentBoard() != played) co_return;
        if (played->foundWords.size() != played->words.size()) co_return;  // gave up on a word: stay here
        Ref<Button> next = nextButton;
        co_await WaitUntil([&next] { return !next || next->gameObject().activeInHierarchy(); });
        co_await WaitSeconds(panelDelay);
        if (!nextButton || !nextButton->gameObject().activeInHierarchy()) co_return;
        co_await Press(nextButton);
    }
}

Routine AutoPlayer::PlayBoard() {
    std::map<std::string, int> tries;
    for (;;) {
        if (!characterGrid || !characterGrid->gridContainer()) co_return;
        const std::shared_ptr<Board> board = characterGrid->currentBoard();
        if (!board) {
            co_await NextFrame{};
            continue;
        }
        // Takes the first placement whose word is not found and has had fewer than two drags, so a
        // word that cannot be found does not hold up the loop for good.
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
        // The last letter is n - 1 steps from the first: five letters from row 2, column 1 with
        // directions 0 and 1 end at row 2, column 5.
        Position to(from.row + (n - 1) * next->verticalDirection, from.col + (n - 1) * next->horizontalDirection);
        if (wordsDragged_ % 2 == 1) std::swap(from, to);  // every other word backwards

        EventSystem& events = EventSystem::Get();
        const Vec2 a = WindowPointOf(from);
        const Vec2 b = WindowPointOf(to);
        events.PointerDown(pointerId, a);
        // Two moves per step between letters, but at least four: five letters give 8 moves, two
        // letters give 4.
        const int steps = std::max(4, 2 * (n - 1));
        for (int i = 1; i <= steps; ++i) {
            co_await WaitSeconds(0.03f);
            if (!characterGrid) co_return;
            events.PointerMove(pointerId, Vec2::Lerp(a, b, static_cast<float>(i) / static_cast<float>(steps)));
        }
        co_await WaitSeconds(0.12f);
        events.PointerUp(pointerId, b);
        ++wordsDragged_;
        if (!board->foundWords.count(word)) Log::Warning("[AutoPlayer] The drag over " + word + " found nothing");
        co_await WaitSeconds(pause);
    }
}

Routine AutoPlayer::Press(Ref<Button> button) {
    if (!button) co_return;
    // Worked out once, so that down and up hit the same point even if the button moves meanwhile.
    const Vec2 at = EventSystem::ScreenToWindow(RectTransformUtility::ScreenRect(button->rectTransform()).center());
    EventSystem& events = EventSystem::Get();
    events.PointerDown(pointerId, at);
    co_await WaitSeconds(0.08f);
    events.PointerUp(pointerId, at);
    ++buttonsPressed_;
    // The press may have removed the button, hence the test before its name is read.
    Log::Info("[AutoPlayer] Pressed " + (button ? button->gameObject().name() : std::string("a button")));
}

}  // namespace lg
