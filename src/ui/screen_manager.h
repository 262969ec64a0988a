#pragma once
// ScreenManager: exactly one full-screen screen is current. Shows screens by id with their
// transitions, keeps a back stack of the ids left behind, tells listeners of every switch and
// turns the back key (Escape on a desktop) into: close the top popup, else go back, else quit.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/ui_event.h"
#include "src/support/singleton_component.h"

namespace lg {

class Screen;

class ScreenManager : public SingletonComponent<ScreenManager> {
public:
    /// Id of the home screen.
    std::string homeScreenId = "main";
    /// Every screen of the scene; lookups walk this list in order.
    std::vector<Ref<Screen>> screens;

    /// (fromScreenId, toScreenId) when a screen replaces another one.
    UIEvent<const std::string&, const std::string&> OnSwitchingScreens;
    /// (screenId) after every show, the first one at start-up included.
    UIEvent<const std::string&> OnShowingScreen;

    /// Shows the screen as a forward move; nothing happens when it is already current.
    void Show(const std::string& screenId);
    /// The switch itself: hides the current screen, shows the new one.
    void Show(const std::string& screenId, bool back, bool immediate);
    /// Returns to the most recent screen on the back stack.
    void Back();
    /// Unwinds the back stack to screenId (home when it is not there).
    void BackTo(const std::string& screenId);
    /// Shows the home screen as a back move and empties the back stack.
    void Home();
    void ClearBackStack() { backStack_.clear(); }
    /// The first screen with that id, or nullptr (logged).
    Screen* GetScreenById(const std::string& id) const;

    /// The current screen's id, or empty before the first show.
    const std::string& CurrentScreenId() const;
    const std::string& HomeScreenId() const { return homeScreenId; }
    Screen* CurrentScreen() const { return currentScreen_.get(); }
    /// Ids of the screens to return to, the most recent last.
    const std::vector<std::string>& backStack() const { return backStack_; }

    /// Panels outside the popup manager that lie over the popups (the notice panel) take the back
    /// key before anything else: a handler returns true when it took the press.
    std::vector<std::function<bool()>> backKeyHandlers;

    /// One press of the back key: a panel over the popups takes it, else the top popup closes,
    /// else it goes back, else quits at home.
    void OnBackKey();

    void Start() override;
    void Update() override;

private:
    Ref<Screen> currentScreen_;
    std::vector<std::string> backStack_;
};

}  // namespace lg
