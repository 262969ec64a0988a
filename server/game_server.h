#pragma once
// The game server: answers the game's requests under "/Lumigrid/" and serves the notice pictures.
// It runs on threads of its own; the game embeds one on loopback when no server address is given,
// the lumigrid-server program runs one for everybody. Several may run in one process.
//
// This header stays free of the HTTP and database libraries so that the game can include it.
#include <cstddef>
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
    /// SQLite file, or a postgresql:// address of the shared store; required unless a store is
    /// passed to Start.
    std::string database;
    std::string imagesDir;            ///< Folder of the four notice pictures; empty serves none.
    /// Folder served as a web site on the same origin (the game's browser build); empty serves
    /// none. Only GET and HEAD of files inside it; the game's own paths come first.
    std::string webDir;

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
    /// Coins one completed level can award at most; a save whose coins rise by more than the
    /// levels it completes could have awarded (plus coinAllowance) is refused.
    std::int64_t coinsPerLevel = 25;
    /// Coins a save may gain beyond its levels' awards: reward ads, casual boards.
    std::int64_t coinAllowance = 250;
    /// The daily puzzle's leaderboard: a time shorter than this many milliseconds per word of the
    /// board is refused, and so is a date more than dailyDateSlackDays away from the server's own
    /// (UTC): a player past midnight somewhere still reports the puzzle they started.
    int dailyMinMsPerWord = 1500;
    int dailyDateSlackDays = 1;

    // Threads and queues. The I/O threads serve every connection; store work runs on worker
    // threads of its own, reads and writes apart, so that a read never waits behind a commit.
    int ioThreads = 0;                ///< I/O threads; 0: one per core.
    int threads = 64;                 ///< Writes in flight at once (they commit together).
    int readers = 4;                  ///< Database reading connections, one worker thread each.
    int poolConnections = 16;         ///< PostgreSQL connections (reads and writes alike).
    int queue = 2048;                 ///< Store requests waiting beyond which 503 is answered at once.
    int retryAfterSeconds = 1;        ///< "Retry-After" of a 503.
    /// Every store request is answered within this (503 with Retry-After past it) and, when it
    /// had not started by then, never run; PostgreSQL statements are cancelled at it. 0: none.
    int storeDeadlineMs = 3000;
    int busyTimeoutMs = 5000;
    /// How long the shared rank list is served without being rebuilt when no save of this server
    /// changed it (saves of other servers on the same database show within this).
    int rankCacheMs = 1000;

    // Limits on the client's side of a connection; past one the connection is closed.
    int headerTimeoutMs = 10000;      ///< A request's headers must arrive within this.
    int bodyTimeoutMs = 10000;        ///< Its body within this after the headers.
    int idleTimeoutMs = 30000;        ///< How long an idle kept-alive connection stays open.
    int sendTimeoutMs = 10000;        ///< A reply must be taken within this.
    int maxConnections = 10000;       ///< Open connections in total.
    int maxConnectionsPerAddress = 2048;  ///< Open connections from one address (one NAT may hide thousands).
    std::size_t maxBodyBytes = 16 * 1024;  ///< Larger form bodies are refused with 413.
    // Rate limits (token buckets, requests per minute with as many at once); past one the reply
    // is 429 with Retry-After. Off for the game's embedded server, on in lumigrid-server unless
    // "--rate_limits off" (load tests and benchmarks only, never in production).
    bool rateLimits = false;
    int registerPerMinutePerAddress = 20;
    int registerPerMinutePerDevice = 4;
    int savesPerMinutePerDevice = 60;
    int savesPerMinutePerAddress = 1200;
    int namesPerMinutePerDevice = 6;
    int namesPerMinutePerAddress = 60;
    /// Transfer codes asked for or tried, per client address and per code.
    int transfersPerMinutePerAddress = 10;
    int transferTriesPerCode = 5;


    /// Proxies (addresses or networks, comma-separated) whose X-Forwarded-For names the client;
    /// empty believes nobody's, so the client is the connection's peer.
    std::string trustedProxies;

    /// Operators' address for /metrics, /healthz and /readyz: "HOST:PORT", or a port alone for
    /// loopback; empty serves none. Port 0 picks a free one (see GameServer::AdminPort()).
    std::string admin;
    /// "text": plain lines; "json": one JSON object per line, and a line per request with its id,
    /// route, status, latency and client address.
    std::string logFormat = "text";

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
    /// The admin address's port; 0 when it is off or the server is not running.
    int AdminPort() const;
    /// "http://host:port", the address the game's client uses.
    std::string BaseUrl() const;
    bool Running() const;
    /// Stops listening, finishes the requests in progress, ends every connection and closes the
    /// store. Safe to repeat.
    void Stop();
    /// Requests waiting for a store worker right now (for checks and monitoring).
    std::size_t QueuedRequests() const;
    /// The store in use while running (for checks); null when stopped.
    PlayerStore* Store() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace lg::server
