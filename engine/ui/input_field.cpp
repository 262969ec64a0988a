/*
 * Keeps an edited string and rebuilds what is shown from it. There is no caret position: typing
 * appends at the end and Backspace removes the last code point. Focus arrives through OnSelect and
 * leaves through EndEdit, usually by way of the EventSystem, and typed text, compositions and keys
 * are ignored without it. Handlers change the shared state (text, composition, selection, focus),
 * then call Refresh, which derives the displayed string, caret, selection band and placeholder
 * from it.
 */
#include "engine/ui/input_field.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/utf8.h"
#include "engine/ui/event_system.h"
#include "engine/ui/font_metrics.h"
#include "engine/ui/rect_transform.h"

namespace lg {

namespace {

// Returns the byte offset where the last code point starts, by stepping back over continuation
// bytes (10xxxxxx). For "aé" (3 bytes) it goes from 2 to 1, so resizing to the result leaves "a".
std::size_t PrevCodePoint(const std::string& s) {
    if (s.empty()) return 0;
    std::size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    return i;
}

// Cuts a UTF-8 string to at most n code points.
void CutTo(std::string& s, int n) {
    // A limit of 0 means no limit, so the string stays whole.
    if (n <= 0) return;
    int count = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // Cuts only where the next character starts, never inside one: "aéb" with n = 2 is cut
            // at byte 3, leaving "aé".
            if (count == n) {
                s.resize(i);
                return;
            }
            ++count;
        }
    }
}

}  // namespace

void InputField::SetText(std::string text) {
    // Cutting comes before the comparison, so with a limit of 3 and "abc" held, setting "abcd"
    // counts as no change and notifies nobody.
    CutTo(text, characterLimit_);
    if (text == text_) return;
    text_ = std::move(text);
    Refresh();
    onValueChanged_.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string text) {
    CutTo(text, characterLimit_);
    text_ = std::move(text);
    Refresh();
}

bool InputField::Accepts(const std::string& current, std::string_view cp) const {
    // Line breaks are decided before the control character test below, which would refuse them
    // even in a multi-line field.
    if (cp == "\n" || cp == "\r") return lineType_ == LineType::MultiLineNewline;
    std::u32string point;
    if (!utf8::Decode(cp, &point) || point.size() != 1) return false;
    const char32_t c32 = point[0];
    if (c32 < 0x20 || (c32 >= 0x7F && c32 <= 0x9F)) return false;
    const bool ascii = cp.size() == 1;
    const char c = cp[0];
    switch (contentType_) {
        case ContentType::Standard:
        case ContentType::Password:
        case ContentType::Name: return true;
        // A minus is taken only as the first character. `current` is the text built so far, so
        // "-5" arriving in one piece works.
        case ContentType::IntegerNumber: return ascii && ((c >= '0' && c <= '9') || (c == '-' && current.empty()));
        case ContentType::DecimalNumber:
            return ascii && ((c >= '0' && c <= '9') || (c == '-' && current.empty()) ||
                             (c == '.' && current.find('.') == std::string::npos));
        case ContentType::Alphanumeric:
            return ascii && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
    }
    return true;
}

void InputField::OnTextInput(std::string_view utf8) {
    if (!focused_ || readOnly_ || !IsInteractable()) return;
    // Text arriving ends the composition it came from.
    composition_.clear();
    // Builds the result in a copy, so one call notifies at most once however many characters it
    // brings. In an empty DecimalNumber field "1.2.3" becomes "1.23": the second point is skipped
    // and the rest goes on.
    std::string next = allSelected_ ? std::string() : text_;
    allSelected_ = false;
    std::size_t i = 0;
    while (i < utf8.size()) {
        std::size_t j = i + 1;
        while (j < utf8.size() && (static_cast<unsigned char>(utf8[j]) & 0xC0) == 0x80) ++j;
        const std::string_view cp = utf8.substr(i, j - i);
        i = j;
        if (characterLimit_ > 0 && Utf8Length(next) >= characterLimit_) break;
        if (Accepts(next, cp)) next.append(cp);
    }
    // Even with the text unchanged, the composition or selection may just have been dropped, so
    // the display is rebuilt.
    if (next == text_) {
        Refresh();
        return;
    }
    text_ = std::move(next);
    // Restarts the blink before Refresh reads it, so the caret shows right after typing.
    focusTime_ = Engine::Current().time();
    Refresh();
    onValueChanged_.Invoke(text_);
}

void InputField::OnTextComposition(std::string_view utf8) {
    if (!focused_ || readOnly_ || !IsInteractable()) return;
    // Invalid UTF-8 counts as an empty composition, which removes the one on show.
    std::string next = utf8::IsValid(utf8) ? std::string(utf8) : std::string();
    if (next == composition_) return;
    // A composition over the selected name is what will replace it.
    if (allSelected_ && !next.empty() && !readOnly_) {
        allSelected_ = false;
        text_.clear();
        onValueChanged_.Invoke(text_);
    }
    composition_ = std::move(next);
    Refresh();
}

