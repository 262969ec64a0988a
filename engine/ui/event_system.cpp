/*
 * Turns window-pixel pointer events, typed text and keys into handler calls on scene objects. A
 * press raycasts through the root canvases, looks up the hit's parents for handlers and stores the
 * chosen objects in a pointer record, which moves and the release then follow. PointerDown must
 * therefore come first: PointerMove, PointerUp and PointerCancel ignore an id with no live record.
 * Text and keys go to the selected object if it takes text, otherwise to a keyboard handler list
 * shared by the whole process. Handlers may change any of this state, so it is looked up again or
 * copied around calls.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_node.h"

namespace lg {

namespace {

EventSystem* g_current = nullptr;

// The low edges are inside and the high edges outside, so a point on the border between two
// adjoining clips lies in one of them.
struct Clip {
    bool enabled = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // canvas units
    bool Contains(Vec2 p) const { return !enabled || (p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1); }
};

struct RayWalker {
    Vec2 point;  // canvas units
    std::vector<GameObject*>* hits;

    // Visits an object before its children, so hits collect in drawing order. The blocks flag and
    // the clip are passed by value: what one branch changes does not reach its siblings.
    void Walk(GameObject& g, const Affine2& parentToCanvas, const Rect& parentRect, bool blocks, Clip clip,
              bool isRoot) {
        if (!g.activeInHierarchy()) return;
        RectTransform& rt = g.rect();
        detail::UINode& n = rt.node();
        Rect r;
        Affine2 m;
        // The root's rectangle is centred on its own origin, and the translation moves its
        // lower-left corner to canvas (0, 0). For an 800 x 600 canvas, local (-400, -300) becomes
        // (0, 0).
        if (isRoot && n.canvas) {
            const Vec2 s = n.canvas->size();
            r = {-s.x / 2, -s.y / 2, s.x, s.y};
            m = Affine2::Translation(s / 2);
        } else {
            r = rt.ComputeRect(parentRect);
            m = parentToCanvas * rt.ComputeLocalToParent(parentRect);
        }
        // A group that ignores its parents starts again from true, so it can take the pointer
        // inside a group that lets it through. A disabled group passes on the inherited value.
        if (n.group && n.group->enabled())
            blocks = (n.group->ignoreParentGroups() ? true : blocks) && n.group->blocksRaycasts();
        if (n.mask && n.mask->enabled()) {
            // The clip is the axis-aligned box around the transformed corners, so a 100 x 100 mask
            // turned by 45 degrees clips to a box about 141 wide.
            const Vec2 c[4] = {m.Apply({r.xMin(), r.yMin()}), m.Apply({r.xMin(), r.yMax()}),
                               m.Apply({r.xMax(), r.yMax()}), m.Apply({r.xMax(), r.yMin()})};
            Clip own{true, c[0].x, c[0].y, c[0].x, c[0].y};
            for (const Vec2& p : c) {
                own.x0 = std::min(own.x0, p.x);
                own.y0 = std::min(own.y0, p.y);
                own.x1 = std::max(own.x1, p.x);
                own.y1 = std::max(own.y1, p.y);
            }
            // Nested masks intersect: 0..100 inside 50..200 leaves 50..100. Masks that do not
            // overlap leave a low edge at or above the high one, which contains no point.
            if (clip.enabled) {
                own.x0 = std::max(own.x0, clip.x0);
                own.y0 = std::max(own.y0, clip.y0);
                own.x1 = std::min(own.x1, clip.x1);
                own.y1 = std::min(own.y1, clip.y1);
            }
            clip = own;
        }
        // The object's own mask is already in the clip here, so it limits this graphic as well as
        // the children.
        if (blocks && n.graphic && n.graphic->enabled() && n.graphic->raycastTarget() && clip.Contains(point)) {
            Affine2 inv;
            if (m.Inverse(&inv)) {
                const Vec2 local = inv.Apply(point);
                if (r.Contains(local) && n.graphic->IsRaycastLocationValid(local)) hits->push_back(&g);
            }
        }
        // Children are walked even when this object was not hit: they may lie outside its
        // rectangle, or carry a group that ignores the parents.
        for (const auto& child : g.children()) Walk(*child, m, r, blocks, clip, false);
    }
};

}  // namespace

EventSystem* EventSystem::current() { return g_current; }

EventSystem& EventSystem::Get() {
    if (g_current) return *g_current;
    GameObject& go = Engine::Current().CreateObject("EventSystem");
    GameObject::DontDestroyOnLoad(go);
    EventSystem& es = go.AddComponent<EventSystem>();
    g_current = &es;
    return es;
}

void EventSystem::OnEnable() {
    if (g_current && g_current != this) {
        Log::Warning("[EventSystem] More than one event system; the newest one takes input");
    }
    g_current = this;
}

// The check keeps an older system from clearing the pointer to a newer one that has since taken
// over.
void EventSystem::OnDisable() {
    if (g_current == this) g_current = nullptr;
}

EventSystem::~EventSystem() {
    if (g_current == this) g_current = nullptr;
}

// The same flip serves both directions: on a 600-pixel-high screen, window y 100 is screen y 500,
// and 500 flips back to 100.
Vec2 EventSystem::WindowToScreen(Vec2 w) { return {w.x, Canvas::screenSize().y - w.y}; }
Vec2 EventSystem::ScreenToWindow(Vec2 s) { return {s.x, Canvas::screenSize().y - s.y}; }

void EventSystem::RaycastAll(Vec2 screenPosition, std::vector<GameObject*>* out) {
    out->clear();
    static thread_local std::vector<Canvas*> canvases;
    Canvas::RootCanvases(&canvases);
    for (Canvas* c : canvases) {
        const float sf = c->scaleFactor();
        // Dividing by the scale factor takes screen pixels to canvas units: at factor 2, (400,
        // 300) becomes (200, 150).
        RayWalker w{screenPosition / sf, out};
        const Vec2 s = c->size();
        w.Walk(c->gameObject(), Affine2{}, Rect{0, 0, s.x, s.y}, true, Clip{}, true);
    }
    // What is drawn later lies on top, so reversing the drawing order puts the topmost target
    // first.
    std::reverse(out->begin(), out->end());
}

GameObject* EventSystem::Raycast(Vec2 screenPosition) {
    static thread_local std::vector<GameObject*> hits;
    RaycastAll(screenPosition, &hits);
    return hits.empty() ? nullptr : hits.front();
}

EventSystem::Pointer* EventSystem::Find(int pointerId) {
    for (auto& p : pointers_)
        if (p.live && p.data.pointerId == pointerId) return &p;
    return nullptr;
}

// Reuses a dead slot, reset so nothing of an earlier press remains; the list grows only when all
// slots are live. Growing can move the entries, so a Pointer* from Find must not be kept across
// this call.
EventSystem::Pointer& EventSystem::Acquire(int pointerId) {
    for (auto& p : pointers_)
        if (!p.live) {
            p = Pointer{};
            p.live = true;
            p.data.pointerId = pointerId;
            return p;
        }
    pointers_.push_back(Pointer{});
    pointers_.back().live = true;
    pointers_.back().data.pointerId = pointerId;
    return pointers_.back();
}

const PointerEventData* EventSystem::GetPointer(int pointerId) const {
    for (const auto& p : pointers_)
        if (p.live && p.data.pointerId == pointerId) return &p.data;
    return nullptr;
}

// Compares the nearest select handler, not the hit itself, so pressing a child of the selected
// object keeps the selection. Empty space gives null and clears it. Selecting the new object is
// left to the handlers.
void EventSystem::DeselectIfSelectionChanged(GameObject* hit) {
    GameObject* selectable = GetEventHandler<ISelectHandler>(hit);
    if (selectable != selected_.get()) SetSelectedGameObject(nullptr);
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    if (object == selected_.get()) return;
    Ref<GameObject> old = selected_;
    // Stored before either call, so both OnDeselect and OnSelect already see the new selection.
    selected_ = Ref<GameObject>(object);
    if (old) Execute<IDeselectHandler>(old.get(), [](IDeselectHandler& h) { h.OnDeselect(); });
    if (object) Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

bool EventSystem::wantsTextInput() const {
    GameObject* s = selected_.get();
    // The search also climbs to parents; comparing with s demands that the selected object itself
    // takes text.
    return s && GetEventHandler<ITextInputHandler>(s) == s;
}

void EventSystem::PointerDown(int pointerId, Vec2 windowPosition) {
    if (pointerId < 0) {
        Log::Error("[EventSystem] Pointer ids start at 0; ignoring pointer " + std::to_string(pointerId));
        return;
    }
    const Vec2 screen = WindowToScreen(windowPosition);
    if (Find(pointerId)) Release(pointerId, screen, true);  // a down we never saw go up
    Pointer& p = Acquire(pointerId);
    PointerEventData& e = p.data;
    e.position = screen;
    e.delta = {0, 0};
    e.pressPosition = screen;
    e.pressed = true;
    e.eligibleForClick = true;
    e.useDragThreshold = true;
    e.dragging = false;
    e.pressTime = Engine::CurrentOrNull() ? Engine::Current().time() : 0;
    GameObject* hit = Raycast(screen);
    e.pointerCurrentRaycast = Ref<GameObject>(hit);
    e.pointerPressRaycast = Ref<GameObject>(hit);

    // Runs before the press handlers, so a selection made in OnPointerDown is not cleared again by
    // the same press.
    DeselectIfSelectionChanged(hit);

    GameObject* press = GetEventHandler<IPointerDownHandler>(hit);
    // An object with just a click handler is still recorded as the press object, because Release
    // compares that record with the click handler under the pointer.
    if (!press) press = GetEventHandler<IPointerClickHandler>(hit);
    e.pointerPress = Ref<GameObject>(press);
    e.pointerDrag = Ref<GameObject>(GetEventHandler<IDragHandler>(hit));
    if (e.pointerDrag)
        Execute<IInitializePotentialDragHandler>(e.pointerDrag.get(),
                                                 [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
    if (press) Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
}

void EventSystem::PointerMove(int pointerId, Vec2 windowPosition) {
    Pointer* p = Find(pointerId);
    if (!p) return;  // hover without a press: nothing listens to it
    PointerEventData& e = p->data;
    const Vec2 screen = WindowToScreen(windowPosition);
    e.delta = screen - e.position;
    e.position = screen;
    if (e.delta.x == 0 && e.delta.y == 0) return;
    e.pointerCurrentRaycast = Ref<GameObject>(Raycast(screen));
    if (!e.pointerDrag) return;
    if (!e.dragging) {
        const float moved = (screen - e.pressPosition).Length();
        // Distance is measured from the press, not from the last move: with a threshold of 10,
        // going from (100, 100) to (106, 108) is exactly 10 and begins the drag. A handler can
        // clear useDragThreshold in OnInitializePotentialDrag to begin on the first movement.
        if (!e.useDragThreshold || moved >= dragThreshold_) {
            e.dragging = true;
            e.eligibleForClick = false;
            Execute<IBeginDragHandler>(e.pointerDrag.get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        }
    }
    // The begin-drag handlers may have ended the pointer (destroyed the object); look again.
    p = Find(pointerId);
    if (!p || !p->data.dragging || !p->data.pointerDrag) return;
    Execute<IDragHandler>(p->data.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(p->data); });
}

void EventSystem::PointerUp(int pointerId, Vec2 windowPosition) {
    if (!Find(pointerId)) return;
    // A fast swipe can end away from its last reported move (or with no move at all, when press
    // and release share a frame): the way there is a move first, as a slow drag would report it.
    PointerMove(pointerId, windowPosition);
    // The handlers run by that move may have ended the pointer already.
    if (!Find(pointerId)) return;
    Release(pointerId, WindowToScreen(windowPosition), false);
}

void EventSystem::PointerCancel(int pointerId) {
    Pointer* p = Find(pointerId);
    if (!p) return;
    // Uses the last known position; OnPointerUp and OnEndDrag are still sent, but no click.
    Release(pointerId, p->data.position, true);
}

void EventSystem::Release(int pointerId, Vec2 screen, bool cancelled) {
    Pointer* p = Find(pointerId);
    if (!p) return;
    // Work on a copy: handlers may press new pointers, which can grow the pointer list.
    PointerEventData e = p->data;
    // Marked dead before any handler runs, so a nested release of the same id finds nothing and
    // cannot send these events twice.
    p->live = false;
    e.delta = screen - e.position;
    e.position = screen;
    e.pressed = false;
    GameObject* hit = Raycast(screen);
    e.pointerCurrentRaycast = Ref<GameObject>(hit);
    if (e.pointerPress) Execute<IPointerUpHandler>(e.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(hit);
    // Pressing one button and releasing over another gives no click, since the two handlers
    // differ.
    if (!cancelled && e.eligibleForClick && e.pointerPress && e.pointerPress.get() == clickHandler) {
        e.clickCount = 1;
        Execute<IPointerClickHandler>(clickHandler, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    }
    if (e.dragging && e.pointerDrag)
        Execute<IEndDragHandler>(e.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(e); });
}

void EventSystem::Scroll(Vec2 windowPosition, Vec2 delta, bool ctrl) {
    PointerEventData e;
    e.pointerId = 0;
    e.position = WindowToScreen(windowPosition);
    e.scrollDelta = delta;
    e.scrollWithCtrl = ctrl;
    GameObject* hit = Raycast(e.position);
    e.pointerCurrentRaycast = Ref<GameObject>(hit);
    GameObject* target = GetEventHandler<IScrollHandler>(hit);
    if (target) Execute<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(e); });
}

namespace {

struct KeyboardEntry {
    Ref<Component> owner;
    // Not owned: it may be used only after `owner` has been checked to be still there.
    IKeyboardHandler* handler;
    int priority;
};

std::vector<KeyboardEntry>& KeyboardHandlers() {
    static std::vector<KeyboardEntry> handlers;
    return handlers;
}

}  // namespace

void EventSystem::AddKeyboardHandler(Component& owner, IKeyboardHandler& handler, int priority) {
    // Adding a handler again moves it instead of listing it twice, so it is asked once per key.
    RemoveKeyboardHandler(handler);
    auto& list = KeyboardHandlers();
    // Kept in asking order reversed: the last entry is asked first.
    auto at = std::find_if(list.begin(), list.end(), [&](const KeyboardEntry& e) { return e.priority > priority; });
    // Goes before the first higher priority and after its equals: adding a new 0 to [0, 5] gives
    // [0, new 0, 5], asked as 5, new 0, old 0.
    list.insert(at, {Ref<Component>(&owner), &handler, priority});
}

void EventSystem::RemoveKeyboardHandler(IKeyboardHandler& handler) {
    auto& list = KeyboardHandlers();
    list.erase(std::remove_if(list.begin(), list.end(), [&](const KeyboardEntry& e) { return e.handler == &handler; }),
               list.end());
}

bool EventSystem::SelectedTakesText() const {
    GameObject* s = selected_.get();
    return s && s->activeInHierarchy() && GetEventHandler<ITextInputHandler>(s) == s;
}

bool EventSystem::SendToKeyboardHandlers(UIKey key, char32_t letter) {
    auto& list = KeyboardHandlers();
    // Gone owners leave; a handler may add or remove handlers, so walk a snapshot.
    list.erase(std::remove_if(list.begin(), list.end(), [](const KeyboardEntry& e) { return !e.owner; }), list.end());
    const std::vector<KeyboardEntry> snapshot = list;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        Component* owner = it->owner.get();
        // An inactive or disabled owner is passed over but stays registered, so it is asked again
        // once it is back.
        if (!owner || !owner->enabled() || !owner->gameObject().activeInHierarchy()) continue;
        if (it->handler->OnKeyboardKey(key, letter)) return true;
    }
    return false;
}

void EventSystem::TextInput(std::string_view utf8) {
    if (SelectedTakesText()) {
        Execute<ITextInputHandler>(selected_.get(), [&](ITextInputHandler& h) { h.OnTextInput(utf8); });
        return;
    }
    // Typed with no text field to take it: each letter, upper-cased, and a space, for keyboard play.
    std::u32string letters;
    // Text that fails to decode is dropped whole.
    if (!utf8::Decode(utf8, &letters)) return;
    for (char32_t c : letters) {
        // A browser types Return as a carriage return too, after the key itself: no letter.
        if (c < U' ' || c == 0x7f) continue;
        if (c == U' ') SendToKeyboardHandlers(UIKey::Space, 0);
        else SendToKeyboardHandlers(UIKey::Letter, c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c);
    }
}

void EventSystem::TextComposition(std::string_view utf8) {
    // There is no fallback to the keyboard handlers: unfinished text is not a key press.
    if (GameObject* s = selected_.get())
        Execute<ITextInputHandler>(s, [&](ITextInputHandler& h) { h.OnTextComposition(utf8); });
}

void EventSystem::KeyDown(UIKey key) {
    if (SelectedTakesText()) {
        Execute<ITextInputHandler>(selected_.get(), [&](ITextInputHandler& h) { h.OnKeyDown(key); });
        return;
    }
    SendToKeyboardHandlers(key, 0);
}

}  // namespace lg
