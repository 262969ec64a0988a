#pragma once
// STAND-IN: replaced by HighlightLetterButton, the letter button of HighlightLetterPopup.
// LetterPickerButton: one letter of the letter picker; remembers its letter and place in the row.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace lg {

class Text;

class LetterPickerButton : public Component {
public:
    Ref<Text> letterText;

    /// Shows the letter as a one-character text and keeps it as the button's value.
    void Setup(char32_t letter);

    char32_t letter() const { return letter_; }
    int index = 0;

private:
    char32_t letter_ = 0;
};

}  // namespace lg
