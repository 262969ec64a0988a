#pragma once
// Pointer and keyboard handler interfaces. A component implements the ones it wants; the
// EventSystem finds the first enabled component implementing a handler on the hit object or up
// its parents, and calls it there.
#include <string_view>

namespace lg {

struct PointerEventData;

class IEventSystemHandler {
public:
    virtual ~IEventSystemHandler() = default;
};

class IPointerDownHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler : public virtual IEventSystemHandler {
public:
    /// Sent to the object that took the pointer down, when that pointer goes up (wherever it is).
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IPointerClickHandler : public virtual IEventSystemHandler {
public:
    /// Press and release on the same object with no drag in between.
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

class IInitializePotentialDragHandler : public virtual IEventSystemHandler {
public:
    /// At pointer down, on the object that would take a drag.
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

class IBeginDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class IDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

class IScrollHandler : public virtual IEventSystemHandler {
public:
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

class ISelectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnSelect() = 0;
};

class IDeselectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDeselect() = 0;
};

/// Keys the toolkit understands (text fields, and keyboard play when no text field has the keys).
enum class UIKey {
    Backspace = 0, Delete = 1, Return = 2, Escape = 3, Left = 4, Right = 5, Home = 6, End = 7, Tab = 8,
    Up = 9, Down = 10, Space = 11,
    /// A letter typed while no text field has the keys; the handler gets the letter with it.
    Letter = 12,
    /// Shift+Tab.
    BackTab = 13,
};

class ITextInputHandler : public virtual IEventSystemHandler {
public:
    /// Typed text (UTF-8), for the selected object.
    virtual void OnTextInput(std::string_view utf8) = 0;
    virtual void OnKeyDown(UIKey key) = 0;
    /// Text an input method is still composing (UTF-8; empty when the composition ends). It is
    /// shown, not yet typed: the finished text arrives through OnTextInput.
    virtual void OnTextComposition(std::string_view utf8) { (void)utf8; }
};

/// Takes the keys while no text field is selected: arrows, Space, Return, letters. Registered
/// with EventSystem::AddKeyboardHandler; handlers of a higher priority are asked first, then the
/// most recently added.
class IKeyboardHandler {
public:
    virtual ~IKeyboardHandler() = default;
    /// letter: the typed letter (upper case) for UIKey::Letter, else 0. True when taken.
    virtual bool OnKeyboardKey(UIKey key, char32_t letter) = 0;
};

}  // namespace lg
