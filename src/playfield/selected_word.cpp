/*
 * Drives the selection label's text, visibility and tint, skipping whichever of its three
 * references is unset.
 */
#include "src/playfield/selected_word.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace lg {

void SelectedWord::SetSelectedWord(const std::string& word, Color color) {
    if (selectedWordText) selectedWordText->SetText(word);
    if (selectedWordContainer) selectedWordContainer->SetActive(true);
    if (selectedWordBkgImage) selectedWordBkgImage->SetColor(color);
}

// Leaves the background tint alone, since the next SetSelectedWord overwrites it.
void SelectedWord::Clear() {
    if (selectedWordText) selectedWordText->SetText("");
    if (selectedWordContainer) selectedWordContainer->SetActive(false);
}

}  // namespace lg
