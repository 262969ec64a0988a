#pragma once
// STAND-IN: replaced by a plain Popup registered as "not_enough_coins".
// NotEnoughCoinsPanel: the app's stand-in for the "not_enough_coins" popup until the popups arrive
// with the menus: a short note that the hint costs more coins than the player has, and OK, which
// closes the request cancelled (there is nothing to choose).
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace lg {

class Button;

class NotEnoughCoinsPanel : public Component {
public:
    static constexpr const char* kPopupId = "not_enough_coins";

    /// The panel with its dimmed backdrop; hidden until a request comes.
    Ref<GameObject> panel;
    Ref<Button> okButton;

    bool isOpen() const { return open_; }
    void ClickedOk();

    void Start() override;
    void Update() override;

private:
    bool open_ = false;
};

}  // namespace lg
