#pragma once
// The game server's HTTP/1.1 layer: event-driven, a few I/O threads serve every connection, so an
// idle or slow client costs a little memory and never a thread. Keep-alive and pipelining are
// safe: a connection's requests are answered one after another, in order.
//
// Each client is held to time limits (headers, body, idle keep-alive, sending the reply) and to
// caps on open connections per address and in total; a client past a limit is closed, never
// waited for. The header stays free of the networking library so that the game can include the
// server's headers.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lg::server {

/// Limits and threads of the HTTP layer.
struct HttpSettings {
    std::string host = "127.0.0.1";
    int port = 0;                          ///< 0 picks a free port.
    int ioThreads = 0;                     ///< 0: one per core.
    int headerTimeoutMs = 10000;           ///< From the first byte of a request to its last header line.
    int bodyTimeoutMs = 10000;             ///< From the end of the headers to the end of the body.
    int idleTimeoutMs = 30000;             ///< A kept-alive connection waiting for its next request.
    int sendTimeoutMs = 10000;             ///< Writing one reply to a client that does not read.
    int maxConnections = 10000;            ///< Open connections in total; more are closed at once.
    int maxConnectionsPerAddress = 2048;   ///< Open connections from one client address.
    std::size_t maxBodyBytes = 16 * 1024;  ///< Larger bodies: 413.
    std::size_t maxTargetBytes = 8192;     ///< Longer request targets: 414.
    std::size_t maxHeaderBytes = 16 * 1024;  ///< Request line and headers together: past it 431 (414 for the line).
};

/// One complete request as the layer read it.
struct IncomingRequest {
    std::string method;       ///< "GET", "POST", ... as sent.
    std::string target;       ///< Path and query as sent.
    std::string path;         ///< The target without its query.
    bool head = false;        ///< A HEAD request: the reply's body is not sent.
    bool hasContentType = false;
    std::string contentType;
    std::string acceptEncoding;  ///< The Accept-Encoding field, empty when absent.
    std::string ifNoneMatch;     ///< The If-None-Match field, empty when absent.
    std::string peer;            ///< The connection's remote address ("1.2.3.4", "::1").
    std::string forwardedFor;    ///< X-Forwarded-For fields joined by ", ", empty when absent.
    std::string body;
};

/// The reply to one request.
struct OutgoingReply {
    int status = 200;
    std::string contentType;
    std::string body;
    /// Sent instead of body when set (shared bytes such as pictures, not copied per reply).
    std::shared_ptr<const std::string> sharedBody;
    std::vector<std::pair<std::string, std::string>> headers;  ///< Extra header fields.
};

/// Hands the reply of one request back to its connection. Callable from any thread, once.
using ReplyFn = std::function<void(OutgoingReply)>;

/// Why the layer closed a connection or refused a request by itself.
enum class HttpEvent {
    HeaderTimeLimit,   ///< Headers not complete in time.
    BodyTimeLimit,     ///< Body not complete in time.
    SendTimeLimit,     ///< Reply not taken in time.
    TooManyConnections,
    TooManyFromAddress,
};

/// The event-driven HTTP server.
class HttpServer {
public:
    /// Called on an I/O thread for every complete request; must not block (hand slow work to
    /// another thread and call reply from there).
    using Handler = std::function<void(IncomingRequest&&, ReplyFn)>;
    /// Builds the reply for a request the layer refuses by itself (400, 413, 414, 431).
    using RefusalReply = std::function<OutgoingReply(int status, const std::string& reason)>;
    /// Told of each connection the layer closed at a limit. Called on I/O threads.
    using EventFn = std::function<void(HttpEvent)>;

    HttpServer();
    ~HttpServer();  ///< Stops if still running.
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    /// Binds and starts serving; false with the reason in *error when it cannot listen.
    bool Start(const HttpSettings& settings, Handler handler, RefusalReply refusal, EventFn events,
               std::string* error);
    int Port() const;
    int IoThreads() const;
    /// Open connections right now.
    int OpenConnections() const;
    /// Runs fn on an I/O thread every periodMs until Stop.
    void Every(int periodMs, std::function<void()> fn);
    /// Stops taking new connections; open ones are still served.
    void StopAccepting();
    /// Closes idle connections at once, lets replies being written finish (briefly), then ends
    /// the I/O threads. Safe to repeat.
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace lg::server
