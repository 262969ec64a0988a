/*
 * Turns SDL events into a queue of pointer, text, composition and key entries, and hands them over
 * later in one go. Handle fills the queue as events arrive, the Queue methods add entries from
 * elsewhere in the same order, and Dispatch empties it into the sinks once per frame. The back key
 * stays outside the queue as a flag that TakeBackKey reads. Pointer id 0 is the mouse and fingers
 * count from 1.
 */
#include "engine/platform/sdl/sdl_input.h"

#include <SDL.h>

#include <set>

namespace lg {

// Maps SDL's finger ids to small numbers, taking the lowest one free. With fingers 1 and 2 down,
// lifting the first frees 1, and the next finger to land gets 1 again. A release returns the id it
// had, so the Up event matches its Down.
int SdlInput::FingerId(std::int64_t finger, bool release) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) {
        const int id = it->second;
        if (release) fingers_.erase(it);
        return id;
    }
    std::set<int> used;
    for (const auto& [f, id] : fingers_) used.insert(id);
    int id = 1;
    while (used.count(id)) ++id;
    // A release of an unknown finger gets an id but is not stored, as nothing would remove it
    // later.
    if (!release) fingers_[finger] = id;
    return id;
}

// Returns true for events this class deals with, even when it ignores them and queues nothing. The
// pointer cases leave q.type alone, so they rely on a new Queued starting as Type::Pointer.
bool SdlInput::Handle(const SDL_Event& e) {
    Queued q;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches also arrive as synthetic mouse events; the finger events carry them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
            mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
            // Mouse positions are scaled to the space that finger positions use: with a scale of
            // 2, x 150 becomes 300.
            mouse_ = {static_cast<float>(e.button.x) * pointScale_.x, static_cast<float>(e.button.y) * pointScale_.y};
            q.pointer = {mouseDown_ ? PointerEvent::Kind::Down : PointerEvent::Kind::Up, 0, mouse_, {}};
            queue_.push_back(q);
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            mouse_ = {static_cast<float>(e.motion.x) * pointScale_.x, static_cast<float>(e.motion.y) * pointScale_.y};
            q.pointer = {PointerEvent::Kind::Move, 0, mouse_, {}};
            // Consecutive moves of the same pointer collapse into the latest one.
            if (!queue_.empty() && queue_.back().type == Queued::Type::Pointer &&
                queue_.back().pointer.kind == PointerEvent::Kind::Move && queue_.back().pointer.pointerId == 0) {
                // Only the last entry is replaced, so a move never passes a press or release:
                // Move, Move, Down, Move becomes Move, Down, Move.
                queue_.back() = q;
            } else {
                queue_.push_back(q);
            }
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            const bool up = e.type == SDL_FINGERUP;
            q.pointer.kind = e.type == SDL_FINGERDOWN ? PointerEvent::Kind::Down
                             : up                     ? PointerEvent::Kind::Up
                                                      : PointerEvent::Kind::Move;
            q.pointer.pointerId = FingerId(static_cast<std::int64_t>(e.tfinger.fingerId), up);
            // SDL gives finger positions as fractions of the window, so 0.25 on an output 800 wide
            // is 200.
            q.pointer.position = {e.tfinger.x * output_.x, e.tfinger.y * output_.y};
            queue_.push_back(q);
            return true;
        }
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
            // The scroll happens at the last known mouse position. A flipped wheel reports its
            // values with the opposite sign, so a vertical -1 is turned back into 1. Ctrl is read
            // from the keyboard state, as the wheel event does not carry it.
            q.pointer = {PointerEvent::Kind::Scroll, 0, mouse_,
                         {e.wheel.preciseX, e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY},
                         (SDL_GetModState() & KMOD_CTRL) != 0};
            queue_.push_back(q);
            return true;
        case SDL_KEYDOWN: {
            const SDL_Keycode k = e.key.keysym.sym;
            if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) {
                // Holding the key counts as one press; the repeats are swallowed.
                if (!e.key.repeat) back_ = true;
                return true;
            }
            // The default for the keys below. Cases that produce text change the type, queue the
            // entry themselves and return before the shared push at the end.
            q.type = Queued::Type::Key;
            switch (k) {
                case SDLK_BACKSPACE: q.key = EditKey::Backspace; break;
                case SDLK_DELETE: q.key = EditKey::Delete; break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER: q.key = EditKey::Enter; break;
                case SDLK_LEFT: q.key = EditKey::Left; break;
                case SDLK_RIGHT: q.key = EditKey::Right; break;
                case SDLK_HOME: q.key = EditKey::Home; break;
                case SDLK_END: q.key = EditKey::End; break;
                case SDLK_TAB: q.key = (e.key.keysym.mod & KMOD_SHIFT) ? EditKey::BackTab : EditKey::Tab; break;
                case SDLK_UP: q.key = EditKey::Up; break;
                case SDLK_DOWN: q.key = EditKey::Down; break;
                // With text input on, a space and letters come as typed text instead.
                case SDLK_SPACE:
                    // SDL sends the same press as SDL_TEXTINPUT, so queueing it here too would
                    // enter it twice.
                    if (SDL_IsTextInputActive()) return true;
                    q.key = EditKey::Space;
                    break;
#ifndef __EMSCRIPTEN__
                // Paste into the focused text field; the page gets its paste event instead.
                case SDLK_v:
                    if (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) {
                        if (char* clip = SDL_GetClipboardText()) {
                            q.type = Queued::Type::Text;
                            // Copied first, because the clipboard buffer belongs to SDL and is
                            // released on the next line.
                            q.text = clip;
                            SDL_free(clip);
                            // Each character is replaced singly, so a "\r\n" pair becomes two
                            // spaces.
                            for (char& c : q.text)
                                if (c == '\n' || c == '\r' || c == '\t') c = ' ';
                            if (!q.text.empty()) queue_.push_back(q);
                        }
                    }
                    return true;
#endif
                default:
                    // A letter key while no text field has the keys: keyboard play jumps to it.
                    if (k >= SDLK_a && k <= SDLK_z && !SDL_IsTextInputActive() &&
                        !(e.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI))) {
                        q.type = Queued::Type::Text;
                        // Shift does not block this but has no effect on the letter: Shift+C still
                        // queues "c".
                        q.text = std::string(1, static_cast<char>('a' + (k - SDLK_a)));
                        queue_.push_back(q);
                    }
                    return true;
            }
            // Repeats are queued as well, so a held Backspace or arrow key keeps working.
            queue_.push_back(q);
            return true;
        }
        case SDL_TEXTINPUT:
            q.type = Queued::Type::Text;
            q.text = e.text.text;
            queue_.push_back(q);
            return true;
        case SDL_TEXTEDITING:
            q.type = Queued::Type::Composition;
            // An empty composition is passed on too, so the receiver learns that the pending text
            // is gone.
            q.text = e.edit.text;
            queue_.push_back(q);
            return true;
        default:
            return false;
    }
}

