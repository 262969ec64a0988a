#pragma once
// GameContent: fills the game manager's configured fields (categories, difficulties, the coin
// economy) from the "game_manager" section of content/game.json. Call it in the scene builder,
// before the game manager wakes.
#include <string>

#include "src/game/fwd.h"

namespace lg {

class JsonNode;

class GameContent {
public:
    /// Reads <contentDir>/game.json. A missing or unreadable file, or a missing section, is logged
    /// and leaves every field as it was; false then.
    static bool LoadGameManager(const std::string& contentDir, GameManager& gameManager);
    /// Applies the "game_manager" section of a parsed game.json; paths are relative to contentDir.
    /// Keys that are absent keep the field's value; a bad entry is logged and skipped.
    static bool ApplyGameManager(const JsonNode& root, const std::string& contentDir, GameManager& gameManager);
};

}  // namespace lg
