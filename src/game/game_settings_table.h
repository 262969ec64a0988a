#pragma once
// The keys of game.json's "game_manager" section, one table per settings struct: the section
// itself, each entry of its "categoryInfos" list and each entry of its "difficultyInfos" list. The
// game's content loader reads through them; `lumigrid-levels check` checks a content folder
// against them, so a typo in a key is told at start-up and by the checker alike.
#include <string_view>

#include "src/game/category_info.h"
#include "src/game/difficulty_info.h"
#include "src/support/settings_table.h"

namespace lg {

class GameManager;
class JsonNode;

/// The section's plain settings; the lists and the files it names are read by the loader.
const SettingsTable<GameManager>& GameManagerSettingsTable();
/// One category entry's plain settings; its word file and level folder are opened by the loader.
const SettingsTable<CategoryInfo>& CategorySettingsTable();
/// One difficulty entry, checked only: ReadDifficultyInfo reads it, shared with the board codes.
const SettingsTable<DifficultyInfo>& DifficultySettingsTable();

/// Everything the three tables say of a whole game.json's "game_manager" section.
void CheckGameManagerSection(const JsonNode& gameJson, SettingsReport& report);

}  // namespace lg
