#pragma once
// Builders of the menus: the top bar over every screen, the home screen with the continue button
// and the category list, the level list screen, and their row and tile templates. The owner
// (the play scene) wires what they return into the managers.
#include <functional>
#include <string>

#include "app/menu_settings.h"
#include "engine/core/object.h"
#include "engine/ui/sprite.h"

namespace lg {

class Button;
class GameObject;
class LevelListScreen;
class MainScreen;
class Screen;
class TopBar;
class VeskRankMgr;

/// Turns a category's icon name into a picture (nullptr: no icon).
using IconSprites = std::function<SpriteRef(const std::string&)>;

struct TopBarBuilt {
    Ref<TopBar> topBar;
    Ref<Button> back;
    Ref<Button> settings;
    /// The leaderboard button on the home screen's bar.
    Ref<Button> rank;
};

struct RankScreenBuilt {
    Ref<Screen> screen;
    Ref<VeskRankMgr> rank;
};

class MenuScreens {
public:
    /// The bar across the top of the canvas (built after the screens, so it draws over them).
    static TopBarBuilt BuildTopBar(GameObject& canvas, const MenuSettings& m);
    /// "main" under screen (stretched over its parent); headerRoom is kept free under the top bar
    /// (for the name row).
    /// With difficulty names, the daily card comes above Continue and the row of "Play a code"
    /// and "Make a puzzle" under it.
    static MainScreen& BuildMainScreen(GameObject& screen, const MenuSettings& m, IconSprites icons,
                                       float headerRoom = 0, const std::vector<std::string>& dailyDifficulties = {});
    /// "levels" under screen.
    static LevelListScreen& BuildLevelListScreen(GameObject& screen, const MenuSettings& m, IconSprites icons);
    /// "rankscreen" under screen: the column captions and the scrolling list of the 100 leaderboard
    /// rows (hidden while they hold no record), themed; the top bar titles it and goes back.
    static RankScreenBuilt BuildRankScreen(GameObject& screen, const MenuSettings& m);
    /// Icons by their content key (a PNG under the content folder); none for a missing file.
    static IconSprites IconsFrom(const std::string& contentDir);
};

}  // namespace lg
