#include "app/letter_picker_button.h"

#include <string>

#include "engine/ui/text.h"

namespace lg {

void LetterPickerButton::Setup(char letter) {
    letter_ = letter;
    if (letterText) letterText->SetText(std::string(1, letter));
}

}  // namespace lg
