#include "src/ui/popup_manager.h"

#include "engine/core/log.h"

namespace lg {

void PopupManager::ShowRequestFor(const std::string& id, PopupData inData, PopupClosed popupClosed) {
    Log::Info("[PopupController] Show " + id);
    showRequests_.push_back(ShowRequest{id, std::move(inData), std::move(popupClosed), false});
    if (observer_) {
        auto observer = observer_;
        observer(showRequests_.back());
    }
}

bool PopupManager::CloseRequestFor(const std::string& id, bool cancelled, const PopupData& outData) {
    for (auto it = showRequests_.rbegin(); it != showRequests_.rend(); ++it) {
        if (it->id != id || it->isClosed) continue;
        it->isClosed = true;
        Log::Info("[PopupController] Close " + id + (cancelled ? " (cancelled)" : ""));
        // The callback may show the next popup, which can move the stored requests.
        PopupClosed closed = it->closed;
        if (closed) closed(cancelled, outData);
        return true;
    }
    return false;
}

const PopupManager::ShowRequest* PopupManager::OpenRequest(const std::string& id) const {
    for (auto it = showRequests_.rbegin(); it != showRequests_.rend(); ++it)
        if (it->id == id && !it->isClosed) return &*it;
    return nullptr;
}

}  // namespace lg
