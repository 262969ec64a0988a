#pragma once
// ClickableListItem: a list row or picker button that reports taps with its position and payload.
// The owner of the list points OnListItemClicked at itself when it binds the row.
#include <any>
#include <functional>

#include "engine/core/object.h"
#include "src/ui/ui_base.h"

namespace lg {

class Button;

class ClickableListItem : public UIBase {
public:
    /// Position of the bound data element in its list.
    int Index = 0;
    /// The bound data element (a CategoryInfo, a level index, a letter, ...).
    std::any Data;
    /// Called on a tap with Index and Data.
    std::function<void(int index, const std::any& data)> OnListItemClicked;

    /// The element's button, looked up on first use (nullptr when it has none).
    Button* ButtonComponent();

    /// Subscribes to the button's click.
    void Start() override;
    void OnDestroy() override;
    /// What a click of the button does: passes Index and Data on, or warns when nobody listens.
    void OnClicked();

private:
    Ref<Button> button_;
    bool buttonLookedUp_ = false;
    int clickListener_ = 0;
};

}  // namespace lg
