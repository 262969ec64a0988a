#pragma once
// WordListItem: one label of the word list, with the mark shown once its word is found.
#include <string>

#include "engine/core/component.h"

namespace lg {

class CanvasGroup;
class Text;

class WordListItem : public Component {
public:
    Ref<Text> wordText;
    /// Shown once the word is found.
    Ref<GameObject> foundIndicator;
    /// Fades the whole label once its word is found (optional), to foundAlpha over fadeSeconds.
    Ref<CanvasGroup> fadeGroup;
    float foundAlpha = 0.7f;
    float fadeSeconds = 0.3f;

    void Setup(const std::string& word);
    void SetWordFound();
    bool IsFound() const;
};

}  // namespace lg
