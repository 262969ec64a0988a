/*
 * Fills in one word label and switches its found mark, whose active flag is the only record that
 * the word was found; unset references are skipped.
 */
#include "src/playfield/word_list_item.h"

#include "engine/ui/text.h"

namespace lg {

void WordListItem::Setup(const std::string& word) {
    if (wordText) wordText->SetText(word);
    if (foundIndicator) foundIndicator->SetActive(false);
}

void WordListItem::SetWordFound() {
    if (foundIndicator) foundIndicator->SetActive(true);
}

bool WordListItem::IsFound() const { return foundIndicator && foundIndicator->activeSelf(); }

}  // namespace lg
