#pragma once
// KeyboardFocus: Tab and Shift+Tab move a visible focus over the buttons of the open popup (or,
// with none open, of the current screen and the top bar), in reading order; Return presses the
// focused button. Any other key, a click or a changed screen or popup drops the focus. A button
// in a scrolled list is scrolled into view when it takes the focus.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/sprite.h"

namespace lg {

class Button;
class GameObject;

class KeyboardFocus : public Component, public IKeyboardHandler {
public:
    /// Asked before the grid: Tab and a focused Return are the focus's.
    static constexpr int kPriority = 10;

    /// Searched for buttons besides the current screen while no popup is open.
    Ref<GameObject> topBar;
    SpriteRef ringImage;
    Color ringColor = Color::FromBytes(79, 95, 234);

    bool OnKeyboardKey(UIKey key, char32_t letter) override;
    /// The focused button, or nullptr.
    Button* Focused() const { return focused_.get(); }
    /// The buttons Tab walks now, in order.
    std::vector<Button*> Candidates() const;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Drop();
    void Focus(Button& button);

    Ref<Button> focused_;
    Ref<GameObject> ring_;
    Ref<GameObject> focusedRoot_;  ///< the popup or screen the focus was taken in
};

}  // namespace lg
