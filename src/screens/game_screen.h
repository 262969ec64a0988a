#pragma once
// GameScreen: the screen "game" with the play field. It writes the hint prices on its hint buttons
// once, at start-up, sends their taps to the game manager and dims a hint the player cannot pay for
// or that waits while a casual board is generated, and keeps the bonus-word counter.
#include "engine/core/object.h"
#include "src/ui/screen.h"

namespace lg {

class Button;
class CanvasGroup;
class Text;

class GameScreen : public Screen {
public:
    Ref<Text> wordHintCostText;
    Ref<Text> letterHintCostText;
    Ref<Button> wordHintButton;
    Ref<Button> letterHintButton;
    /// Dimmed to unaffordableAlpha while the hint costs more than the coins.
    Ref<CanvasGroup> wordHintGroup;
    Ref<CanvasGroup> letterHintGroup;
    float unaffordableAlpha = 0.45f;
    /// The bonus-word counter ("Bonus 3"); its button opens the list of bonus words.
    Ref<Text> bonusCountText;
    Ref<Button> bonusButton;

    void Initialize() override;
    void LateUpdate() override;

private:
    int shownBonusCount_ = -1;
    unsigned shownGeneration_ = 0;
};

}  // namespace lg
