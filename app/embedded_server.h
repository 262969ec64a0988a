#pragma once
// The game server started inside the game on loopback, so a fresh install plays online at once.
#include <memory>
#include <string>

namespace lg::server {
class GameServer;
}

namespace lg {

class EmbeddedServer {
public:
    EmbeddedServer();
    ~EmbeddedServer();
    /// Starts on 127.0.0.1 with a free port; the database lives in dataDir, pictures come from
    /// contentDir/images. New players start with contentDir/game.json's "game_manager"."startingCoins"
    /// as their credits (0, with a warning, when that is missing or not a whole number of at least 0).
    /// False (logged) when it cannot start; the game then runs offline.
    bool Start(const std::string& dataDir, const std::string& contentDir);
    void Stop();
    /// "http://127.0.0.1:PORT", or empty when not running.
    std::string BaseUrl() const;

private:
    std::unique_ptr<server::GameServer> server_;
};

}  // namespace lg
