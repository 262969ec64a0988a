#pragma once
// Picks the player store a server's settings ask for: a postgresql:// address opens the shared
// PostgreSQL store, anything else is the embedded SQLite file.
#include <memory>

#include "engine/core/result.h"
#include "server/game_server.h"
#include "server/player_store.h"

namespace lg::server {

/// Opens settings.database with the pool and lock settings that go with its kind.
Result<std::unique_ptr<PlayerStore>> OpenPlayerStore(const ServerSettings& settings);

}  // namespace lg::server
