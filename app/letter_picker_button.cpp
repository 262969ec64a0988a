/*
 * Keeps one letter as a code point and shows it encoded as UTF-8.
 */
#include "app/letter_picker_button.h"

#include <string>

#include "engine/core/utf8.h"
#include "engine/ui/text.h"

namespace lg {

void LetterPickerButton::Setup(char32_t letter) {
    letter_ = letter;
    if (letterText) letterText->SetText(utf8::Encode(letter));
}

}  // namespace lg
