/*
 * Polls the screen manager in Start and in each LateUpdate and switches screen objects when its id
 * differs from shown_. ShowNow may run ahead of the manager, but the next LateUpdate goes back to
 * the manager's id if the two still differ.
 */
#include "app/screen_switcher.h"

#include "app/level_completed_panel.h"
#include "app/top_bar.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "src/ui/screen_manager.h"

namespace lg {

void ScreenSwitcher::ShowNow(const std::string& id) {
    // An unknown id leaves shown_ untouched, so Sync retries it each frame; unknown_ limits that
    // to one warning.
    if (!screens.count(id)) {
        if (unknown_ != id) Log::Warning("[ScreenSwitcher] No screen object for screen id " + id);
        unknown_ = id;
        return;
    }
    shown_ = id;
    // Hide first, so that two screens are never active at once.
    for (auto& [screenId, screen] : screens)
        if (screen && screenId != id) screen->SetActive(false);
    if (Ref<GameObject>& screen = screens[id]) screen->SetActive(true);
}

void ScreenSwitcher::Start() { Sync(); }

void ScreenSwitcher::Update() {
    if (!Application::backKeyDown()) return;
    if (levelCompletedPanel && levelCompletedPanel->isOpen()) {
        levelCompletedPanel->ClickedHome();
    } else if (shown_ == "game" && topBar) {
        topBar->ClickedBack();
    } else if (ScreenManager* screenManager = ScreenManager::Instance();
               screenManager && shown_ == screenManager->HomeScreenId()) {
        Application::Quit();
    }
}

void ScreenSwitcher::LateUpdate() { Sync(); }

void ScreenSwitcher::Sync() {
    ScreenManager* screenManager = ScreenManager::Instance();
    if (!screenManager) return;
    // An empty current id counts as home, so a screen shows before the manager has picked one.
    const std::string id =
        screenManager->CurrentScreenId().empty() ? screenManager->HomeScreenId() : screenManager->CurrentScreenId();
    if (id != shown_) ShowNow(id);
}

}  // namespace lg
