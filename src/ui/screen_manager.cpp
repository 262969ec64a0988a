#include "src/ui/screen_manager.h"

#include "engine/core/log.h"

namespace lg {

void ScreenManager::Start() {
    if (currentScreenId_.empty()) Switch(homeScreenId, false);
}

void ScreenManager::Show(const std::string& screenId) {
    showRequests_.push_back(screenId);
    if (currentScreenId_ == screenId) return;
    Switch(screenId, false);
}

void ScreenManager::Back() {
    ++backRequests_;
    if (backStack_.empty()) {
        Log::Warning("[ScreenController] There is no screen on the back stack to go back to.");
        return;
    }
    std::string id = backStack_.back();
    backStack_.pop_back();
    Switch(id, true);
}

void ScreenManager::Switch(const std::string& screenId, bool back) {
    Log::Info("[ScreenController] Showing screen " + screenId);
    if (!currentScreenId_.empty() && !back) backStack_.push_back(currentScreenId_);
    currentScreenId_ = screenId;
}

}  // namespace lg
