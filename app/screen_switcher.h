#pragma once
// STAND-IN: replaced by ScreenManager showing its Screen objects and answering the back key.
// ScreenSwitcher: shows the screen object of the screen manager's current screen id and hides the
// others. The screen manager only keeps ids for now; this is the app's glue that makes its
// switches visible. It also answers the back key: the open level completed panel first, then
// the game screen's back button, and at home it quits.
#include <map>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace lg {

class LevelCompletedPanel;
class TopBar;

class ScreenSwitcher : public Component {
public:
    /// Screen objects by screen id ("main", "game").
    std::map<std::string, Ref<GameObject>> screens;
    Ref<LevelCompletedPanel> levelCompletedPanel;
    Ref<TopBar> topBar;

    /// Shows the screen of id at once (before the screen manager hears of it: a board set up on
    /// a hidden screen would not run its letter wave).
    void ShowNow(const std::string& id);
    /// The id of the screen shown, or empty before the first.
    const std::string& shownId() const { return shown_; }

    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    /// Follows the screen manager's current id.
    void Sync();

    std::string shown_;
    std::string unknown_;  // an id with no screen object, warned about once
};

}  // namespace lg
