#pragma once
// InputField: a one-line (or multi-line) text field. A press focuses it (it becomes the
// EventSystem's selected object); typed text and editing keys then reach it. Return submits
// (onSubmit, then onEndEdit) and ends editing; a press elsewhere ends editing (onEndEdit).
// It shows its text (or the placeholder when empty) in its text component, with a blinking caret
// while focused, and what an input method is still composing after the text. Typed text keeps to
// whole UTF-8 characters; control characters (C0, DEL, C1) are never taken in.
#include <string>

#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"

namespace lg {

class InputField : public Selectable, public ISelectHandler, public IDeselectHandler, public ITextInputHandler {
public:
    enum class ContentType { Standard = 0, IntegerNumber = 1, DecimalNumber = 2, Alphanumeric = 3, Name = 4, Password = 5 };
    enum class LineType { SingleLine = 0, MultiLineNewline = 1 };

    const std::string& text() const { return text_; }
    /// Sets the text from code (cut to characterLimit); notifies onValueChanged when it changed.
    void SetText(std::string text);
    /// Sets the text without notifying.
    void SetTextWithoutNotify(std::string text);

    Text* textComponent() const { return textComponent_.get(); }
    void SetTextComponent(Text* t) { textComponent_ = Ref<Text>(t); Refresh(); }
    Graphic* placeholder() const { return placeholder_.get(); }
    void SetPlaceholder(Graphic* g) { placeholder_ = Ref<Graphic>(g); Refresh(); }
    /// Most characters (code points) the field holds; 0 for no limit.
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int n) { characterLimit_ = n < 0 ? 0 : n; }
    ContentType contentType() const { return contentType_; }
    void SetContentType(ContentType t) { contentType_ = t; }
    LineType lineType() const { return lineType_; }
    void SetLineType(LineType t) { lineType_ = t; }
    bool readOnly() const { return readOnly_; }
    void SetReadOnly(bool v) { readOnly_ = v; }
    /// Caret blinks per second (0: always shown).
    float caretBlinkRate() const { return caretBlinkRate_; }
    void SetCaretBlinkRate(float r) { caretBlinkRate_ = r; }

    bool isFocused() const { return focused_; }
    /// Selects the whole text (until the next key or the end of the edit): typed text replaces
    /// it, Backspace and Delete clear it, a caret key keeps it and drops the selection.
    void SelectAll();
    bool allSelected() const { return allSelected_; }
    /// Drawn behind the text while it is selected (sized to the text's width); optional.
    void SetSelectionGraphic(Graphic* g) { selection_ = Ref<Graphic>(g); Refresh(); }
    /// Focuses the field (selects it in the EventSystem).
    void ActivateInputField();
    /// Ends editing (onEndEdit) and drops the selection.
    void DeactivateInputField();

    UIEvent<const std::string&>& onValueChanged() { return onValueChanged_; }
    UIEvent<const std::string&>& onEndEdit() { return onEndEdit_; }
    UIEvent<const std::string&>& onSubmit() { return onSubmit_; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnTextInput(std::string_view utf8) override;
    void OnKeyDown(UIKey key) override;
    void OnTextComposition(std::string_view utf8) override;
    /// What an input method is composing (shown after the text, not part of it).
    const std::string& composition() const { return composition_; }
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    bool Accepts(const std::string& current, std::string_view codePoint) const;
    void Refresh();
    void EndEdit();

    std::string text_;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    Ref<Graphic> selection_;
    bool allSelected_ = false;
    int characterLimit_ = 0;
    ContentType contentType_ = ContentType::Standard;
    LineType lineType_ = LineType::SingleLine;
    bool readOnly_ = false;
    float caretBlinkRate_ = 0.85f;
    bool focused_ = false;
    bool caretVisible_ = false;
    double focusTime_ = 0;
    std::string shown_;
    std::string composition_;
    UIEvent<const std::string&> onValueChanged_;
    UIEvent<const std::string&> onEndEdit_;
    UIEvent<const std::string&> onSubmit_;
};

}  // namespace lg
