#pragma once
// WordListItem: one label of the word list, with the mark shown once its word is found.
#include <string>

#include "engine/core/component.h"

namespace lg {

class Text;

class WordListItem : public Component {
public:
    Ref<Text> wordText;
    /// Shown once the word is found.
    Ref<GameObject> foundIndicator;

    void Setup(const std::string& word);
    void SetWordFound();
    bool IsFound() const;
};

}  // namespace lg
