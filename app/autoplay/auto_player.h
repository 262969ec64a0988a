#pragma once
// AutoPlayer: plays by itself for previews, screenshots and whole-program tests, with real pointer
// down, move and up events through the EventSystem, as a finger would. On a board it drags across
// the next word not found yet about once a second, forwards or backwards in turn. Given the menus,
// it plays the game as a player would: taps the category to play on the home screen, the level's
// tile in its list (scrolling the list with drags to reach it), plays the board and goes on from
// the level completed popup: Next, or after a category's last level the next category, level after
// level.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/fwd.h"
#include "src/board/fwd.h"
#include "src/board/position.h"
#include "src/game/fwd.h"
#include "src/playfield/fwd.h"
#include "src/screens/fwd.h"
#include "src/ui/fwd.h"

namespace lg {

class AutoPlayer : public Component {
public:
    Ref<CharacterGrid> characterGrid;
    /// When set, the game is played from the home screen on.
    Ref<MainScreen> mainScreen;
    Ref<LevelListScreen> levelListScreen;
    Ref<LevelCompletedPopup> levelCompletedPopup;
    /// Seconds on the home screen before the first tap.
    float menuDelay = 0.8f;
    /// Seconds between screens (their transitions end meanwhile).
    float screenDelay = 0.6f;
    /// Seconds before the first word of a board (the letters' wave has ended by then).
    float startDelay = 2.2f;
    /// Seconds between the end of one word and the start of the next.
    float pause = 0.7f;
    /// Seconds the completed popup stays before a button is pressed.
    float panelDelay = 1.0f;
    /// A touch id of its own, so a real mouse is not disturbed.
    int pointerId = 7;

    void Start() override;

    /// Window position (pixels, y down) of a cell's centre.
    Vec2 WindowPointOf(Position cell) const;
    int wordsDragged() const { return wordsDragged_; }
    int buttonsPressed() const { return buttonsPressed_; }
    /// The server asked for an update, so the auto-player stopped on the home screen.
    bool blockedByUpdate() const { return blockedByUpdate_; }

private:
    Routine Play();
    Routine PlayGame();
    /// Finds the words of the grid's board, then returns.
    Routine PlayBoard();
    /// A tap on the centre of the element's rectangle.
    // By reference to the caller's local: an argument built in the co_await operand must own nothing.
    Routine Tap(const Ref<RectTransform>& target);
    /// Drags the list until the element lies wholly inside its view.
    Routine ScrollIntoView(Ref<ScrollRect> scroll, Ref<RectTransform> target);
    /// Waits for the loading panel to go, then closes a message popup that came instead.
    Routine DismissMessages();
    /// Closes what the server opened over the home screen, as a player would: a message popup with
    /// its OK, a notice, bonus or more-games panel with the back key (which declines more games
    /// rather than opening a browser). An update notice cannot be closed: nothing is played then.
    Routine HandleServerPopups();
    /// Taps the home screen's row of the category until its level list shows (a notice that
    /// opened over the row takes the first tap).
    Routine OpenCategory(int row);
    /// Waits until that screen is current and its arrival has played.
    Routine WaitForScreen(const char* id);
    bool blockedByUpdate_ = false;
    int wordsDragged_ = 0;
    int buttonsPressed_ = 0;
};

}  // namespace lg
