/*
 * Each LateUpdate builds the three header strings from the game manager's state and hands a label
 * a new string only when it differs from the last one sent. The back button goes through the
 * completed panel while that is open, otherwise through the game and screen managers.
 */
#include "app/top_bar.h"

#include "app/level_completed_panel.h"
#include "engine/ui/text.h"
#include "src/board/board.h"
#include "src/game/game_manager.h"
#include "src/ui/screen_manager.h"

namespace lg {

namespace {

// A null label returns before shown is updated, so a label assigned later still receives the
// current value.
void SetIfChanged(const Ref<Text>& text, const std::string& value, std::string* shown) {
    if (!text || value == *shown) return;
    *shown = value;
    text->SetText(value);
}

}  // namespace

void TopBar::ClickedBack() {
    if (levelCompletedPanel && levelCompletedPanel->isOpen()) {
        levelCompletedPanel->ClickedHome();
        return;
    }
    ScreenManager* screens = ScreenManager::Instance();
    if (!screens || screens->CurrentScreenId() != "game") return;
    // The manager refreshes progress while the game screen is still current; the move back is the
    // button's own.
    if (gameManager) gameManager->ClickedTopButtonBack();
    screens->Back();
}

// The index counts from zero: (2, 2, 5) gives "Level 3 · 2 of 5 words". A negative index gives
// "Casual", and a total of 0 drops the count.
std::string TopBar::LevelLine(int levelIndex, int found, int total) {
    std::string line = levelIndex >= 0 ? "Level " + std::to_string(levelIndex + 1) : std::string("Casual");
    if (total > 0) line += " \xC2\xB7 " + std::to_string(found) + " of " + std::to_string(total) + " words";
    return line;
}

void TopBar::LateUpdate() {
    if (!gameManager) return;
    const CategoryInfo* category = gameManager->ActiveCategoryInfo();
    SetIfChanged(categoryText, category ? category->displayName : std::string(), &shownCategory_);
    const std::shared_ptr<Board>& board = gameManager->ActiveBoard();
    const int found = board ? static_cast<int>(board->foundWords.size()) : 0;
    const int total = board ? static_cast<int>(board->words.size()) : 0;
    // Outside Progress mode -1 is passed, so LevelLine writes "Casual".
    const int level = gameManager->ActiveGameMode() == GameManager::GameMode::Progress ? gameManager->ActiveLevelIndex() : -1;
    SetIfChanged(levelText, LevelLine(level, found, total), &shownLevel_);
    SetIfChanged(coinsText, std::to_string(gameManager->Coins()), &shownCoins_);
}

}  // namespace lg
