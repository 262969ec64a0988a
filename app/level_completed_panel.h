#pragma once
// STAND-IN: replaced by LevelCompletedPopup, the "level_completed" Popup.
// LevelCompletedPanel: the app's stand-in for the "level_completed" popup until the popups arrive
// with the menus. When the game manager asks the popup manager for it, the panel comes up with
// the level and the coins awarded, records the completion in the category's server counter as
// the popup does, reports the credits and counters to the game server, and offers Next (closes it
// not cancelled: the next level) and Home (closes it cancelled: back to the home screen). After a
// category's last level only Home is offered.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "src/game/level_completed_popup.h"

namespace lg {

class Button;
class GameManager;
class Text;

class LevelCompletedPanel : public Component {
public:
    static constexpr const char* kPopupId = LevelCompletedPopupData::kId;

    Ref<GameManager> gameManager;
    /// The panel with its dimmed backdrop; hidden until a request comes.
    Ref<GameObject> panel;
    Ref<Text> titleText;
    Ref<Text> coinsText;
    /// Under the coins: what they are, or how often they come when none came this time.
    Ref<Text> captionText;
    Ref<Button> nextButton;
    Ref<Button> homeButton;

    bool isOpen() const { return open_; }
    void ClickedNext();
    void ClickedHome();

    /// Raises the active category's server counter for a completed level index, at most one step
    /// and never past the row's maximum (the counter counts the levels completed in order).
    static void RaiseCategoryCounter(GameManager& gameManager, int completedLevelIndex);
    /// "coins won", or for none "coins every 2 levels" when the award comes every few levels.
    static std::string CoinsCaption(const GameManager& gameManager, int coinsAwarded);

    void Start() override;
    void Update() override;

private:
    void Open(const LevelCompletedPopupData::In& inData);
    /// Sends the credits and the category counters to the game server.
    void ReportProgress();
    void CloseWith(bool cancelled);

    bool open_ = false;
};

}  // namespace lg
