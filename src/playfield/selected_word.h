#pragma once
// SelectedWord: the floating label above the grid that shows the letters of the selection in
// progress, on a background tinted with the selection bar's colour.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace lg {

class Image;
class Text;

class SelectedWord : public Component {
public:
    Ref<Text> selectedWordText;
    /// The label as a whole; shown only while a selection is in progress.
    Ref<GameObject> selectedWordContainer;
    Ref<Image> selectedWordBkgImage;

    /// Shows the label with these letters, its background in this colour.
    void SetSelectedWord(const std::string& word, Color color);
    /// Empties and hides the label.
    void Clear();
};

}  // namespace lg
