#include "src/ui/popup_manager.h"

#include "engine/core/log.h"

namespace lg {

void PopupManager::Show(const std::string& id, PopupData inData, PopupClosed popupClosed) {
    Log::Info("[PopupController] Show " + id);
    showRequests_.push_back(ShowRequest{id, std::move(inData), std::move(popupClosed)});
    if (observer_) {
        auto observer = observer_;
        observer(showRequests_.back());
    }
}

}  // namespace lg
