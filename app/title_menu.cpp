/*
 * Connects the title screen's buttons and footer to the game manager. ClickedPlay and LateUpdate
 * both pick their level through NextLevelToPlay on the first category, which keeps the footer's
 * promise and the level started the same. Buttons are bound once in Start, so their references
 * must be set before it runs.
 */
#include "app/title_menu.h"

#include "app/screen_switcher.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "src/game/game_manager.h"
#include "src/ui/screen_manager.h"

namespace lg {

void TitleMenu::Start() {
    // The handlers hold a Ref and test it before each call instead of capturing a bare this.
    Ref<TitleMenu> self(this);
    if (playButton) playButton->onClick().AddListener([self] {
        if (self) self->ClickedPlay();
    });
    if (categoriesButton) categoriesButton->onClick().AddListener([self] {
        if (self) self->ClickedCategories();
    });
    if (leaderboardButton) leaderboardButton->onClick().AddListener([self] {
        if (self) self->ClickedLeaderboard();
    });
}

// With five levels of which 0 and 1 are completed and 2 is open, this gives 2. The fallback also
// applies when the levels left are all locked, and count - 1 yields the -1 for an empty category.
int TitleMenu::NextLevelToPlay(const GameManager& gm, const CategoryInfo& category) {
    const int count = static_cast<int>(category.levelFiles.size());
    for (int i = 0; i < count; ++i)
        if (!gm.IsLevelCompleted(category, i) && !gm.IsLevelLocked(category, i)) return i;
    return count - 1;
}

void TitleMenu::ClickedPlay() {
    if (!gameManager || gameManager->CategoryInfos().empty()) {
        Log::Error("[TitleMenu] There is no category to play");
        return;
    }
    const CategoryInfo category = gameManager->CategoryInfos().front();
    const int level = NextLevelToPlay(*gameManager, category);
    if (level < 0) {
        Log::Error("[TitleMenu] The category " + category.saveId + " has no levels");
        return;
    }
    // Levels count from 0 in code and from 1 in text, so index 0 reads as level 1.
    Log::Info("[TitleMenu] Play " + category.saveId + " level " + std::to_string(level + 1));
    // The grid starts its letter wave only on an active screen, so the screen comes up first.
    if (screenSwitcher) screenSwitcher->ShowNow("game");
    gameManager->StartLevel(category, level);
    // A level that cannot start leaves the screen manager at home, and the switcher follows it.
}

void TitleMenu::ClickedCategories() { Log::Info("[TitleMenu] The category list comes later"); }

void TitleMenu::ClickedLeaderboard() { Log::Info("[TitleMenu] The leaderboard comes later"); }

// The line is worked out afresh on each call, so completed levels show up without any event;
// comparing it with shownFooter_ means SetText runs only on a change.
void TitleMenu::LateUpdate() {
    if (!footer || !gameManager || gameManager->CategoryInfos().empty()) return;
    const CategoryInfo& category = gameManager->CategoryInfos().front();
    const int level = NextLevelToPlay(*gameManager, category);
    const std::string line =
        level < 0 ? std::string("Tap Play to start")
                  : "Next up: " + category.displayName + ", level " + std::to_string(level + 1);
    if (line == shownFooter_) return;
    shownFooter_ = line;
    footer->SetText(line);
}

}  // namespace lg
