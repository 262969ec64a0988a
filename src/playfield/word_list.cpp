/*
 * Keeps one pooled label per distinct word of a board and finds it again by the word's exact text.
 * Setup sends the previous board's labels back to the pool before taking new ones, so a label
 * looked up here belongs to its word only until the next Clear. Marking a word found is passed on
 * to its label, which handles its own look.
 */
#include "src/playfield/word_list.h"

#include "engine/core/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "src/board/board.h"
#include "src/playfield/word_list_item.h"
#include "src/support/object_pool.h"
#include "src/ui/ui_animation.h"

namespace lg {

namespace {
constexpr float kFadeSeconds = 0.5f;
}

WordList::WordList() = default;
WordList::~WordList() = default;

void WordList::Initialize() {
    if (wordListItemPool_) return;
    wordListItemPool_ = std::make_unique<ObjectPool>(wordListItemTemplate, 10, wordListContainer.get());
    wordListItems_.clear();
}

void WordList::Setup(const std::shared_ptr<Board>& board) {
    if (!wordListItemPool_) Initialize();
    // Clearing comes before the null check, so a null board leaves an empty, hidden list. It also
    // sets the opacity to 0, where the fade below starts.
    Clear();
    if (!board) return;
    for (const std::string& word : board->words) CreateWordListItem(word, *wordListItemPool_);
    if (wordListOpacityGroup) {
        UIAnimation& fade = UIAnimation::Alpha(*wordListOpacityGroup, 0, 1, kFadeSeconds);
        fade.style = UIAnimation::Style::EaseOut;
        fade.Play();
    }
}

WordListItem* WordList::CreateWordListItem(const std::string& word, ObjectPool& itemPool) {
    // Checked before a label is taken, so a repeat uses up nothing from the pool: CAT, DOG, CAT
    // gives two labels, and the later CAT gets nullptr.
    if (wordListItems_.count(word)) {
        Log::Warning("WordList", "Board contains duplicate words. Word: " + word);
        return nullptr;
    }
    // The pool hands out its copies in creation order and leaves them where they are, so the labels
    // in use come first under the container, in the board's order, and the parked ones after them.
    GameObject* g = itemPool.GetObject();
    WordListItem* item = g ? g->GetComponent<WordListItem>() : nullptr;
    if (!item) {
        Log::Error("WordList", "The word list item template has no WordListItem");
        return nullptr;
    }
    item->Setup(word);
    wordListItems_[word] = item;
    return item;
}

void WordList::SetWordFound(const std::string& word) {
    auto it = wordListItems_.find(word);
    if (it == wordListItems_.end() || !it->second) {
        Log::Error("WordList", "Word does not exist in the word list: " + word);
        return;
    }
    it->second->SetWordFound();
}

void WordList::Clear() {
    if (wordListItemPool_) wordListItemPool_->ReturnAllObjectsToPool();
    wordListItems_.clear();
    if (wordListContainer) wordListContainer->rect().SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 0);
    if (wordListOpacityGroup) wordListOpacityGroup->SetAlpha(0);
}

}  // namespace lg
