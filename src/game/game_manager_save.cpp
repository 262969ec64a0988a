// Temporary: the game manager's save record until the save manager lands with its own version of
// this file, which replaces it whole. Until then nothing is read and nothing is written.
#include "src/game/game_manager.h"

namespace lg {

JsonNode GameManager::Save() { return JsonNode::Object(); }

bool GameManager::LoadSave() { return false; }

}  // namespace lg
