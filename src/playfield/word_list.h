#pragma once
// WordList: the words of the shown board as pooled labels in a wrapping layout, with a found mark
// per word.
#include <memory>
#include <string>

#include "engine/core/component.h"

namespace lg {

class Board;

class WordList : public Component {
public:
    /// Builds the label pool; call once.
    void Initialize();
    /// One label per word of the board, in the board's order; fades the list in.
    void Setup(const std::shared_ptr<Board>& board);
    /// Returns every label to the pool and hides the list.
    void Clear();
    /// Shows the found mark of the word's label.
    void SetWordFound(const std::string& word);
};

}  // namespace lg
