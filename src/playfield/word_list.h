#pragma once
// WordList: the words of the shown board as pooled labels in a wrapping layout, with a found mark
// per word.
#include <map>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "src/board/fwd.h"
#include "src/playfield/fwd.h"
#include "src/support/fwd.h"

namespace lg {

class CanvasGroup;

class WordList : public Component {
public:
    WordList();
    ~WordList() override;

    // ---- Settings, made with the scene ----
    /// Parent of the labels; carries a WordListLayoutGroup.
    Ref<GameObject> wordListContainer;
    /// Builds one label (an object with a WordListItem).
    Prefab wordListItemTemplate;
    /// Fades the whole list.
    Ref<CanvasGroup> wordListOpacityGroup;

    /// Builds the label pool; call once.
    void Initialize();
    /// One label per word of the board, in the board's order; fades the list in.
    void Setup(const std::shared_ptr<Board>& board);
    /// Returns every label to the pool and hides the list.
    void Clear();
    /// Shows the found mark of the word's label.
    void SetWordFound(const std::string& word);
    /// A label for the word from the pool, or nullptr for a word the list already holds.
    WordListItem* CreateWordListItem(const std::string& word, ObjectPool& itemPool);

    /// The labels of the board shown, by word as the board lists it.
    const std::map<std::string, Ref<WordListItem>>& wordListItems() const { return wordListItems_; }
    ObjectPool* wordListItemPool() const { return wordListItemPool_.get(); }

private:
    std::unique_ptr<ObjectPool> wordListItemPool_;
    std::map<std::string, Ref<WordListItem>> wordListItems_;
};

}  // namespace lg
