#pragma once
// Turns SDL's mouse, touch and keyboard events into the engine's input: pointer down/move/up with
// stable ids (the mouse is 0, each finger gets the smallest free id from 1), positions in output
// pixels (origin top-left, y down, as the EventSystem takes them), wheel scrolls, the back key (Escape, Android back) and typed text. Events are queued
// as they arrive and handed out during the frame's input phase.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/math.h"

union SDL_Event;

namespace lg {

/// One pointer event in window pixels (y down).
struct PointerEvent {
    enum class Kind { Down, Move, Up, Scroll };
    Kind kind = Kind::Down;
    int pointerId = 0;
    Vec2 position;
    /// Scroll: wheel steps, y up.
    Vec2 delta;
    /// Scroll: Ctrl was held (a zoom rather than a scroll).
    bool ctrl = false;
};

/// Editing keys that reach a focused text field.
enum class EditKey { Backspace, Delete, Enter, Left, Right, Home, End, Tab, Up, Down, Space, BackTab };

class SdlInput {
public:
    struct Sinks {
        std::function<void(const PointerEvent&)> pointer;
        std::function<void(const std::string&)> text;
        std::function<void(EditKey)> editKey;
        /// Called once per frame after the events (to follow text-field focus, for instance).
        std::function<void()> frame;
        /// An input method's text being composed (empty when it ends).
        std::function<void(const std::string&)> composition;
        /// The text being edited is now this whole text (a host's own text box, such as the
        /// page's hidden input, reports its value rather than keys).
        std::function<void(const std::string&)> replaceText;
    };

    /// The window's size in pixels (touch positions arrive as fractions of it).
    void SetOutputSize(Vec2 size) { output_ = size; }
    /// Queues what the event means; returns true when it was an input event.
    bool Handle(const SDL_Event& e);
    /// Hands the queued events to the sinks, in arrival order, and clears the queue.
    void Dispatch(const Sinks& sinks);
    /// True once per press of Escape or the back key since the last call.
    bool TakeBackKey();
    /// Input from the host rather than SDL (the page's text box), queued with the rest.
    void QueueReplaceText(std::string text);
    void QueueEditKey(EditKey key);
    void QueueBackKey() { back_ = true; }
    /// A wheel scroll the host reports itself (output pixels, y down; steps y up).
    void QueueScroll(Vec2 position, Vec2 steps, bool ctrl);
    /// Window points to output pixels: mouse positions arrive in window points, which a window
    /// drawn at a display's full density (a phone's page, a high-density desktop) scales.
    void SetPointScale(Vec2 scale) { pointScale_ = scale; }

    /// Small id for an SDL finger, kept while the finger is down.
    int FingerId(std::int64_t finger, bool release);
    std::size_t queued() const { return queue_.size(); }

private:
    struct Queued {
        enum class Type { Pointer, Text, Composition, Key, Replace } type = Type::Pointer;
        PointerEvent pointer;
        std::string text;
        EditKey key = EditKey::Enter;
    };
    Vec2 output_{540, 960};
    Vec2 mouse_{0, 0};
    Vec2 pointScale_{1, 1};
    std::vector<Queued> queue_;
    std::map<std::int64_t, int> fingers_;
    bool mouseDown_ = false;
    bool back_ = false;
};

}  // namespace lg