void InputField::OnKeyDown(UIKey key) {
    if (!focused_) return;
    if (allSelected_) {
        allSelected_ = false;
        if ((key == UIKey::Backspace || key == UIKey::Delete) && !readOnly_ && !text_.empty()) {
            text_.clear();
            Refresh();
            onValueChanged_.Invoke(text_);
            return;
        }
        Refresh();
    }
    switch (key) {
        case UIKey::Backspace:
            if (!readOnly_ && !text_.empty()) {
                text_.resize(PrevCodePoint(text_));
                Refresh();
                onValueChanged_.Invoke(text_);
            }
            break;
        case UIKey::Return:
            if (lineType_ == LineType::MultiLineNewline) {
                // Goes through OnTextInput so that the read-only and character limit checks apply
                // to the line break too.
                OnTextInput("\n");
            } else {
                // Listeners get a copy, which stays the same if one of them changes the field's
                // text.
                const std::string submitted = text_;
                onSubmit_.Invoke(submitted);
                DeactivateInputField();
            }
            break;
        case UIKey::Escape: DeactivateInputField(); break;
        default: break;
    }
}

void InputField::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    ActivateInputField();
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    EventSystem& es = EventSystem::Get();
    // When the object is already selected, OnSelect is called directly to restore focus; it does
    // nothing if the field is still focused.
    if (es.currentSelectedGameObject() != &gameObject()) es.SetSelectedGameObject(&gameObject());
    else OnSelect();
}

void InputField::OnSelect() {
    if (focused_) return;
    focused_ = true;
    focusTime_ = Engine::CurrentOrNull() ? Engine::Current().time() : 0;
    Refresh();
}

void InputField::OnDeselect() { EndEdit(); }

void InputField::SelectAll() {
    allSelected_ = focused_ && !text_.empty();
    Refresh();
}

void InputField::EndEdit() {
    // Makes onEndEdit fire once per edit, whichever path ends it. Focus is cleared before the
    // event, so a listener that deactivates the field again stops here.
    if (!focused_) return;
    focused_ = false;
    allSelected_ = false;
    composition_.clear();
    Refresh();
    const std::string ended = text_;
    onEndEdit_.Invoke(ended);
}

void InputField::DeactivateInputField() {
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == &gameObject())
        es->SetSelectedGameObject(nullptr);  // sends OnDeselect, which ends the edit
    else
        EndEdit();
}

void InputField::Start() { Refresh(); }

void InputField::Update() {
    if (!focused_) return;
    bool visible = true;
    if (caretBlinkRate_ > 0) {
        const double t = Engine::Current().time() - focusTime_;
        const double phase = std::fmod(t * caretBlinkRate_, 1.0);
        // The caret shows in the first half of each cycle. At rate 0.85 and phase 0.2, the next
        // turn is (0.5 - 0.2) / 0.85, about 0.35 seconds away.
        visible = phase < 0.5;
        // Wake for the caret's next turn, not every frame.
        Engine::Current().RequestFrameIn(((visible ? 0.5 : 1.0) - phase) / caretBlinkRate_);
    }
    // Rebuilds the display only when the caret flips; Refresh works out the same phase and stores
    // it in caretVisible_.
    if (visible != caretVisible_) Refresh();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    if (focused_) DeactivateInputField();
}

void InputField::Refresh() {
    bool caret = false;
    if (focused_) {
        caret = true;
        if (caretBlinkRate_ > 0 && Engine::CurrentOrNull()) {
            const double t = Engine::Current().time() - focusTime_;
            caret = std::fmod(t * caretBlinkRate_, 1.0) < 0.5;
        }
    }
    caretVisible_ = caret;
    std::string shown;
    // One star per code point, not per byte: "né" is 3 bytes but shows "**".
    if (contentType_ == ContentType::Password) shown.assign(static_cast<std::size_t>(Utf8Length(text_)), '*');
    else shown = text_;
    if (focused_) shown += composition_;
    // The selection shows as a band behind the text, with no caret in it.
    const bool selected = focused_ && allSelected_ && !text_.empty();
    // The caret is a character of the displayed string only; text_ never receives it.
    if (caret && !selected) shown += '|';
    if (Text* t = textComponent_.get()) t->SetText(shown);
    if (Graphic* band = selection_.get()) {
        band->SetEnabled(selected);
        if (selected && textComponent_) {
            // Measured after SetText above, so the width belongs to the new string. It is capped
            // at the text's rectangle: a preferred 300 in a 200 wide rectangle gives a band of
            // 216.
            const float width = std::min(textComponent_->preferredWidth(), textComponent_->rectTransform().rect().width);
            band->rectTransform().SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width + 16);
        }
    }
    if (Graphic* p = placeholder_.get()) p->SetEnabled(text_.empty() && !focused_);
}

}  // namespace lg
