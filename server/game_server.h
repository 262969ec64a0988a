#pragma once
// The game server: answers the game's requests under "/Lumigrid/" and serves the notice pictures.
// It runs on threads of its own; the game embeds one on loopback when no server address is given,
// the lumigrid-server program runs one for everybody. Several may run in one process.
//
// This header stays free of the HTTP and database libraries so that the game can include it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace lg::server {

class PlayerStore;

enum class ServerLogLevel { Info = 0, Warning = 1, Error = 2 };

/// Everything a server needs to run; the defaults suit the game's embedded server.
struct ServerSettings {
    std::string host = "127.0.0.1";   ///< Listen address; loopback unless set otherwise.
    int port = 0;                     ///< 0 picks a free port (see GameServer::Port()).
    std::string database;             ///< SQLite file; required unless a store is passed to Start.
    std::string imagesDir;            ///< Folder of the four notice pictures; empty serves none.

    // What the server hands out to every player.
    std::string version = "1002";     ///< Current game version, decimal text.
    int notice = 0;                   ///< Non-zero: the game shows the notice picture.
    int event1 = 0;
    int fbServer = 0;
    int bonus = 0;                    ///< Sent as "get_bonus"; non-zero: the game shows the bonus picture.
    int review = 0;
    int moreGame = 0;                 ///< 1 or 2: the game shows the more-games picture.
    std::string moreUrl;              ///< Where more-games mode 1 sends the player.
    /// Coin credits a newly registered player starts with; the game takes its coins from these at
    /// its first sync, so this is where a starting balance for new players comes from.
    std::int64_t newPlayerPoint = 0;

    int threads = 16;                 ///< Connections served at once.
    int readers = 4;                  ///< Database reading connections.
    int busyTimeoutMs = 5000;
    int keepAliveSeconds = 2;         ///< How long an idle kept-alive connection holds a thread.
    std::size_t maxBodyBytes = 16 * 1024;  ///< Larger form bodies are refused with 413.

    /// Where log lines go ("[GameServer] ..."); empty writes them to stderr. Called from the
    /// server's own threads, several at once. Device ids appear only as an 8-digit tag.
    std::function<void(ServerLogLevel, const std::string&)> log;
    /// Milliseconds since the epoch (UTC); empty uses the system clock. Tests pin it.
    std::function<std::int64_t()> clockMs;
};

/// One running game server.
class GameServer {
public:
    GameServer();
    ~GameServer();  ///< Stops the server if it still runs.
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    /// Opens settings.database and starts listening; returns once connections are accepted.
    /// On failure returns false with the reason in *error (when error is not null).
    bool Start(const ServerSettings& settings, std::string* error);
    /// The same over a store of the caller's choosing (the server owns it from here on).
    bool Start(const ServerSettings& settings, std::unique_ptr<PlayerStore> store, std::string* error);
    /// The port it listens on (the chosen one when settings.port was 0); 0 when not running.
    int Port() const;
    /// "http://host:port", the address the game's client uses.
    std::string BaseUrl() const;
    bool Running() const;
    /// Stops listening, ends idle kept-alive connections, finishes the requests in progress and
    /// closes the store. Safe to repeat.
    void Stop();
    /// The store in use while running (for checks); null when stopped.
    PlayerStore* Store() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace lg::server
