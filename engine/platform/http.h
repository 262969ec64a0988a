#pragma once
// HTTP for the game: GET and URL-encoded form POST to paths on the one configured server. A request
// returns at once with an awaitable handle (`co_await Http::Get(path)` in a routine); the backend
// moves transfers on once per frame from an engine input hook and never blocks a frame. The
// headless backend (the default) answers from scripted replies, so tests step frames instead of
// touching a network; the curl backend (engine/platform/curl/) does real transfers.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lg {

/// One form field; fields are sent in the order given.
using HttpField = std::pair<std::string, std::string>;

/// The shared state of one transfer: what was asked, and the outcome once done.
struct HttpTransfer {
    enum class Method { Get, PostForm };
    Method method = Method::Get;
    std::string path;                 ///< As asked, e.g. "/Lumigrid/x.php".
    std::string url;                  ///< Base URL + path.
    std::vector<HttpField> fields;    ///< Form posts only.
    std::string body;                 ///< The encoded form (form posts only).

    bool done = false;
    int status = 0;                   ///< HTTP status; 0 when no reply came.
    std::string error;                ///< Empty on success.
    std::string text;                 ///< Reply body (also kept on an HTTP error status).

    void Finish(int httpStatus, std::string replyText, std::string errorText);
};

/// Awaitable handle of a request. Copies share the transfer.
class HttpRequest {
public:
    HttpRequest() = default;
    explicit HttpRequest(std::shared_ptr<HttpTransfer> t) : transfer_(std::move(t)) {}

    bool Ready() const { return !transfer_ || transfer_->done; }
    /// What `co_await` yields: the handle itself, finished.
    HttpRequest Take() { return *this; }

    bool isDone() const { return Ready(); }
    /// Transport failure or HTTP error status; empty on success.
    const std::string& error() const;
    /// The reply body.
    const std::string& text() const;
    int status() const { return transfer_ ? transfer_->status : 0; }
    const HttpTransfer* transfer() const { return transfer_.get(); }

private:
    std::shared_ptr<HttpTransfer> transfer_;
};

/// What a transfer backend implements. Start hands over a transfer that is not done yet; Poll is
/// called once per frame on the main thread and finishes what has completed.
class HttpBackend {
public:
    virtual ~HttpBackend() = default;
    virtual void Start(std::shared_ptr<HttpTransfer> transfer) = 0;
    virtual void Poll() = 0;
};

/// Static facade over the active backend (main thread only).
class Http {
public:
    /// Replaces the backend; transfers of the old one that have not finished fail.
    static void SetBackend(std::unique_ptr<HttpBackend> backend);
    static HttpBackend& backend();
    /// Puts the headless backend back (tests).
    static void ResetBackend();

    /// The server every request goes to, e.g. "http://127.0.0.1:8080"; a trailing "/" is dropped.
    /// Only http and https addresses are taken; anything else leaves no server set.
    static void SetBaseUrl(std::string_view url);
    static const std::string& baseUrl();
    /// Whether the game should have a server though none is set: the program meant to start one
    /// of its own and could not. The game then plays on what the device saved, as while a server
    /// is silent, instead of as a build that has no server at all. Kept until set again.
    static void SetServerExpected(bool expected);
    static bool serverExpected();

    /// GET of a path on the server ("/..."). Fails (done at once, with an error) when no server is
    /// set or the path is not a plain absolute path.
    static HttpRequest Get(std::string_view path);
    /// GET of a path on another service (an ad network's region lookup) at baseUrl, an http(s)
    /// address like SetBaseUrl takes. Fails at once, with an error, on a bad address or path.
    static HttpRequest GetFrom(std::string_view baseUrl, std::string_view path);
    /// URL-encoded form POST of fields, in order, to a path on the server.
    static HttpRequest PostForm(std::string_view path, std::vector<HttpField> fields);
    /// GET of a full address away from the game server (a profile picture). The transfer's path is
    /// the address itself. Fails at once with "refused address: ..." unless IsFetchableAddress.
    static HttpRequest GetAddress(std::string_view url);
    /// An https address, or a plain http one whose host is loopback (127.x.x.x, localhost, [::1]):
    /// nothing else may be fetched from outside the game server. No user part ("a@host"), no
    /// spaces or controls.
    static bool IsFetchableAddress(std::string_view url);
    /// Most bytes a reply may carry; a longer one fails (replies are small JSON texts and pictures).
    static constexpr std::size_t kMaxReplyBytes = 4 * 1024 * 1024;

    /// Moves transfers on; the input hook calls it once per frame. A transfer still waiting after
    /// the time-out fails with "timed out": frame time is what counts, so a stepped test sees a
    /// silent server give up exactly, and every backend gets the same rule.
    static void Poll();

    static constexpr float kDefaultTimeoutSeconds = 10.0f;
    /// Seconds a request may wait for its reply (0 or less: no limit).
    static void SetTimeout(float seconds);
    static float timeout();

    /// "application/x-www-form-urlencoded" text of the fields, in order.
    static std::string EncodeForm(const std::vector<HttpField>& fields);
    static std::string UrlEncode(std::string_view text);
    /// True for "/..." made only of URL path characters (no "//", no "..", no query injection of
    /// a host): the only form of address the game may ask for.
    static bool IsSafePath(std::string_view path);

private:
    static HttpRequest Send(std::shared_ptr<HttpTransfer> t);
    static HttpRequest SendTo(const std::string& base, std::shared_ptr<HttpTransfer> t);
    static void EnsurePolled();
};

}  // namespace lg
