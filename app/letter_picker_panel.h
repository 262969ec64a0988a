#pragma once
// STAND-IN: replaced by HighlightLetterPopup, the "choose_highlight_letter" Popup.
// LetterPickerPanel: the app's stand-in for the "choose_highlight_letter" popup until the popups
// arrive with the menus. When the game manager asks for it with the board in play, the panel
// offers every letter of the grid not highlighted yet, in code order, as a grid of buttons; a
// letter closes the request not cancelled with that letter, Cancel closes it cancelled. With no
// letter left it says so and offers only Cancel.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "src/support/object_pool.h"
#include "src/game/highlight_letter_popup.h"

namespace lg {

class Board;
class Button;

class LetterPickerPanel : public Component {
public:
    static constexpr const char* kPopupId = HighlightLetterPopupData::kId;

    /// The panel with its dimmed backdrop; hidden until a request comes.
    Ref<GameObject> panel;
    /// Parent of the letter buttons (a grid layout).
    Ref<GameObject> letterButtonContainer;
    /// Makes one letter button: an object with a Button and a LetterPickerButton.
    Prefab letterButtonTemplate;
    /// Shown instead of the letters when none is left to pick.
    Ref<GameObject> noLettersToShow;
    Ref<Button> cancelButton;

    /// The letters the picker offers for a board: each grid letter once, read row by row from the
    /// top and left to right, without those already highlighted, sorted by code point.
    static std::u32string LettersToOffer(const Board* board);

    bool isOpen() const { return open_; }
    /// The letters on the buttons shown, in order.
    std::u32string shownLetters() const;

    void OnLetterButtonSelected(int index, char32_t letter);
    void ClickedCancel();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Open(const HighlightLetterPopupData::In* inData);
    /// Closes the request; a letter is handed over unless cancelled.
    void CloseWith(bool cancelled, char32_t letter);

    std::unique_ptr<ObjectPool> pool_;
    bool open_ = false;
};

}  // namespace lg
