/*
 * Switches a label between its unfound and found looks. The indicator's active flag is the one
 * record of the found state, so a label without an indicator never counts as found.
 */
#include "src/playfield/word_list_item.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "src/ui/ui_animation.h"

namespace lg {

void WordListItem::Setup(const std::string& word) {
    if (wordText) wordText->SetText(word);
    if (foundIndicator) foundIndicator->SetActive(false);
    if (fadeGroup) {
        // A reused label may still be fading for its last word, and that fade would overwrite the
        // alpha set next.
        UIAnimation::DestroyAllAnimations(fadeGroup->gameObject());
        fadeGroup->SetAlpha(1);
    }
}

void WordListItem::SetWordFound() {
    // Read before the indicator is switched on; afterwards IsFound would be true and the fade
    // would be skipped.
    const bool already = IsFound();
    if (foundIndicator) foundIndicator->SetActive(true);
    if (!fadeGroup || already) return;
    // Found words step back so the ones still to find stand out.
    if (fadeSeconds > 0 && isActiveAndEnabled()) {
        UIAnimation& fade = UIAnimation::Alpha(*fadeGroup, 1, foundAlpha, fadeSeconds);
        fade.style = UIAnimation::Style::EaseOut;
        fade.Play();
    } else {
        fadeGroup->SetAlpha(foundAlpha);
    }
}

bool WordListItem::IsFound() const { return foundIndicator && foundIndicator->activeSelf(); }

}  // namespace lg
