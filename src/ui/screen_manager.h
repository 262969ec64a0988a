#pragma once
// STAND-IN: replaced by ScreenManager with its Screen objects, transitions and the back key.
// ScreenManager: which full-screen screen is current, and the ids of the screens left behind.
// For now it only keeps the ids and logs the switches; the screens themselves, their
// transitions and the back key arrive with the menus.
#include <string>
#include <vector>

#include "src/support/singleton_component.h"

namespace lg {

class ScreenManager : public SingletonComponent<ScreenManager> {
public:
    /// Id of the home screen.
    std::string homeScreenId = "main";

    /// Shows the screen as a forward move; nothing happens when it is already current.
    void Show(const std::string& screenId);
    /// Returns to the most recent screen on the back stack.
    void Back();
    /// The current screen's id, or empty before the first show.
    const std::string& CurrentScreenId() const { return currentScreenId_; }
    const std::string& HomeScreenId() const { return homeScreenId; }

    /// Ids of the screens to return to, the most recent last.
    const std::vector<std::string>& backStack() const { return backStack_; }
    /// Every id passed to Show, in call order (also those that were already current).
    const std::vector<std::string>& showRequests() const { return showRequests_; }
    int backRequests() const { return backRequests_; }

    void Start() override;

private:
    void Switch(const std::string& screenId, bool back);

    std::string currentScreenId_;
    std::vector<std::string> backStack_;
    std::vector<std::string> showRequests_;
    int backRequests_ = 0;
};

}  // namespace lg
