#pragma once
// AutoPlayer: plays the shown board by itself for previews and screenshots. About once a second
// it drags across the next word that is not found yet, forwards or backwards in turn, with real
// pointer down, move and up events through the EventSystem, as a finger would.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "src/board/position.h"

namespace lg {

class CharacterGrid;

class AutoPlayer : public Component {
public:
    Ref<CharacterGrid> characterGrid;
    /// Seconds before the first word (the letters' wave has ended by then).
    float startDelay = 2.2f;
    /// Seconds between the end of one word and the start of the next.
    float pause = 0.7f;
    /// A touch id of its own, so a real mouse is not disturbed.
    int pointerId = 7;

    void Start() override;

    /// Window position (pixels, y down) of a cell's centre.
    Vec2 WindowPointOf(Position cell) const;
    int wordsDragged() const { return wordsDragged_; }

private:
    Routine Play();
    int wordsDragged_ = 0;
};

}  // namespace lg
