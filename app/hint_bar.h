#pragma once
// STAND-IN: replaced by GameScreen with its hint price labels and the hint buttons bound in the scene.
// HintBar: the two hint buttons of the game screen, each with its price in coins. A press asks the
// game manager for the hint; a hint the player cannot afford is shown dimmed (pressing it still
// tells the player why nothing happens).
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace lg {

class Button;
class CanvasGroup;
class GameManager;
class Text;

class HintBar : public Component {
public:
    Ref<GameManager> gameManager;
    Ref<Button> wordHintButton;
    Ref<Button> letterHintButton;
    Ref<Text> wordHintPriceText;
    Ref<Text> letterHintPriceText;
    /// Dimmed while the coins do not cover the price.
    Ref<CanvasGroup> wordHintGroup;
    Ref<CanvasGroup> letterHintGroup;

    static constexpr float kUnaffordableAlpha = 0.55f;

    void ClickedWordHint();
    void ClickedLetterHint();

    void Start() override;
    void LateUpdate() override;
};

}  // namespace lg
