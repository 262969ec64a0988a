#pragma once
// The popups of board codes on the home screen: "play_code" takes a code or link typed or pasted
// (Ctrl+V, the page's paste) and opens its board; "make_puzzle" takes a title and the player's
// words, checks them by the board fairness rules, shows a preview of the board and offers Share
// (the link on the clipboard) and Play.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "src/ui/popup.h"

namespace lg {

class Button;
class InputField;
class Text;

class PlayCodePopup : public Popup {
public:
    static constexpr const char* kId = "play_code";
    Ref<InputField> codeField;
    /// Why a code was refused; empty otherwise.
    Ref<Text> messageText;
    Ref<Button> playButton;
    Ref<Button> closeButton;

    /// Plays the field's code; a refusal stays on the popup with its reason.
    void ClickedPlay();
    void Start() override;

protected:
    void OnShowing(const PopupData& inData) override;
};

class MakePuzzlePopup : public Popup {
public:
    static constexpr const char* kId = "make_puzzle";
    Ref<InputField> titleField;
    /// The words, separated by commas (a word may have a space: "ICE CREAM").
    Ref<InputField> wordsField;
    /// What is wrong, or the size of the board made.
    Ref<Text> messageText;
    /// The preview: the board's letters, one row a line.
    Ref<Text> previewText;
    Ref<Button> previewButton;
    Ref<Button> shareButton;
    Ref<Button> playButton;
    Ref<Button> closeButton;

    /// The words of the field: split at commas, semicolons and line ends, empty parts dropped.
    static std::vector<std::string> SplitWords(const std::string& text);
    /// Makes the puzzle of the fields; true when it is ready (its code kept for Share and Play).
    bool ClickedPreview();
    void ClickedShare();
    void ClickedPlay();
    const std::string& Code() const { return code_; }
    void Start() override;

protected:
    void OnShowing(const PopupData& inData) override;

private:
    std::string code_;
    std::string madeFrom_;
};

}  // namespace lg
