#pragma once
// BonusWordsPopup: "bonus_words", the list of bonus words found on the board being played, how
// many the board holds, and how far the next coin is.
#include "engine/core/object.h"
#include "src/ui/popup.h"

namespace lg {

class Button;
class Text;

class BonusWordsPopup : public Popup {
public:
    /// "3 of 12 found".
    Ref<Text> countText;
    /// The words found, wrapped; a line that says none are found yet when empty.
    Ref<Text> wordsText;
    /// "2 more for a coin"; empty when bonus words pay nothing.
    Ref<Text> coinText;
    Ref<Button> closeButton;

    void Start() override;
    /// The texts as they stand now (also each time the popup opens).
    void Refresh();

protected:
    void OnShowing(const PopupData& inData) override;

private:
    bool subscribed_ = false;
};

}  // namespace lg
