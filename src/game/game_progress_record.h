#pragma once
// GameProgressRecord: the game manager's record in the save file ("game_manager"), written from
// the manager and read back into it. The boards in progress, the keys and the unlocked categories
// are applied when it is read; level progress and coins come from the game server, and the ad
// countdown restarts every launch, unless the record holds progress the server has not got yet.
#include "engine/core/json.h"

namespace lg {

class GameManager;

class GameProgressRecord {
public:
    static JsonNode Write(GameManager& gm);
    static void Read(GameManager& gm, const JsonNode& record);
};

}  // namespace lg
