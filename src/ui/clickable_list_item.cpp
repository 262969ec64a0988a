#include "src/ui/clickable_list_item.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/ui/button.h"

namespace lg {

Button* ClickableListItem::ButtonComponent() {
    if (!buttonLookedUp_ || !button_) {
        buttonLookedUp_ = true;
        button_ = Ref<Button>(GetComponent<Button>());
    }
    return button_.get();
}

void ClickableListItem::Start() {
    Button* button = ButtonComponent();
    if (!button) {
        Log::Error("[ClickableListItem] There is no Button component on object " + name());
        return;
    }
    clickListener_ = button->onClick().AddListener(*this, [this] { OnClicked(); });
}

void ClickableListItem::OnDestroy() {
    if (clickListener_ != 0 && button_) button_->onClick().RemoveListener(clickListener_);
    clickListener_ = 0;
}

void ClickableListItem::OnClicked() {
    if (!OnListItemClicked) {
        Log::Warning("[ClickableListItem] OnListItemClicked has not been set on object " + name());
        return;
    }
    // The listener may rebind this row (a tap that refills the list), which replaces the callback
    // and the data while they are in use: call copies.
    auto callback = OnListItemClicked;
    const std::any data = Data;
    callback(Index, data);
}

}  // namespace lg