// Swapping the queue out first lets a sink queue new events safely: they wait for the next call
// and do not disturb this loop. An event whose sink is not set is dropped.
void SdlInput::Dispatch(const Sinks& sinks) {
    std::vector<Queued> events;
    events.swap(queue_);
    for (const Queued& q : events) {
        switch (q.type) {
            case Queued::Type::Pointer:
                if (sinks.pointer) sinks.pointer(q.pointer);
                break;
            case Queued::Type::Text:
                if (sinks.text) sinks.text(q.text);
                break;
            case Queued::Type::Composition:
                if (sinks.composition) sinks.composition(q.text);
                break;
            case Queued::Type::Key:
                if (sinks.editKey) sinks.editKey(q.key);
                break;
            case Queued::Type::Replace:
                if (sinks.replaceText) sinks.replaceText(q.text);
                break;
        }
    }
    // Runs even when no events came, and after all of them, so it can act on the state they
    // produced.
    if (sinks.frame) sinks.frame();
}

// Goes through the queue so that it keeps its place among keys and typed text. Empty text is
// queued too.
void SdlInput::QueueReplaceText(std::string text) {
    Queued q;
    q.type = Queued::Type::Replace;
    q.text = std::move(text);
    queue_.push_back(std::move(q));
}

// The position is used as given, without the mouse scale, and the remembered mouse position does
// not change.
void SdlInput::QueueScroll(Vec2 position, Vec2 steps, bool ctrl) {
    Queued q;
    q.pointer = {PointerEvent::Kind::Scroll, 0, position, steps, ctrl};
    queue_.push_back(std::move(q));
}

void SdlInput::QueueEditKey(EditKey key) {
    Queued q;
    q.type = Queued::Type::Key;
    q.key = key;
    queue_.push_back(std::move(q));
}

// Reading clears the flag, so one press is reported once; several presses between two calls count
// as one.
bool SdlInput::TakeBackKey() {
    const bool b = back_;
    back_ = false;
    return b;
}

}  // namespace lg
