#pragma once
// AutoPlayer: plays by itself for previews, screenshots and whole-program tests. About once a
// second it drags across the next word that is not found yet, forwards or backwards in turn, with
// real pointer down, move and up events through the EventSystem, as a finger would. Given the
// title's Play button and the level completed panel's Next button, it plays the game: presses
// Play, plays each board and presses Next, level after level.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "src/board/fwd.h"
#include "src/board/position.h"
#include "src/playfield/fwd.h"

namespace lg {

class Button;

class AutoPlayer : public Component {
public:
    Ref<CharacterGrid> characterGrid;
    /// When set, the game is played from the home screen on.
    Ref<Button> playButton;
    /// Pressed once it shows after a board.
    Ref<Button> nextButton;
    /// Seconds on the home screen before pressing Play.
    float menuDelay = 0.8f;
    /// Seconds before the first word of a board (the letters' wave has ended by then).
    float startDelay = 2.2f;
    /// Seconds between the end of one word and the start of the next.
    float pause = 0.7f;
    /// Seconds the completed panel stays before Next is pressed.
    float panelDelay = 1.0f;
    /// A touch id of its own, so a real mouse is not disturbed.
    int pointerId = 7;

    void Start() override;

    /// Window position (pixels, y down) of a cell's centre.
    Vec2 WindowPointOf(Position cell) const;
    int wordsDragged() const { return wordsDragged_; }
    int buttonsPressed() const { return buttonsPressed_; }

private:
    Routine Play();
    Routine PlayGame();
    /// Finds the words of the grid's board, then returns.
    Routine PlayBoard();
    /// A tap on the button's centre.
    Routine Press(Ref<Button> button);
    int wordsDragged_ = 0;
    int buttonsPressed_ = 0;
};

}  // namespace lg
