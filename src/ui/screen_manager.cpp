/*
 * Start hides the listed screens and shows home; after that Back, BackTo, Home and the
 * one-argument Show all lead to the three-argument Show, which hides the current screen, announces
 * the switch, shows the next one and announces that. Forward moves push the id being left onto the
 * back stack and back moves push nothing, so returning does not grow it. Start and Update do
 * nothing unless this component is the singleton's instance.
 */
#include "src/ui/screen_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "src/ui/popup_manager.h"
#include "src/ui/screen.h"

namespace lg {

namespace {
const std::string kNone;
}

void ScreenManager::Start() {
    if (!IsTheInstance()) return;
    backStack_.clear();
    for (const Ref<Screen>& screen : screens) {
        if (!screen) continue;
        screen->CG();
        screen->Initialize();
        screen->gameObject().SetActive(true);
        screen->Hide(false, true);
    }
    Show(homeScreenId, false, true);
}

void ScreenManager::Update() {
    if (!IsTheInstance()) return;
    if (Application::backKeyDown()) OnBackKey();
}

void ScreenManager::OnBackKey() {
    for (const std::function<bool()>& handler : backKeyHandlers)
        if (handler && handler()) return;
    PopupManager* popups = PopupManager::Exists() ? PopupManager::Instance() : nullptr;
    if (popups && popups->CloseActivePopup()) return;
    if (CurrentScreenId() == homeScreenId) {
        Log::Info("ScreenController", "Back at the home screen: quitting");
        Application::Quit();
        return;
    }
    Back();
}

const std::string& ScreenManager::CurrentScreenId() const { return currentScreen_ ? currentScreen_->id : kNone; }

Screen* ScreenManager::GetScreenById(const std::string& id) const {
    for (const Ref<Screen>& screen : screens)
        if (screen && screen->id == id) return screen.get();
    Log::Error("ScreenTransitionController", "No Screen exists with the id " + id);
    return nullptr;
}

void ScreenManager::Show(const std::string& screenId) {
    if (CurrentScreenId() == screenId) return;
    Show(screenId, false, false);
}

void ScreenManager::Show(const std::string& screenId, bool back, bool immediate) {
    Log::Info("ScreenController", "Showing screen " + screenId);
    Screen* screen = GetScreenById(screenId);
    if (!screen) {
        Log::Error("ScreenController", "Could not find screen with the given screenId: " + screenId);
        return;
    }
    if (Screen* current = currentScreen_.get()) {
        const std::string from = current->id;
        current->Hide(back, immediate);
        // Going forward from main to a to b leaves main, a on the stack; Back then pops a, shows
        // it and leaves main.
        if (!back) backStack_.push_back(from);
        // Runs while currentScreen_ still refers to the screen being left, so a listener that asks
        // for CurrentScreenId gets the old id.
        OnSwitchingScreens.Invoke(from, screenId);
    }
    screen->Show(back, immediate);
    currentScreen_ = Ref<Screen>(screen);
    const std::string shown = screenId;  // a listener may show another screen
    OnShowingScreen.Invoke(shown);
}

void ScreenManager::Back() {
    if (backStack_.empty()) {
        Log::Warning("ScreenController", "There is no screen on the back stack to go back to.");
        return;
    }
    // Copied before the pop, which destroys the string that back() refers to.
    const std::string id = backStack_.back();
    backStack_.pop_back();
    Show(id, true, false);
}

// With main, a, b stacked, BackTo main drops b and a, then Back pops main and shows it. An id that
// is not stacked empties the stack before Home is called.
void ScreenManager::BackTo(const std::string& screenId) {
    while (!backStack_.empty()) {
        if (backStack_.back() == screenId) {
            Back();
            return;
        }
        backStack_.pop_back();
    }
    Home();
}

void ScreenManager::Home() {
    if (CurrentScreenId() == homeScreenId) return;
    Show(homeScreenId, true, false);
    ClearBackStack();
}

}  // namespace lg
