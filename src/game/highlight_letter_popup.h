#pragma once
// HighlightLetterPopup, "choose_highlight_letter": the letter picker of the letter hint. It offers
// every letter of the board not highlighted yet, in code order, as a grid of tiles; a tile closes
// it not cancelled with that letter, Cancel closes it cancelled. With no letter left it says so and
// offers only Cancel.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "src/board/fwd.h"
#include "src/support/object_pool.h"
#include "src/ui/popup.h"

namespace lg {

class CardFitter;

class Button;
class Text;

struct HighlightLetterPopupData {
    static constexpr const char* kId = "choose_highlight_letter";

    struct In {
        /// The board whose letters are offered.
        std::shared_ptr<Board> board;
    };
    struct Out {
        /// The letter picked, a code point as the board holds it.
        char32_t letter = 0;
    };
};

/// One letter tile of the picker; remembers its letter and place.
class HighlightLetterButton : public Component {
public:
    Ref<Text> letterText;
    int index = 0;

    /// Shows the letter and keeps it as the tile's value.
    void Setup(char32_t letter);
    char32_t letter() const { return letter_; }

private:
    char32_t letter_ = 0;
};

class HighlightLetterPopup : public PopupOf<HighlightLetterPopupData> {
public:
    /// Parent of the letter tiles (a grid layout).
    Ref<GameObject> letterButtonContainer;
    /// Makes one tile: an object with a Button and a HighlightLetterButton.
    Prefab letterButtonTemplate;
    /// Shown instead of the letters when none is left to pick.
    Ref<GameObject> noLettersToShow;
    Ref<Button> cancelButton;
    /// Fits the card to the rows of letters offered: designedRows rows of rowHeight as designed;
    /// with no letter, leastRows (the room of the "every letter is lit" line).
    Ref<CardFitter> cardFitter;
    int columns = 6;
    int designedRows = 5;
    int leastRows = 2;
    float rowHeight = 0;

    /// Each grid letter once, without those already highlighted, sorted by code point.
    static std::u32string LettersToOffer(const Board* board);
    /// The letters on the tiles shown, in order.
    std::u32string shownLetters() const;

    void OnLetterButtonSelected(char32_t letter);

    void Initialize() override;
    void Start() override;

protected:
    void OnShowingIn(const In& in) override;

private:
    std::unique_ptr<ObjectPool> pool_;
};

}  // namespace lg
