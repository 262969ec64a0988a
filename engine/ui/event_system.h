#pragma once
// EventSystem: routes pointer and keyboard input to UI components.
//
// The platform calls the entry points with WINDOW positions in pixels, y DOWN from the top-left
// (as SDL reports them), and a pointer id: 0 for the mouse, 1, 2, ... for touches (never -1).
// Handlers receive SCREEN positions, y UP from the bottom-left (PointerEventData).
//
// Routing, per pointer (several at once are independent):
//  - down: the topmost pointer target under the pointer (hierarchy order decides; a canvas group
//    that does not block the pointer lets it through to what lies below) is the hit. The first
//    object up from the hit with a pointer-down handler takes the press (else the first with a
//    click handler); the first with a drag handler will take drags (it gets
//    OnInitializePotentialDrag now).
//  - move: once the pointer has moved pixelDragThreshold() from the press, the drag object gets
//    OnBeginDrag, then OnDrag on every move; a drag ends any chance of a click.
//  - up: the press object gets OnPointerUp; then, if no drag began and the release is over the same
//    click handler, OnPointerClick; then the drag object gets OnEndDrag.
// Whether a button may act (interactable, canvas groups) is the button's own check.
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/pointer_event_data.h"

namespace lg {

class EventSystem : public Component {
public:
    /// The live event system, or nullptr.
    static EventSystem* current();
    /// The live event system; makes one (a kept root object "EventSystem") when there is none.
    static EventSystem& Get();

    // Platform entry points (window pixels, y down).
    void PointerDown(int pointerId, Vec2 windowPosition);
    void PointerMove(int pointerId, Vec2 windowPosition);
    void PointerUp(int pointerId, Vec2 windowPosition);
    /// A touch the OS took away: ends drags, no click.
    void PointerCancel(int pointerId);
    /// Wheel or trackpad scroll over a position (delta in lines, y up); ctrl: Ctrl was held.
    void Scroll(Vec2 windowPosition, Vec2 delta, bool ctrl = false);
    /// Typed text and keys, for the selected object (a text field).
    void TextInput(std::string_view utf8);
    /// A key for the selected text field; with none selected, for the keyboard handlers.
    void KeyDown(UIKey key);
    /// Adds a handler owned by a component: it is asked while the component is active and
    /// enabled, and dropped once the component is gone.
    static void AddKeyboardHandler(Component& owner, IKeyboardHandler& handler, int priority = 0);
    static void RemoveKeyboardHandler(IKeyboardHandler& handler);
    /// What an input method is composing, for the selected object (empty: nothing any more).
    void TextComposition(std::string_view utf8);

    /// Window pixel (y down) to screen point (y up), and back.
    static Vec2 WindowToScreen(Vec2 windowPosition);
    static Vec2 ScreenToWindow(Vec2 screenPosition);

    float pixelDragThreshold() const { return dragThreshold_; }
    void SetPixelDragThreshold(float pixels) { dragThreshold_ = pixels; }

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    /// Moves the selection; the old object gets OnDeselect, the new one OnSelect.
    void SetSelectedGameObject(GameObject* object);
    /// The selected object takes typed text (the platform shows a keyboard / starts text input).
    bool wantsTextInput() const;

    /// The state of a pointer that is down, or nullptr.
    const PointerEventData* GetPointer(int pointerId) const;
    bool IsPointerDown(int pointerId) const { return GetPointer(pointerId) != nullptr; }

    /// Every pointer target under a screen point, topmost first.
    static void RaycastAll(Vec2 screenPosition, std::vector<GameObject*>* out);
    /// The topmost pointer target under a screen point, or nullptr.
    static GameObject* Raycast(Vec2 screenPosition);

    /// The first object from `start` up its parents with an enabled component implementing H.
    template <class H> static GameObject* GetEventHandler(GameObject* start);
    /// Calls fn on every enabled component of `target` implementing H; false when there is none.
    template <class H, class Fn> static bool Execute(GameObject* target, Fn&& fn);

    void OnEnable() override;
    void OnDisable() override;
    ~EventSystem() override;

private:
    struct Pointer {
        bool live = false;
        PointerEventData data;
    };
    Pointer* Find(int pointerId);
    Pointer& Acquire(int pointerId);
    void Release(int pointerId, Vec2 screen, bool cancelled);
    void DeselectIfSelectionChanged(GameObject* hit);

    bool SelectedTakesText() const;
    bool SendToKeyboardHandlers(UIKey key, char32_t letter);

    std::vector<Pointer> pointers_;
    Ref<GameObject> selected_;
    float dragThreshold_ = 10;
};

template <class H>
GameObject* EventSystem::GetEventHandler(GameObject* start) {
    for (GameObject* g = start; g; g = g->parent()) {
        if (!g->activeInHierarchy()) continue;
        for (const auto& c : g->components())
            if (!c->IsDestroyed() && c->enabled() && dynamic_cast<H*>(c.get())) return g;
    }
    return nullptr;
}

template <class H, class Fn>
bool EventSystem::Execute(GameObject* target, Fn&& fn) {
    if (!target || !target->activeInHierarchy()) return false;
    // A handler may add or remove components; call a snapshot, skipping the ones that went away.
    std::vector<Ref<Component>> snapshot;
    for (const auto& c : target->components())
        if (dynamic_cast<H*>(c.get())) snapshot.emplace_back(c.get());
    bool any = false;
    for (auto& r : snapshot) {
        Component* c = r.get();
        if (!c || c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
        any = true;
        fn(*dynamic_cast<H*>(c));
    }
    return any;
}

}  // namespace lg
