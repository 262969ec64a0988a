#include "src/ui/keyboard_focus.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/scroll_rect.h"
#include "src/ui/popup.h"
#include "src/ui/popup_manager.h"
#include "src/ui/screen.h"
#include "src/ui/screen_manager.h"

namespace lg {
namespace {

void CollectButtons(GameObject& root, std::vector<Button*>* out) {
    if (!root.activeInHierarchy()) return;
    // Faded out is hidden (a screen or the top bar's back button away from the board).
    if (const CanvasGroup* group = root.GetComponent<CanvasGroup>(); group && group->alpha() <= 0) return;
    if (Button* b = root.GetComponent<Button>(); b && b->IsInteractable()) out->push_back(b);
    for (const auto& child : root.children())
        if (child && !child->IsDestroyed()) CollectButtons(*child, out);
}

Vec2 ScreenCentre(const Button& b) {
    const RectTransform& r = b.gameObject().rect();
    const Rect rect = r.rect();
    return RectTransformUtility::LocalPointToScreenPoint(r, Vec2{rect.xMin() + rect.width / 2, rect.yMin() + rect.height / 2});
}

GameObject* CurrentRoot() {
    if (PopupManager* popups = PopupManager::Exists() ? PopupManager::Instance() : nullptr)
        if (Popup* top = popups->TopPopup()) return &top->gameObject();
    if (ScreenManager* screens = ScreenManager::Exists() ? ScreenManager::Instance() : nullptr)
        if (Screen* s = screens->CurrentScreen()) return &s->gameObject();
    return nullptr;
}

}  // namespace

void KeyboardFocus::OnEnable() { EventSystem::AddKeyboardHandler(*this, *this, kPriority); }

void KeyboardFocus::OnDisable() {
    EventSystem::RemoveKeyboardHandler(*this);
    Drop();
}

std::vector<Button*> KeyboardFocus::Candidates() const {
    std::vector<Button*> buttons;
    GameObject* root = CurrentRoot();
    if (!root) return buttons;
    CollectButtons(*root, &buttons);
    const bool popupOpen = PopupManager::Exists() && PopupManager::Instance()->TopPopup();
    if (!popupOpen && topBar) CollectButtons(*topBar, &buttons);
    // Reading order: top to bottom, then left to right (rows within a few pixels are one row).
    std::stable_sort(buttons.begin(), buttons.end(), [](const Button* a, const Button* b) {
        const Vec2 pa = ScreenCentre(*a), pb = ScreenCentre(*b);
        if (std::abs(pa.y - pb.y) > 8) return pa.y > pb.y;  // screen y grows upwards
        return pa.x < pb.x;
    });
    return buttons;
}

void KeyboardFocus::Drop() {
    focused_.reset();
    focusedRoot_.reset();
    if (ring_) GameObject::Destroy(ring_.get());
    ring_.reset();
}

void KeyboardFocus::Focus(Button& button) {
    if (ring_) GameObject::Destroy(ring_.get());
    focused_ = &button;
    focusedRoot_ = CurrentRoot();
    // The ring lies over the button, a little larger, and draws above its face.
    GameObject& g = button.gameObject().CreateChild("keyboard_focus");
    g.rect().SetAnchors({0, 0}, {1, 1});
    g.rect().SetSizeDelta({16, 16});
    Image& image = g.AddComponent<Image>();
    image.SetSprite(ringImage);
    image.SetType(Image::Type::Sliced);
    image.SetRaycastTarget(false);
    image.SetColor(ringColor);
    ring_ = &g;
    // A row scrolled out of its list comes into view, from the innermost list out, with a part
    // of its neighbours: a list that makes rows only for what it shows then has the next row
    // for the next Tab, so Tab walks the whole list.
    const float margin = button.gameObject().rect().rect().height / 2;
    for (GameObject* up = button.gameObject().parent(); up; up = up->parent())
        if (ScrollRect* list = up->GetComponent<ScrollRect>(); list && list->isActiveAndEnabled())
            list->ScrollIntoView(g.rect(), margin);
}

bool KeyboardFocus::OnKeyboardKey(UIKey key, char32_t) {
    if (key == UIKey::Tab || key == UIKey::BackTab) {
        const std::vector<Button*> buttons = Candidates();
        if (buttons.empty()) {
            Drop();
            return true;
        }
        auto at = std::find(buttons.begin(), buttons.end(), focused_.get());
        int index = at == buttons.end() ? -1 : static_cast<int>(at - buttons.begin());
        const int n = static_cast<int>(buttons.size());
        if (key == UIKey::Tab) index = index < 0 ? 0 : (index + 1) % n;
        else index = index < 0 ? n - 1 : (index + n - 1) % n;
        Focus(*buttons[static_cast<std::size_t>(index)]);
        return true;
    }
    if ((key == UIKey::Return || key == UIKey::Space) && focused_) {
        Ref<Button> pressed = focused_;
        Drop();
        if (pressed && pressed->IsInteractable()) pressed->Press();
        return true;
    }
    // Any other key goes on (to the grid) and leaves the buttons.
    if (focused_) Drop();
    return false;
}

void KeyboardFocus::LateUpdate() {
    // A popup opened or closed, or the screen changed: the focus was on something else.
    if (!focused_ && !ring_) return;
    if (!focused_ || !focused_->IsInteractable() || CurrentRoot() != focusedRoot_.get()) Drop();
}

}  // namespace lg
