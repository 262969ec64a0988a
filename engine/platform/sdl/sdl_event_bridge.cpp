/*
 * Builds the callbacks through which queued input reaches the UI. They look the EventSystem up
 * each time they run and hold no pointer to it. A pointer event creates it when there is none yet,
 * while typed text and keys are dropped if none is live. The frame callback comes after the queued
 * events, so it sees the selection they left behind.
 */
#include "engine/platform/sdl/sdl_event_bridge.h"

#include "engine/platform/sdl/sdl_platform.h"
#include "engine/ui/canvas.h"
#include "engine/core/game_object.h"
#include "engine/ui/font_metrics.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"

namespace lg {
namespace {

// There is no default case, so a compiler that checks enum switches can point out an EditKey added
// without a mapping. The return after the switch serves only values that match no case.
UIKey ToUIKey(EditKey k) {
    switch (k) {
        case EditKey::Backspace: return UIKey::Backspace;
        case EditKey::Delete: return UIKey::Delete;
        case EditKey::Enter: return UIKey::Return;
        case EditKey::Left: return UIKey::Left;
        case EditKey::Right: return UIKey::Right;
        case EditKey::Home: return UIKey::Home;
        case EditKey::End: return UIKey::End;
        case EditKey::Tab: return UIKey::Tab;
        case EditKey::Up: return UIKey::Up;
        case EditKey::Down: return UIKey::Down;
        case EditKey::Space: return UIKey::Space;
        case EditKey::BackTab: return UIKey::BackTab;
    }
    return UIKey::Return;
}

}  // namespace

// The frame sink keeps a reference to the platform, so the platform must outlive the returned
// sinks.
SdlInput::Sinks SdlEventBridge::Sinks(SdlPlatform& platform) {
    SdlInput::Sinks s;
    s.pointer = [](const PointerEvent& p) {
        EventSystem& es = EventSystem::Get();
        switch (p.kind) {
            case PointerEvent::Kind::Down: es.PointerDown(p.pointerId, p.position); break;
            case PointerEvent::Kind::Move: es.PointerMove(p.pointerId, p.position); break;
            case PointerEvent::Kind::Up: es.PointerUp(p.pointerId, p.position); break;
            case PointerEvent::Kind::Scroll: es.Scroll(p.position, p.delta, p.ctrl); break;
        }
    };
    s.text = [](const std::string& t) {
        if (EventSystem* es = EventSystem::current()) es->TextInput(t);
    };
    s.composition = [](const std::string& t) {
        if (EventSystem* es = EventSystem::current()) es->TextComposition(t);
    };
    s.replaceText = [](const std::string& t) {
        EventSystem* es = EventSystem::current();
        GameObject* selected = es ? es->currentSelectedGameObject() : nullptr;
        InputField* field = selected ? selected->GetComponent<InputField>() : nullptr;
        if (!field || !field->isFocused() || field->text() == t) return;
        // As typed: the old text erased, the new one entered, through the field's own rules
        // (its character limit and refused characters).
        for (int n = Utf8Length(field->text()); n > 0; --n) es->KeyDown(UIKey::Backspace);
        es->TextInput(t);
    };
    s.editKey = [](EditKey k) {
        if (EventSystem* es = EventSystem::current()) es->KeyDown(ToUIKey(k));
    };
    s.frame = [&platform] {
        // The window may have been resized: the canvases lay out against the new size this frame.
        Canvas::SetScreenSize(platform.size());
        EventSystem* es = EventSystem::current();
        // Asked anew each frame; with no EventSystem the answer is false and text input goes off.
        platform.SetTextInput(es && es->wantsTextInput());
    };
    return s;
}

}  // namespace lg
