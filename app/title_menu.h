#pragma once
// STAND-IN: replaced by MainScreen (the category list) and the level list screen LevelListScreen.
// TitleMenu: the home screen's buttons until the menus arrive. Play starts the next playable level
// of the first category; Categories and Leaderboard only say that they come later. The footer
// names the level Play will start.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace lg {

class Button;
class GameManager;
class ScreenSwitcher;
class Text;
struct CategoryInfo;

class TitleMenu : public Component {
public:
    Ref<GameManager> gameManager;
    Ref<ScreenSwitcher> screenSwitcher;
    Ref<Button> playButton;
    Ref<Button> categoriesButton;
    Ref<Button> leaderboardButton;
    Ref<Text> footer;

    void ClickedPlay();
    void ClickedCategories();
    void ClickedLeaderboard();

    /// The first level of the category that is neither completed nor locked; when every level is
    /// completed, the last one (played again); -1 for a category without levels.
    static int NextLevelToPlay(const GameManager& gameManager, const CategoryInfo& category);

    void Start() override;
    void LateUpdate() override;

private:
    std::string shownFooter_;
};

}  // namespace lg
