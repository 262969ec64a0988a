/*
 * Runs the game's HTTP service: forms and rate limits are checked on an I/O thread, and store work
 * goes to one pool of workers for reads and another for writes. Handle finds the route and calls
 * an Impl method, which answers at once or passes the request on; Once then lets a single answer
 * out, be it the worker's, the store writer's or the deadline sweep's. The rank and daily lists
 * come from a shared cache that writes invalidate. Start builds workers, cache and metrics before
 * the listener opens, and Stop drains everything in a fixed order before the store is released.
 */
#include "server/daily_board.h"
#include "server/game_server.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <array>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <deque>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>
#include <type_traits>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "protocol/category_levels.h"
#include "server/client_address.h"
#include "server/device_secret.h"
#include "server/field_rules.h"
#include "server/form_fields.h"
#include "protocol/protocol.h"
#include "server/http_server.h"
#include "server/json_text.h"
#include "server/refusal_log.h"
#include "server/reply_cache.h"
#include "server/server_metrics.h"
#include "server/open_player_store.h"
#include "server/rate_limiter.h"
#include "server/static_site.h"
#include "server/store_workers.h"

namespace lg::server {
namespace {

using json = nlohmann::ordered_json;
namespace proto = lg::protocol;

constexpr const char* kJsonType = "application/json; charset=utf-8";
/// The rank list's entry in the shared reply cache.
constexpr std::string_view kRankKey = "rank";
/// What a build that found the store's queue full reports.
const std::string kBusy = "store queue full";

/// A refusal: HTTP status plus the reason for the log and the reply.
struct Refusal {
    int status;
    std::string message;
};

std::string ErrorBody(std::string_view message) {
    // The reply is an array holding a single object, as in OkBody. The replace handler turns bytes
    // that are not UTF-8 into U+FFFD; without it dump would throw on a message that quotes such
    // bytes.
    json record = json::object();
    record[std::string(proto::kKeyResult)] = proto::kResultError;
    record[std::string(proto::kKeyMessage)] = message;
    return json::array({record}).dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string OkBody() {
    json record = json::object();
    record[std::string(proto::kKeyResult)] = proto::kResultOk;
    return json::array({record}).dump();
}

// The UTC calendar day of a time in milliseconds: 86,400,000 becomes 1970-01-02. gmtime_r fills
// the caller's own tm, so several workers can format dates at the same time.
std::string FormatDate(std::int64_t ms) {
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return buf;
}

std::string Str(std::string_view key) { return std::string(key); }

/// Refusal lines written whole per period; the rest are counted and summed up.
constexpr int kRefusalLinesPerPeriod = 20;
constexpr std::int64_t kRefusalPeriodMs = 5000;
/// How often a period's summary is looked for.
constexpr int kSummaryTickMs = 1000;

OutgoingReply JsonReply(int status, std::string body) {
    OutgoingReply reply;
    reply.status = status;
    reply.contentType = kJsonType;
    reply.body = std::move(body);
    return reply;
}

// Milliseconds on a clock that only moves forward, for deadlines and log periods. Its zero point
// is arbitrary, so these values must not be mixed with those of Now(), which go to the store and
// the rate limiters.
std::int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

const char* EventCause(HttpEvent event) {
    switch (event) {
        case HttpEvent::HeaderTimeLimit: return "closed at the header time limit";
        case HttpEvent::BodyTimeLimit: return "closed at the body time limit";
        case HttpEvent::SendTimeLimit: return "closed at the send time limit";
        case HttpEvent::TooManyConnections: return "connection over the total cap";
        case HttpEvent::TooManyFromAddress: return "connection over the per-address cap";
    }
    return "closed";
}

/// "HOST:PORT", "[V6]:PORT" or a port alone (loopback).
Status ParseAdminAddress(const std::string& text, std::string& host, int& port) {
    // Without a colon the whole text is the port and the host stays on loopback, so "9100" is
    // enough for a local address.
    std::string portText = text;
    host = "127.0.0.1";
    // The last colon separates the port, so the colons of an IPv6 address stay in the host:
    // "[V6]:9100" splits into "[V6]" and "9100", and the brackets are then taken off.
    if (const std::size_t colon = text.rfind(':'); colon != std::string::npos) {
        host = text.substr(0, colon);
        portText = text.substr(colon + 1);
        if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
        if (host.empty()) return Status::Fail("admin address " + LogSafe(text, 80) + " has no host before the port");
    }
    const auto number = ParseWholeDecimal(portText, 0, 65535);
    if (!number) return Status::Fail("admin address " + LogSafe(text, 80) + " must end in a port from 0 to 65535");
    port = static_cast<int>(*number);
    return Status::Ok();
}

}  // namespace

struct GameServer::Impl {
    // A copy of what Start was given, read without a lock by I/O threads and workers, so it must
    // not change while the server runs.
    ServerSettings settings;
    std::unique_ptr<PlayerStore> store;
    // Reads and writes queue apart: a read never waits behind a commit.
    std::unique_ptr<StoreWorkers> readWork;
    std::unique_ptr<StoreWorkers> writeWork;
    HttpServer http;
    HttpServer admin;  ///< Operators' address; not started when unset.
    // Set once the admin listener is up; Stop and AdminPort touch that listener only when it is.
    bool adminRunning = false;
    std::unique_ptr<ServerMetrics> metrics;
    bool jsonLog = false;
    /// Request ids: this start's random prefix and a counter.
    std::string requestPrefix;
    // Shared by the I/O threads. Only uniqueness matters, so it is advanced with relaxed ordering;
    // the first id ends in "-0".
    std::atomic<std::uint64_t> nextRequest{0};
    std::string systemInfoBody;
    /// The part of every point reply that comes from the settings: ,"get_bonus":... "moreurl":"...".
    std::string pointMiddle;
    // Filled before the listener opens and only read afterwards, so requests need no lock. An
    // empty slot answers 404.
    std::shared_ptr<const std::string> images[proto::kNoticeImageFiles.size()];
    RefusalLog refusals{kRefusalLinesPerPeriod, kRefusalPeriodMs};
    /// Information lines that a client can cause by the thousand (new players) go through a
    /// limit of their own.
    RefusalLog notes{kRefusalLinesPerPeriod, kRefusalPeriodMs};
    std::unique_ptr<ReplyCache> replies;
    /// What the cached rank list holds, for telling which saves change it: its lowest level sum
    /// when it is full (INT64_MIN while it has room) and the devices on it.
    std::mutex rankMarksMutex;
    // INT64_MIN makes every save count as a change until a full list has been built.
    std::int64_t rankFloor = INT64_MIN;
    // Stored device keys, not device ids, which is why NoteLevelSum takes the key.
    std::unordered_set<std::string> rankDevices;
    const std::string okBody = OkBody();

    using Handler = void (Impl::*)(IncomingRequest&, ReplyFn&);
    struct Route {
        std::string_view path;
        bool post;
        Handler handler;
    };
    // The position of a route in this list is also its number in the metrics, whose labels Start
    // copies in the same order; the size of the list stands for a request that matched none.
    std::vector<Route> routes;
    std::optional<StaticSite> site;  // --web: every other GET is a file of this folder
    TrustedProxies trustedProxies;

    /// One reply between the store worker and the deadline: whichever comes first answers.
    struct Once {
        ReplyFn reply;
        std::atomic<bool> answered{false};
        void operator()(OutgoingReply out) {
            // exchange tells the first caller from later ones in one atomic step, so a worker and
            // the sweep that arrive together cannot both send. Later answers are dropped without
            // an error.
            if (answered.exchange(true)) return;
            // The connection is let go at once.
            ReplyFn send = std::move(reply);
            reply = nullptr;
            send(std::move(out));
        }
    };
    /// Store requests not answered yet, by deadline; held weakly, so an answered one just lapses.
    struct Pending {
        std::int64_t deadline;
        std::string path;
        std::weak_ptr<Once> once;
    };
    /// In shards by thread, so that the I/O threads never wait for each other to note one.
    struct PendingShard {
        std::mutex mutex;
        std::deque<Pending> list;
    };
    static constexpr std::size_t kPendingShards = 16;
    // A hash of the thread id picks the shard, so a thread comes back to the same one each time.
    // Two threads may still share a shard, hence the mutex in each.
    std::array<PendingShard, kPendingShards> pending;

    /// The token buckets, made at start when rate limits are on.
    struct Limits {
        static RateRule Rule(int perMinute) { return {static_cast<double>(perMinute), static_cast<double>(perMinute)}; }
        explicit Limits(const ServerSettings& s)
            : registerByAddress(Rule(s.registerPerMinutePerAddress)),
              registerByDevice(Rule(s.registerPerMinutePerDevice)),
              saveByDevice(Rule(s.savesPerMinutePerDevice)),
              saveByAddress(Rule(s.savesPerMinutePerAddress)),
              nameByDevice(Rule(s.namesPerMinutePerDevice)),
              nameByAddress(Rule(s.namesPerMinutePerAddress)),
              transferByAddress(Rule(s.transfersPerMinutePerAddress)),
              transferByCode(Rule(s.transferTriesPerCode)) {}
        RateLimiter registerByAddress, registerByDevice, saveByDevice, saveByAddress, nameByDevice, nameByAddress,
            transferByAddress, transferByCode;
    };
    std::unique_ptr<Limits> limits;

    /// One of the limiters, or null when rate limits are off.
    RateLimiter* L(RateLimiter Limits::*which) { return limits ? &((*limits).*which) : nullptr; }

    /// Spends one request of the device and of the client address; the 429 reply (with
    /// Retry-After) when either is past its limit, nothing when rate limits are off. Either
    /// limiter may be null.
    std::optional<OutgoingReply> OverLimit(const IncomingRequest& req, RateLimiter* byDevice, RateLimiter* byAddress,
                                           std::string_view device) {
        // The address is charged first, and a request refused there does not touch the device's
        // allowance. One that passes the address and fails on the device has already spent from
        // the address.
        if (!limits) return std::nullopt;
        const std::int64_t now = Now();
        std::optional<int> wait;
        if (byAddress) wait = byAddress->Take(ClientOf(req), now);
        if (!wait && byDevice && !device.empty()) wait = byDevice->Take(DeviceKey(device), now);
        if (!wait) return std::nullopt;
        OutgoingReply reply = Refuse(req.path, {429, "too many requests, try again later"}, device);
        reply.headers.emplace_back("Retry-After", std::to_string(*wait));
        return reply;
    }

    /// Where a request comes from, as rate limits and logs count it.
    std::string ClientOf(const IncomingRequest& req) const {
        return ClientAddress(req.peer, req.forwardedFor, trustedProxies);
    }

    static const char* LevelName(ServerLogLevel level) {
        switch (level) {
            case ServerLogLevel::Info: return "info";
            case ServerLogLevel::Warning: return "warning";
            case ServerLogLevel::Error: return "error";
        }
        return "info";
    }

    /// The wall clock as an RFC 3339 UTC time with milliseconds.
    static std::string LogTime() {
        // Uses the system clock even when settings.clockMs replaces Now(), so log times stay real
        // while a caller sets the time that records and limits see.
        const auto now = std::chrono::system_clock::now();
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
        const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
        std::tm tm{};
        gmtime_r(&seconds, &tm);
        char buf[40];
        std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
        char out[48];
        std::snprintf(out, sizeof out, "%s.%03dZ", buf, static_cast<int>(ms % 1000));
        return out;
    }

    void Write(ServerLogLevel level, const std::string& line) const {
        // A log callback is called without a lock, from I/O threads and store workers, possibly at
        // the same time, so it must cope with that itself. Only the stderr fallback is serialised
        // here, with one mutex for the whole process because the stream is shared.
        if (settings.log) {
            settings.log(level, line);
        } else {
            static std::mutex stderrMutex;
            std::lock_guard lock(stderrMutex);
            std::cerr << line << '\n';
        }
    }

    void Log(ServerLogLevel level, const std::string& message) const {
        if (jsonLog) {
            json line = json::object();
            line["time"] = LogTime();
            line["level"] = LevelName(level);
            line["message"] = "[GameServer] " + message;
            return Write(level, line.dump(-1, ' ', false, json::error_handler_t::replace));
        }
        Write(level, "[GameServer] " + message);
    }

    std::int64_t Now() const {
        // A clock from the settings replaces the system one, which moves everything that depends
        // on Now(): stored times, rate limits, code expiry and the current day of the daily
        // puzzle.
        if (settings.clockMs) return settings.clockMs();
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }

    void BuildSystemInfo() {
        // Both texts are made once, so a change of these settings shows only after a new Start.
        // ordered_json keeps the keys in the order they are set here.
        json record = json::object();
        record[Str(proto::kKeyVersion)] = settings.version;
        record[Str(proto::kKeyNotice)] = settings.notice;
        record[Str(proto::kKeyEvent1)] = settings.event1;
        record[Str(proto::kKeyFbServer)] = settings.fbServer;
        systemInfoBody = json::array({record}).dump(-1, ' ', false, json::error_handler_t::replace);
        json extras = json::object();
        extras[Str(proto::kKeyGetBonus)] = settings.bonus;
        extras[Str(proto::kKeyReview)] = settings.review;
        extras[Str(proto::kKeyMoreGame)] = settings.moreGame;
        extras[Str(proto::kKeyMoreUrl)] = settings.moreUrl;
        const std::string text = extras.dump(-1, ' ', false, json::error_handler_t::replace);
        // An object such as {"a":1,"b":2} becomes ,"a":1,"b":2 so that GetPoint can drop it
        // between its own members. The object is never empty, as four keys were just set.
        pointMiddle = "," + text.substr(1, text.size() - 2);  // without its braces
    }

    void LoadImages() {
        // Without a folder every picture slot stays empty and each picture request gets a 404. A
        // missing or empty file costs only its own picture and a warning; the server still starts.
        if (settings.imagesDir.empty()) return;
        for (std::size_t i = 0; i < proto::kNoticeImageFiles.size(); ++i) {
            const std::string path = settings.imagesDir + "/" + Str(proto::kNoticeImageFiles[i]);
            std::ifstream in(path, std::ios::binary);
            std::ostringstream bytes;
            if (in) bytes << in.rdbuf();
            if (bytes.str().empty()) {
                Log(ServerLogLevel::Warning, "Notice picture missing or empty: " + path);
                continue;
            }
            images[i] = std::make_shared<const std::string>(bytes.str());
        }
    }

    void LogSummary(bool flush) {
        // Called by the timer without flush, and by Stop with it, so that what was counted last is
        // still written.
        const std::string summary = refusals.Summary(SteadyMs(), flush);
        if (!summary.empty()) Log(ServerLogLevel::Warning, summary);
        const std::string more = notes.Summary(SteadyMs(), flush);
        if (!more.empty()) Log(ServerLogLevel::Info, more);
    }

    /// Logs a refusal (rate-limited) and builds its reply.
    OutgoingReply Refuse(std::string_view path, const Refusal& refusal, std::string_view deviceId = {}) {
        // The metrics count every refusal; the limiter decides only whether this one also gets a
        // line of its own.
        const std::string cause = std::to_string(refusal.status) + " " + LogSafe(refusal.message, 120);
        metrics->Refusal(cause);
        if (refusals.Note(cause, SteadyMs())) {
            std::string line = "Refused " + LogSafe(path, 80) + " (" + std::to_string(refusal.status) + ")";
            // Only the tag of the device goes into the log. Callers pass an empty id when the form
            // was refused before the id was read, and the line then names no device.
            if (!deviceId.empty()) line += " for device " + DeviceTag(deviceId);
            Log(ServerLogLevel::Warning, line + ": " + refusal.message);
        }
        return JsonReply(refusal.status, ErrorBody(refusal.message));
    }

    /// The store failed (an outage, a dropped session, a full disk): nothing was acknowledged,
    /// and the game may try again, so the answer is a retryable 503.
    OutgoingReply Fail(std::string_view path, const std::string& error, std::string_view deviceId) {
        // The store's own error text goes to the log alone; the client gets a general message,
        // with a Retry-After of at least one second.
        metrics->Refusal("503 store failure");
        if (refusals.Note("503 store failure", SteadyMs())) {
            std::string line = "Failed " + LogSafe(path, 80);
            if (!deviceId.empty()) line += " for device " + DeviceTag(deviceId);
            Log(ServerLogLevel::Error, line + ": " + error);
        }
        OutgoingReply reply = JsonReply(503, ErrorBody("store unavailable, try again later"));
        reply.headers.emplace_back("Retry-After", std::to_string(std::max(1, settings.retryAfterSeconds)));
        return reply;
    }

    /// The store did not answer within the deadline.
    OutgoingReply Late(std::string_view path) {
        OutgoingReply reply = Refuse(path, {503, "store too slow, try again later"});
        reply.headers.emplace_back("Retry-After", std::to_string(std::max(1, settings.retryAfterSeconds)));
        return reply;
    }

    OutgoingReply Exception(std::string_view path, const std::string& what) {
        Log(ServerLogLevel::Error, "Exception in " + LogSafe(path, 80) + ": " + what);
        return JsonReply(500, ErrorBody("server error"));
    }

    /// The store is behind: answer now rather than queue without end.
    OutgoingReply Busy(std::string_view path) {
        OutgoingReply reply = Refuse(path, {503, "server busy, try again later"});
        reply.headers.emplace_back("Retry-After", std::to_string(std::max(1, settings.retryAfterSeconds)));
        return reply;
    }

    OutgoingReply LayerRefusal(int status, const std::string& reason) {
        // The HTTP layer calls this with a status and a reason but no request, so no path or
        // device can be named. The client is told the status only, the log the reason.
        metrics->Refusal(std::to_string(status) + " " + reason);
        if (refusals.Note(std::to_string(status) + " " + reason, SteadyMs())) {
            Log(ServerLogLevel::Warning, "Refused a request (" + std::to_string(status) + "): " + reason);
        }
        return JsonReply(status, ErrorBody("request refused (" + std::to_string(status) + ")"));
    }

    /// Runs work (which returns the reply) on a store worker, or answers 503 when too much waits.
    /// Past the store deadline the request is answered 503 at once, whatever the store does, and
    /// work that has not started by then never starts.
    template <class Work>
    void ToStore(StoreWorkers& pool, const std::string& path, ReplyFn& reply, Work work) {
        // Arm takes the reply out of the caller's hands, so the caller must not use it after this
        // call; the answer goes out through once.
        std::int64_t deadline = 0;
        auto once = Arm(path, reply, deadline);
        Post(pool, path, once, deadline, std::move(work));
    }

    /// The one answer of a store request, with its deadline noted for the sweep.
    std::shared_ptr<Once> Arm(const std::string& path, ReplyFn& reply, std::int64_t& deadline) {
        // reply is empty after this, and from here on every path has to answer through the
        // returned object. With a deadline setting of 0 or less nothing is noted for the sweep,
        // and the code that receives the deadline value ignores it.
        auto once = std::make_shared<Once>();
        once->reply = std::move(reply);
        deadline = SteadyMs() + settings.storeDeadlineMs;
        if (settings.storeDeadlineMs > 0) {
            // Every deadline is as far off, so the list stays in deadline order; a sweep a few
            // times a second answers what is due (one timer for all, not one per request).
            PendingShard& shard = pending[std::hash<std::thread::id>{}(std::this_thread::get_id()) % kPendingShards];
            std::lock_guard lock(shard.mutex);
            shard.list.push_back({deadline, path, once});
        }
        return once;
    }

    /// ToStore for a request whose answer is armed already.
    template <class Work>
    void Post(StoreWorkers& pool, const std::string& path, const std::shared_ptr<Once>& once, std::int64_t deadline,
              Work work) {
        // The job is held as a std::function, which needs something copyable, so once is a shared
        // pointer. It also keeps the answer alive, as the pending list holds only a weak one.
        const int deadlineMs = settings.storeDeadlineMs;
        std::function<void()> job = [this, path, once, deadline, deadlineMs, work = std::move(work)]() mutable {
            if (once->answered.load()) return;  // answered at the deadline; too late to start
            if (deadlineMs > 0 && SteadyMs() >= deadline) return (*once)(Late(path));
            std::optional<OutgoingReply> out;
            try {
                // Work that hands its answer on (to the store's writer) returns none and answers
                // through once itself.
                if constexpr (std::is_invocable_v<Work&, const std::shared_ptr<Once>&>) {
                    // The kind of work is told by its signature: work that accepts once may return
                    // nothing and answer later, other work must return its reply.
                    out = work(once);
                } else {
                    out = work();
                }
            } catch (const std::exception& e) {
                // Turned into a 500 here, so that an exception neither escapes into the worker nor
                // leaves the client without an answer.
                out = Exception(path, e.what());
            } catch (...) {
                out = Exception(path, "unknown exception");
            }
            if (out) (*once)(std::move(*out));
        };
        if (!pool.TryPost(job)) return (*once)(Busy(path));
    }

    /// Answers 503 every request whose deadline has passed without an answer.
    void SweepDeadlines() {
        const std::int64_t now = SteadyMs();
        // Due entries are moved out under the lock and answered after it is released, so that
        // sending and logging never hold up a thread that is noting a new request.
        std::vector<Pending> due;
        for (PendingShard& shard : pending) {
            std::lock_guard lock(shard.mutex);
            // Stops at the first entry not yet due, so a sweep costs what is due and not the
            // length of the list.
            while (!shard.list.empty() && shard.list.front().deadline <= now) {
                due.push_back(std::move(shard.list.front()));
                shard.list.pop_front();
            }
        }
        for (Pending& p : due) {
            // lock() yields nothing once the job and its callbacks have let go of the request,
            // which is how finished entries drop out here.
            if (auto once = p.once.lock()) (*once)(Late(p.path));
        }
    }

    // ---- field checks: each returns a refusal text, empty when the value is fine ----

    static std::optional<Refusal> ParseForm(const IncomingRequest& req, std::optional<FormFields>& out) {
        // A request without a content type is taken as a form. One that names a type must begin
        // with the form type, so a "; charset=utf-8" after it is accepted; the comparison is made
        // in lower case.
        if (req.hasContentType) {
            std::string type = req.contentType;
            std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
            if (type.rfind("application/x-www-form-urlencoded", 0) != 0) {
                return Refusal{400, "expected a URL-encoded form"};
            }
        }
        auto form = FormFields::Parse(req.body);
        if (!form) return Refusal{400, form.error()};
        // out is filled only on success. Callers dereference it in later checks, which is why each
        // of those is guarded by if (!refusal).
        out.emplace(std::move(*form));
        return std::nullopt;
    }

    static std::optional<Refusal> Field(const FormFields& form, std::string_view name, std::string_view& value) {
        // value becomes a view into the form and must not outlive it; what goes on to a store
        // worker has to be copied.
        const auto found = form.Get(name);
        if (!found) return Refusal{400, "missing field " + Str(name)};
        value = *found;
        return std::nullopt;
    }

    static std::optional<Refusal> DeviceField(const FormFields& form, std::string_view name, std::string& id) {
        std::string_view value;
        if (auto r = Field(form, name, value)) return r;
        if (!IsValidDeviceId(value)) {
            return Refusal{400, Str(name) + " must be 10 to 128 printable characters without spaces"};
        }
        id = std::string(value);
        return std::nullopt;
    }

    static std::optional<Refusal> NameField(const FormFields& form, std::string& name) {
        std::string_view value;
        if (auto r = Field(form, proto::kFieldUserName, value)) return r;
        NameCheck check = CheckPlayerName(value);
        switch (check.problem) {
            case NameProblem::None: break;
            case NameProblem::Malformed:
                return Refusal{400, Str(proto::kFieldUserName) +
                                        " must be 1 to 20 characters of UTF-8 without control characters"};
            case NameProblem::FormatCharacter:
                return Refusal{400, Str(proto::kFieldUserName) + " must not hold invisible format characters"};
            case NameProblem::Blank:
                return Refusal{400, Str(proto::kFieldUserName) + " must hold more than spaces"};
            case NameProblem::TooManyMarks:
                return Refusal{400, Str(proto::kFieldUserName) + " must not stack more than two marks on a character"};
        }
        name = std::move(check.name);
        return std::nullopt;
    }

    /// A progress report holds its known fields and the optional secret, nothing else: a typo'd
    /// or made-up counter ("c39", "c0") is refused rather than dropped silently.
    static std::optional<Refusal> UnknownFields(const FormFields& form, std::size_t known) {
        // The count is enough: the known fields have each been found by then and a form cannot
        // hold a name twice, so any surplus is a field nobody asked for. A caller that forgets to
        // count an optional field would refuse valid reports.
        const std::size_t expected = known + (form.Has(proto::kFieldDeviceSecret) ? 1 : 0);
        if (form.Size() != expected) return Refusal{400, "unknown fields in the form"};
        return std::nullopt;
    }

    static std::optional<Refusal> NumberField(const FormFields& form, std::string_view name, std::int64_t min,
                                              std::int64_t max, std::int64_t& out) {
        std::string_view value;
        if (auto r = Field(form, name, value)) return r;
        const auto number = ParseWholeDecimal(value, min, max);
        if (!number) {
            return Refusal{400, Str(name) + " must be a whole decimal number from " + std::to_string(min) +
                                    " to " + std::to_string(max)};
        }
        out = *number;
        return std::nullopt;
    }

    /// The reply to a write addressed to one device.
    OutgoingReply WriteReply(const std::string& path, const Result<WriteOutcome>& outcome, const std::string& device) {
        // An outcome other than the two named ones counts as done and gets the plain success
        // reply, so a new WriteOutcome that means a refusal needs a line here.
        if (!outcome) return Fail(path, outcome.error(), device);
        if (*outcome == WriteOutcome::UnknownDevice) return Refuse(path, Forbidden(), device);
        if (*outcome == WriteOutcome::Banned) return Refuse(path, {403, "device banned"}, device);
        return JsonReply(200, okBody);
    }

    /// One answer for a device nobody registered and for a wrong secret, so that a guesser
    /// learns nothing about which ids exist.
    static Refusal Forbidden() { return {403, "unknown device or wrong secret"}; }

    /// The optional secret field (absent reads as empty).
    static std::string SecretField(const FormFields& form) {
        return std::string(form.Get(proto::kFieldDeviceSecret).value_or(std::string_view()));
    }

    /// The stored record of a device whose request carries its secret (a device registered
    /// before secrets needs none); on a store worker. Otherwise the reply to send instead: 403
    /// for an unknown device or a wrong secret, alike.
    Result<PlayerRecord> Authorized(const std::string& path, const std::string& device, const std::string& secret,
                                    OutgoingReply& refusal) {
        auto found = store->Find(DeviceKey(device));
        if (!found) {
            // refusal holds the reply to send; the texts given to the failed Result only mark it
            // as failed and do not reach the client.
            refusal = Fail(path, found.error(), device);
            return Result<PlayerRecord>::Fail("store");
        }
        // An empty stored hash is tested first: SecretMatches answers false for it, which would
        // lock out devices registered before secrets.
        if (!found->has_value() ||
            (!(*found)->secretHash.empty() && !SecretMatches((*found)->secretHash, secret))) {
            refusal = Refuse(path, Forbidden(), device);
            return Result<PlayerRecord>::Fail("forbidden");
        }
        return std::move(**found);
    }

    /// On the store's writer, with the record as its transaction reads it: whether the save is
    /// written. When not, answer holds the reply, the same as on the worker's path: 403 alike
    /// for an unknown device and a wrong secret, 200 for a report applied already, 400 with the
    /// cause for an implausible one, 503 past the deadline (none when answered already).
    bool CheckSave(const std::string& path, const std::string& device, const std::string& secret,
                   const ProgressSave& save, const std::optional<PlayerRecord>& stored, Once& once,
                   std::int64_t deadline, std::optional<OutgoingReply>& answer) {
        // An exception becomes a 500 reply and a refusal to write, rather than reaching the
        // store's writer.
        try {
            // The empty reply put in answer only marks the save as settled: the completion
            // callback passes it to Once, which drops it because another answer has already gone
            // out.
            if (once.answered.load()) {
                answer.emplace();  // answered at the deadline: never written afterwards
                return false;
            }
            if (settings.storeDeadlineMs > 0 && SteadyMs() >= deadline) {
                answer = Late(path);
                return false;
            }
            // Nothing in the report is compared with the record until the secret has been
            // accepted, so a caller without it learns nothing about the stored sequence number or
            // counters.
            if (!stored || (!stored->secretHash.empty() && !SecretMatches(stored->secretHash, secret))) {
                answer = Refuse(path, Forbidden(), device);
                return false;
            }
            // With 7 stored, a report numbered 7 or less is in already: it is answered with
            // success and not written. A number of 0 or less skips this test.
            if (save.reportSeq > 0 && save.reportSeq <= stored->reportSeq) {
                answer = JsonReply(200, okBody);
                return false;
            }
            // Comes after the duplicate test, since a repeated old report may hold lower counters
            // than the record and would otherwise be refused.
            if (auto wrong = Implausible(*stored, save)) {
                answer = Refuse(path, *wrong, device);
                return false;
            }
            return true;
        } catch (const std::exception& e) {
            answer = Exception(path, e.what());
            return false;
        }
    }

    /// Why a progress report cannot be true of the stored record, if it cannot.
    std::optional<Refusal> Implausible(const PlayerRecord& stored, const ProgressSave& save) const {
        // With 100 coins stored, 3 levels gained, 5 coins a level and an allowance of 20, the
        // point may be at most 100 + 15 + 20 = 135. It may also be lower than the stored one, down
        // to 0.
        std::int64_t levelsGained = 0;
        for (std::size_t i = 0; i < proto::kCategoryCount; ++i) {
            const std::string field = Str(proto::kCounterFields[i]);
            if (save.counters[i] > proto::kCategoryLevelCounts[i]) {
                return Refusal{400, field + " is past the category's " + std::to_string(proto::kCategoryLevelCounts[i]) +
                                        " levels"};
            }
            // A counter that goes down is refused, so each step adds zero or more to levelsGained
            // and the product below is not negative.
            if (save.counters[i] < stored.counters[i]) {
                return Refusal{400, field + " is lower than the stored " + std::to_string(stored.counters[i])};
            }
            levelsGained += save.counters[i] - stored.counters[i];
        }
        if (save.point < 0) return Refusal{400, Str(proto::kFieldGamePoint) + " is negative"};
        // Added with saturation: settings may allow any amount, a stored point may be anything.
        const auto add = [](std::int64_t a, std::int64_t b) {
            std::int64_t sum = 0;
            // A sum can only overflow in the direction of the sign of b, so b picks the limit to
            // stop at.
            return __builtin_add_overflow(a, b, &sum) ? (b > 0 ? INT64_MAX : INT64_MIN) : sum;
        };
        std::int64_t awards = 0;
        if (__builtin_mul_overflow(levelsGained, std::max<std::int64_t>(0, settings.coinsPerLevel), &awards)) {
            awards = INT64_MAX;
        }
        // Negative settings count as 0, so they cannot push the limit below what is stored.
        const std::int64_t most = add(add(stored.point, awards), std::max<std::int64_t>(0, settings.coinAllowance));
        if (save.point > most) {
            return Refusal{400, Str(proto::kFieldGamePoint) + " rose by more than " + std::to_string(levelsGained) +
                                    " levels can award"};
        }
        return std::nullopt;
    }

    // ---- endpoints: checked on the I/O thread, stored on a worker ----

    void MakeDeviceId(IncomingRequest& req, ReplyFn& reply) {
        // Registers a device or renames its player. The form checks and limits run here on the I/O
        // thread; the first refusal stops the rest, and device is still empty if its id had not
        // been read by then.
        std::optional<FormFields> form;
        std::string device;
        std::string name;
        std::int64_t platform = 0;
        std::optional<Refusal> refusal = ParseForm(req, form);
        if (!refusal) refusal = NumberField(*form, proto::kFieldPlatformType, 0, INT32_MAX, platform);
        if (!refusal) refusal = DeviceField(*form, proto::kFieldDeviceUid, device);
        if (!refusal) refusal = NameField(*form, name);
        if (refusal) return reply(Refuse(req.path, *refusal, device));
        // Checked after the form, so a malformed request uses up none of the allowance.
        if (auto limited = OverLimit(req, L(&Limits::registerByDevice), L(&Limits::registerByAddress), device)) {
            return reply(std::move(*limited));
        }
        // Everything is captured by value, and the secret is read out of the form now, because the
        // form is gone by the time a worker runs the job.
        ToStore(*writeWork, req.path, reply, [this, path = req.path, device, name, platform, secret = SecretField(*form)] {
            const std::string key = DeviceKey(device);
            auto found = store->Find(key);
            if (!found) return Fail(path, found.error(), device);
            const bool hasSecret = found->has_value() && !(*found)->secretHash.empty();
            // A device with a secret registers again only with it: nobody else renames it.
            if (hasSecret && !SecretMatches((*found)->secretHash, secret)) return Refuse(path, Forbidden(), device);
            auto outcome = store->Register(key, name, static_cast<std::int32_t>(platform), Now(), settings.newPlayerPoint);
            if (!outcome) return Fail(path, outcome.error(), device);
            if (*outcome == WriteOutcome::Created) {
                // A new player starts with a level sum of 0. Unless a build is running, that
                // touches the cached rank list only while the list has room or its lowest sum is
                // no higher than 0.
                NoteLevelSum(key, 0);
                if (notes.Note("new player", SteadyMs())) Log(ServerLogLevel::Info, "New player, device " + DeviceTag(device));
            } else if (*outcome == WriteOutcome::Updated) {
                replies->Invalidate(Str(kRankKey));  // the name may be on the list
            } else {
                return WriteReply(path, outcome, device);  // banned
            }
            // A device that proved its secret keeps it; only the reply to a device without one
            // carries a new secret.
            if (hasSecret) return JsonReply(200, okBody);
            // New, or registered before secrets: the device gets its secret now, once.
            const std::string fresh = NewDeviceSecret();
            if (fresh.empty()) return Fail(path, "no randomness for a device secret", device);
            // The store gets the hash and the reply gets the secret itself, so the server cannot
            // send it again later. Updated is the only outcome that lets it out: with any other,
            // the device would hold a secret the store does not know.
            auto set = store->SetSecret(key, "", SecretHash(fresh));
            if (!set) return Fail(path, set.error(), device);
            if (*set != WriteOutcome::Updated) return Refuse(path, Forbidden(), device);  // another registration won
            json record = json::object();
            record[Str(proto::kKeyResult)] = proto::kResultOk;
            record[Str(proto::kKeySecret)] = fresh;
            return JsonReply(200, json::array({record}).dump());
        });
    }

    void GetPoint(IncomingRequest& req, ReplyFn& reply) {
        std::optional<FormFields> form;
        std::string device;
        std::optional<Refusal> refusal = ParseForm(req, form);
        if (!refusal) refusal = DeviceField(*form, proto::kFieldDeviceUidGetPoint, device);
        if (refusal) return reply(Refuse(req.path, *refusal, device));
        // A record is no secret (the rank list shows its name and sum); reading one needs none.
        ToStore(*readWork, req.path, reply, [this, path = req.path, device] {
            auto found = store->Find(DeviceKey(device));
            if (!found) return Fail(path, found.error(), device);
            if (!found->has_value()) return Refuse(path, {400, "unknown device"}, device);
            const PlayerRecord& p = **found;
            // The JSON is put together by hand around pointMiddle, so only the record's own fields
            // are formatted for each request. The keys go in as they are and must need no
            // escaping; the name goes through AppendJsonString.
            std::string body;
            body.reserve(pointMiddle.size() + p.name.size() + 512);
            body += "[{\"";
            body += proto::kKeyName;
            body += "\":";
            AppendJsonString(body, p.name);
            body += ",\"";
            body += proto::kKeyLevel;
            body += "\":";
            AppendJsonNumber(body, p.level);
            body += ",\"";
            body += proto::kKeyPoint;
            body += "\":";
            AppendJsonNumber(body, p.point);
            body += pointMiddle;
            for (std::size_t i = 0; i < proto::kCategoryCount; ++i) {
                body += ",\"";
                body += proto::kCounterFields[i];
                body += "\":";
                AppendJsonNumber(body, p.counters[i]);
            }
            body += ",\"";
            body += proto::kKeyReportSeq;
            body += "\":";
            AppendJsonNumber(body, p.reportSeq);
            body += "}]";
            return JsonReply(200, std::move(body));
        });
    }

    /// Writes handed to the store that have not answered yet; Stop waits for them, and from
    /// closing on no more are handed over.
    std::atomic<bool> closing{false};
    // Counts a write from just before it is offered to the store until its callback has answered
    // or the store has declined it.
    std::atomic<int> handedOver{0};
    std::mutex handoverMutex;
    std::condition_variable handoverDone;
    void EndHandover() {
        // fetch_sub returns the value before the subtraction, so 1 means the count has just
        // reached 0. Taking the mutex before notifying keeps the signal from falling between a
        // waiter's test of the count and its going to sleep.
        if (handedOver.fetch_sub(1) == 1) {
            std::lock_guard lock(handoverMutex);
            handoverDone.notify_all();
        }
    }
    void WaitForHandovers() {
        std::unique_lock lock(handoverMutex);
        handoverDone.wait(lock, [this] { return handedOver.load() == 0; });
    }

    /// A save of this device's player with this level sum has committed: the rank list changes
    /// when the player reaches the list or was on it. A build in progress may or may not have seen
    /// the save, so any save then counts as a change.
    void NoteLevelSum(const std::string& deviceKey, std::int64_t levelSum) {
        const std::string key = Str(kRankKey);
        // Asked before the marks, because while a build runs they may describe either the old list
        // or the new one.
        bool changed = replies->Building(key);
        if (!changed) {
            std::lock_guard lock(rankMarksMutex);
            // With a full list ending at 120, a sum of 119 from a player not on it leaves the
            // cache alone, while 120 drops it, as a tie may change the list. A player already on
            // it counts whatever the sum is.
            changed = levelSum >= rankFloor || rankDevices.count(deviceKey) != 0;
        }
        if (changed) replies->Invalidate(key);
    }

    void SavePoint(IncomingRequest& req, ReplyFn& reply) {
        // A save can take three ways to the store: checked and written by the store's own writer,
        // read on a worker and then queued for the writer, or read and written by a worker that
        // waits. All three apply the same tests in the same order, so a change to the tests in
        // CheckSave belongs in the worker's job below too.
        std::optional<FormFields> form;
        std::string device;
        ProgressSave save;
        std::int64_t level = 0;
        std::optional<Refusal> refusal = ParseForm(req, form);
        if (!refusal) refusal = DeviceField(*form, proto::kFieldDeviceUid, device);
        // The whole 64-bit range is let through here; a negative value is refused later by
        // Implausible, after the secret has been checked.
        if (!refusal) refusal = NumberField(*form, proto::kFieldGamePoint, INT64_MIN, INT64_MAX, save.point);
        if (!refusal) refusal = NumberField(*form, proto::kFieldGameLevel, 0, proto::kMaxPlayerLevel, level);
        for (std::size_t i = 0; i < proto::kCategoryCount && !refusal; ++i) {
            std::int64_t counter = 0;
            refusal = NumberField(*form, proto::kCounterFields[i], 0, INT32_MAX, counter);
            save.counters[i] = static_cast<std::int32_t>(counter);
        }
        // The sequence number is optional, but a client cannot send 0, which the later tests treat
        // as a report without one.
        if (!refusal && form->Has(proto::kFieldReportSeq)) {
            refusal = NumberField(*form, proto::kFieldReportSeq, 1, INT64_MAX, save.reportSeq);
        }
        // The 3 are the device, the point and the level; to these come the counters and, when
        // sent, the sequence number.
        if (!refusal) refusal = UnknownFields(*form, 3 + proto::kCategoryCount + (form->Has(proto::kFieldReportSeq) ? 1 : 0));
        if (refusal) return reply(Refuse(req.path, *refusal, device));
        if (auto limited = OverLimit(req, L(&Limits::saveByDevice), L(&Limits::saveByAddress), device)) {
            return reply(std::move(*limited));
        }
        save.level = static_cast<std::int32_t>(level);
        // Tested while reply can still be used; after Arm the answer has to go through once.
        if (closing.load()) return reply(Busy(req.path));
        std::int64_t deadline = 0;
        auto once = Arm(req.path, reply, deadline);
        // The stored record decides first (the secret, what the save may claim). A store whose
        // writer reads it in the transaction that writes the save takes the save straight from
        // here: one trip to the store, and no worker waits on it.
        {
            const std::string key = DeviceKey(device);
            std::int64_t levelSum = 0;
            for (const auto counter : save.counters) levelSum += counter;
            // Links the two callbacks below: the check leaves the reply for a save it turned down,
            // and the completion sends that reply in place of the store's outcome.
            auto answer = std::make_shared<std::optional<OutgoingReply>>();
            // Counted before the call, since the completion may run before it returns, and Stop
            // must not see 0 while a write is on its way.
            handedOver.fetch_add(1);
            const auto taken = store->SaveProgressCheckedAsync(
                key, save, Now(), static_cast<std::size_t>(std::max(1, settings.queue)),
                [this, path = req.path, device, save, secret = SecretField(*form), once, deadline,
                 answer](const std::optional<PlayerRecord>& stored) {
                    return CheckSave(path, device, secret, save, stored, *once, deadline, *answer);
                },
                [this, path = req.path, device, key, levelSum, once, answer](Result<WriteOutcome> outcome) {
                    OutgoingReply out;
                    try {
                        if (*answer) {
                            out = std::move(**answer);
                        } else {
                            // Only a save that was written may drop the cached list. It does so
                            // before the reply goes out, so a request for the list made after this
                            // answer meets the invalidated entry.
                            if (outcome && *outcome == WriteOutcome::Updated) NoteLevelSum(key, levelSum);
                            out = WriteReply(path, outcome, device);
                        }
                    } catch (const std::exception& e) {
                        out = Exception(path, e.what());
                    }
                    (*once)(std::move(out));
                    // Comes last, as Stop may tear the server down once the count is 0.
                    EndHandover();
                });
            // Queued means that the completion callback answers. For the other results the count
            // is taken back here; Full is answered as busy, and anything else means that the store
            // did not take the save this way, so the code below takes over.
            if (taken == PlayerStore::Handover::Queued) return;
            EndHandover();
            if (taken == PlayerStore::Handover::Full) return (*once)(Busy(req.path));
        }
        // Otherwise the record is read on a store worker, and the save written after.
        Post(*writeWork, req.path, once, deadline,
                [this, path = req.path, device, save, secret = SecretField(*form)](
                    const std::shared_ptr<Once>& once) -> std::optional<OutgoingReply> {
            OutgoingReply refused;
            auto stored = Authorized(path, device, secret, refused);
            if (!stored) return refused;
            // A report the server has applied already (its answer was lost, the game sent it
            // again): acknowledged, not applied twice.
            if (save.reportSeq > 0 && save.reportSeq <= stored->reportSeq) return JsonReply(200, okBody);
            if (auto wrong = Implausible(*stored, save)) return Refuse(path, *wrong, device);
            const std::string key = DeviceKey(device);
            std::int64_t levelSum = 0;
            for (const auto counter : save.counters) levelSum += counter;
            // Handed straight to the store's writer when it takes writes without a waiting
            // thread: this worker is free again at once.
            if (closing.load()) return Busy(path);
            // Answered at the deadline while the record was read: never written afterwards.
            if (once->answered.load()) return std::nullopt;
            handedOver.fetch_add(1);
            const auto taken = store->SaveProgressAsync(
                key, save, Now(), static_cast<std::size_t>(std::max(1, settings.queue)),
                [this, path, device, key, levelSum, once](Result<WriteOutcome> outcome) {
                    OutgoingReply out;
                    try {
                        if (outcome && *outcome == WriteOutcome::Updated) NoteLevelSum(key, levelSum);
                        out = WriteReply(path, outcome, device);
                    } catch (const std::exception& e) {
                        out = Exception(path, e.what());
                    }
                    (*once)(std::move(out));
                    EndHandover();
                });
            // An empty return tells Post that the callback answers through once.
            if (taken == PlayerStore::Handover::Queued) return std::nullopt;
            EndHandover();
            if (taken == PlayerStore::Handover::Full) return Busy(path);
            // Reached when the store did not take the write without a waiting thread, so this
            // worker waits for the save itself.
            auto outcome = store->SaveProgress(key, save, Now());
            if (outcome && *outcome == WriteOutcome::Updated) {
                std::int64_t sum = 0;
                for (const auto counter : save.counters) sum += counter;
                NoteLevelSum(key, sum);
            }
            return WriteReply(path, outcome, device);
        });
    }

    void SaveName(IncomingRequest& req, ReplyFn& reply) {
        std::optional<FormFields> form;
        std::string device;
        std::string name;
        std::optional<Refusal> refusal = ParseForm(req, form);
        if (!refusal) refusal = DeviceField(*form, proto::kFieldDeviceUid, device);
        if (!refusal) refusal = NameField(*form, name);
        if (refusal) return reply(Refuse(req.path, *refusal, device));
        if (auto limited = OverLimit(req, L(&Limits::nameByDevice), L(&Limits::nameByAddress), device)) {
            return reply(std::move(*limited));
        }
        ToStore(*writeWork, req.path, reply, [this, path = req.path, device, name, secret = SecretField(*form)] {
            OutgoingReply refused;
            if (!Authorized(path, device, secret, refused)) return refused;
            auto outcome = store->SaveName(DeviceKey(device), name);
            // Every successful rename drops the list, whether or not the player is on it.
            if (outcome && *outcome == WriteOutcome::Updated) replies->Invalidate(Str(kRankKey));
            return WriteReply(path, outcome, device);
        });
    }

    void SaveMoreGame(IncomingRequest& req, ReplyFn& reply) {
        std::optional<FormFields> form;
        std::string device;
        std::optional<Refusal> refusal = ParseForm(req, form);
        if (!refusal) refusal = DeviceField(*form, proto::kFieldDeviceUid, device);
        if (refusal) return reply(Refuse(req.path, *refusal, device));
        ToStore(*writeWork, req.path, reply, [this, path = req.path, device, secret = SecretField(*form)] {
            OutgoingReply refused;
            if (!Authorized(path, device, secret, refused)) return refused;
            return WriteReply(path, store->RecordMoreGame(DeviceKey(device), Now()), device);
        });
    }

    // ---- moving progress to another device ----

    /// A typed code as stored: upper case, without dashes and spaces; empty when it cannot be one.
    static std::string NormalisedCode(std::string_view typed) {
        // Upper-casing comes before the alphabet test, so lower-case input is accepted. A
        // character outside the alphabet, a code that grows too long or one that ends too short
        // gives an empty string, which the caller turns into a 400.
        std::string code;
        for (const char ch : typed) {
            if (ch == '-' || ch == ' ') continue;
            const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            if (proto::kTransferCodeAlphabet.find(c) == std::string_view::npos) return {};
            code.push_back(c);
            if (code.size() > proto::kTransferCodeLength) return {};
        }
        return code.size() == proto::kTransferCodeLength ? code : std::string();
    }

    /// The unlocked categories as sent: save ids of lower-case letters, digits and '_', joined
    /// by ",", at most one per category.
    static bool IsUnlockedList(std::string_view list) {
        // length counts the characters of the current id and is 0 right after a comma. "a,b"
        // passes with a count of 2; ",a", "a,,b" and "a," fail, as each has an id of no
        // characters. An empty list passes.
        std::size_t count = 0;
        std::size_t length = 0;
        for (const char c : list) {
            if (c == ',') {
                if (length == 0) return false;
                length = 0;
                continue;
            }
            // The length grows within the condition, so the 41st character of an id is the one
            // refused.
            if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_') || ++length > 40) return false;
            if (length == 1) ++count;
        }
        return (list.empty() || length > 0) && count <= proto::kCategoryCount;
    }

    void MakeTransferCode(IncomingRequest& req, ReplyFn& reply) {
        // Issues a code with which another device can take over this player's progress; the keys
        // and unlocked categories sent along go to the store with the code's hash.
        std::optional<FormFields> form;
        std::string device;
        TransferExtras extras;
        std::optional<Refusal> refusal = ParseForm(req, form);
        if (!refusal) refusal = DeviceField(*form, proto::kFieldDeviceUid, device);
        if (!refusal && form->Has(proto::kFieldKeys)) refusal = NumberField(*form, proto::kFieldKeys, 0, INT32_MAX, extras.keys);
        // Both extras are optional: absent keys keep the value TransferExtras starts with, and an
        // absent list reads as empty, which is allowed.
        if (!refusal) {
            extras.unlocked = std::string(form->Get(proto::kFieldUnlocked).value_or(std::string_view()));
            if (!IsUnlockedList(extras.unlocked)) refusal = Refusal{400, Str(proto::kFieldUnlocked) + " must list save ids"};
        }
        if (refusal) return reply(Refuse(req.path, *refusal, device));
        // No device limiter applies here, only the one by address; device is passed on for the log
        // line.
        if (auto limited = OverLimit(req, nullptr, L(&Limits::transferByAddress), device)) return reply(std::move(*limited));
        ToStore(*writeWork, req.path, reply, [this, path = req.path, device, extras, secret = SecretField(*form)] {
            OutgoingReply refused;
            if (!Authorized(path, device, secret, refused)) return refused;
            // The code is drawn on the worker and leaves it in the reply alone; the store gets its
            // hash and the expiry time.
            const std::string code = RandomText(proto::kTransferCodeLength, proto::kTransferCodeAlphabet);
            if (code.empty()) return Fail(path, "no randomness for a transfer code", device);
            // Milliseconds on the scale of Now(); 24 hours would add 86,400,000. The hours are
            // widened to 64 bits first, so the product is not worked out in int.
            const std::int64_t expires = Now() + std::int64_t{proto::kTransferCodeValidHours} * 3600 * 1000;
            auto set = store->SetTransferCode(DeviceKey(device), SecretHash(code), expires, extras);
            if (!set) return Fail(path, set.error(), device);
            if (*set != WriteOutcome::Updated) return Refuse(path, Forbidden(), device);
            json record = json::object();
            record[Str(proto::kKeyResult)] = proto::kResultOk;
            // Cut into groups of four, so a 12-character code has two dashes; NormalisedCode takes
            // them out again when the code is typed in.
            record[Str(proto::kKeyTransferCode)] = code.substr(0, 4) + "-" + code.substr(4, 4) + "-" + code.substr(8);
            record[Str(proto::kKeyValidHours)] = proto::kTransferCodeValidHours;
            return JsonReply(200, json::array({record}).dump());
        });
    }

    void UseTransferCode(IncomingRequest& req, ReplyFn& reply) {
        std::optional<FormFields> form;
        std::string device;
        std::string_view typed;
        std::optional<Refusal> refusal = ParseForm(req, form);
        if (!refusal) refusal = DeviceField(*form, proto::kFieldDeviceUid, device);
        if (!refusal) refusal = Field(*form, proto::kFieldTransferCode, typed);
        const std::string code = refusal ? std::string() : NormalisedCode(typed);
        if (!refusal && code.empty()) {
            refusal = Refusal{400, Str(proto::kFieldTransferCode) + " must be 12 letters and digits of the code alphabet"};
        }
        if (refusal) return reply(Refuse(req.path, *refusal, device));
        // The job captures this hash and not the code, in the same form in which MakeTransferCode
        // gave it to the store. In the limit check below the code stands in the device's place, so
        // tries are counted per code.
        const std::string hash = SecretHash(code);
        // Guesses are limited per address and per code alike.
        if (auto limited = OverLimit(req, L(&Limits::transferByCode), L(&Limits::transferByAddress), code)) {
            return reply(std::move(*limited));
        }
        ToStore(*writeWork, req.path, reply, [this, path = req.path, device, hash] {
            // Made before the code is used, so that a lack of randomness does not cost the player
            // the code.
            const std::string fresh = NewDeviceSecret();
            if (fresh.empty()) return Fail(path, "no randomness for a device secret", device);
            auto taken = store->TakeOver(hash, DeviceKey(device), SecretHash(fresh), Now());
            if (!taken) return Fail(path, taken.error(), device);
            // An empty result gets one text for a wrong, a used and an expired code, so the reply
            // does not tell which it was.
            if (!taken->has_value()) return Refuse(path, {403, "no such transfer code, or used or expired"}, device);
            Log(ServerLogLevel::Info, "Progress moved to device " + DeviceTag(device));
            json record = json::object();
            record[Str(proto::kKeyResult)] = proto::kResultOk;
            record[Str(proto::kKeySecret)] = fresh;
            record[Str(proto::kKeyKeys)] = (*taken)->keys;
            record[Str(proto::kKeyUnlocked)] = (*taken)->unlocked;
            return JsonReply(200, json::array({record}).dump());
        });
    }

    /// The rank list's bytes, from one query.
    Result<ReplyCache::Bytes> BuildRankList() {
        auto rows = store->TopRanks(proto::kMaxRankRows);
        if (!rows) return Result<ReplyCache::Bytes>::Fail(rows.error());
        std::string body = "[";
        body.reserve(rows->size() * 64 + 2);
        for (const RankRow& row : *rows) {
            if (body.size() > 1) body += ',';
            body += "{\"";
            body += proto::kKeyRankName;
            body += "\":";
            AppendJsonString(body, ShownName(row.name));
            body += ",\"";
            body += proto::kKeyLevelSum;
            body += "\":";
            AppendJsonNumber(body, row.levelSum);
            body += ",\"";
            body += proto::kKeyDate;
            body += "\":";
            AppendJsonString(body, FormatDate(row.rankDateMs));
            body += '}';
        }
        body += ']';
        const bool full = static_cast<int>(rows->size()) >= proto::kMaxRankRows;
        {
            // Floor and devices change under one lock, so NoteLevelSum never compares against half
            // of a new list.
            std::lock_guard lock(rankMarksMutex);
            // The last row is taken as the lowest, so this relies on TopRanks returning rows from
            // the highest sum down.
            rankFloor = full ? rows->back().levelSum : INT64_MIN;
            rankDevices.clear();
            for (const RankRow& row : *rows) rankDevices.insert(row.deviceKey);
        }
        // Shared and constant, so one copy of the text can serve every reply that sends it.
        return ReplyCache::Bytes(std::make_shared<const std::string>(std::move(body)));
    }

    /// The same for every player: served from memory, built on a store worker when stale.
    void Rank(IncomingRequest& req, ReplyFn& reply) {
        // Handed to the cache as the way to make the list. The build runs on a read worker and
        // reports through done; the returned bool says whether the queue had room for it.
        const auto build = [this, path = req.path](std::function<void(Result<ReplyCache::Bytes>)> done) {
            std::function<void()> job = [this, path, done = std::move(done)] {
                Result<ReplyCache::Bytes> bytes = Result<ReplyCache::Bytes>::Fail("unknown exception");
                try {
                    bytes = BuildRankList();
                } catch (const std::exception& e) {
                    // An exception becomes an error result, so that done is still called and the
                    // waiting requests get an answer.
                    bytes = Result<ReplyCache::Bytes>::Fail(std::string("exception: ") + e.what());
                }
                done(std::move(bytes));
            };
            return readWork->TryPost(job);
        };
        replies->Get(Str(kRankKey), build, [this, path = req.path, reply](const Result<ReplyCache::Bytes>& bytes) {
            if (!bytes) {
                // A full queue counts as busy, any other error as a store failure. Both are 503,
                // but they are logged and counted under different causes.
                if (bytes.kind() == ErrorKind::Busy) return reply(Busy(path));
                return reply(Fail(path, bytes.error(), {}));
            }
            OutgoingReply out;
            out.contentType = kJsonType;
            out.sharedBody = *bytes;
            reply(std::move(out));
        }, kBusy);
    }

    /// The player's own place: a count over the level sums, not a walk over the players.
    void MyRank(IncomingRequest& req, ReplyFn& reply) {
        std::optional<FormFields> form;
        std::string device;
        std::optional<Refusal> refusal = ParseForm(req, form);
        if (!refusal) refusal = DeviceField(*form, proto::kFieldDeviceUid, device);
        if (refusal) return reply(Refuse(req.path, *refusal, device));
        ToStore(*readWork, req.path, reply, [this, path = req.path, device] {
            auto standing = store->Standing(DeviceKey(device));
            if (!standing) return Fail(path, standing.error(), device);
            if (!standing->has_value()) return Refuse(path, {400, "unknown device"}, device);
            if ((*standing)->banned) return Refuse(path, {403, "device banned"}, device);
            std::string body = "[{\"";
            body += proto::kKeyMyRank;
            body += "\":";
            AppendJsonNumber(body, (*standing)->position);
            body += ",\"";
            body += proto::kKeyPlayers;
            body += "\":";
            AppendJsonNumber(body, (*standing)->players);
            body += "}]";
            return JsonReply(200, std::move(body));
        });
    }

    // ---- the daily puzzle's leaderboard ----

    std::optional<Refusal> DailyDayField(const FormFields& form, bool near, std::int32_t& day) const {
        std::string_view value;
        if (auto r = Field(form, proto::kFieldDailyDate, value)) return r;
        const auto parsed = DailyBoard::ParseDay(value);
        if (!parsed) return Refusal{400, Str(proto::kFieldDailyDate) + " must be a day written YYYY-MM-DD"};
        const std::int32_t today = DailyBoard::DayOf(Now());
        // Days are compared as numbers: with a slack of 1 and today as day 20,000, a report is
        // taken for 19,999 to 20,001. Without near, as for reading a list, any day that parses
        // passes.
        if (near && std::abs(*parsed - today) > std::max(0, settings.dailyDateSlackDays))
            return Refusal{400, Str(proto::kFieldDailyDate) + " is not a day whose puzzle is being played now"};
        day = *parsed;
        return std::nullopt;
    }

    void DailyReport(IncomingRequest& req, ReplyFn& reply) {
        std::optional<FormFields> form;
        std::string device;
        std::int32_t day = 0;
        std::int64_t difficulty = 0, seconds = 0, words = 0;
        std::optional<Refusal> refusal = ParseForm(req, form);
        if (!refusal) refusal = DeviceField(*form, proto::kFieldDeviceUid, device);
        if (!refusal) refusal = DailyDayField(*form, true, day);
        if (!refusal) refusal = NumberField(*form, proto::kFieldDailyDifficulty, 0, proto::kMaxDailyDifficulty, difficulty);
        if (!refusal) refusal = NumberField(*form, proto::kFieldDailySeconds, 1, proto::kMaxDailySeconds, seconds);
        if (!refusal) refusal = NumberField(*form, proto::kFieldDailyWords, 1, proto::kMaxDailyWords, words);
        // Reached with every field in range; a time below what the settings demand for that many
        // words is refused.
        if (!refusal && seconds < DailyBoard::MinSeconds(static_cast<int>(words), settings.dailyMinMsPerWord))
            refusal = Refusal{400, "no board of " + std::to_string(words) + " words is found in " +
                                       std::to_string(seconds) + " seconds"};
        if (refusal) return reply(Refuse(req.path, *refusal, device));
        // A result is a write, limited and checked like a save.
        if (auto limited = OverLimit(req, L(&Limits::saveByDevice), L(&Limits::saveByAddress), device)) {
            return reply(std::move(*limited));
        }
        // Built here, so that the time is that of the request and not of the moment a worker gets
        // to it.
        DailyResult result{DeviceKey(device), day, static_cast<std::int32_t>(difficulty),
                           static_cast<std::int32_t>(seconds), Now()};
        ToStore(*writeWork, req.path, reply, [this, path = req.path, device, result, secret = SecretField(*form)] {
            OutgoingReply refused;
            if (!Authorized(path, device, secret, refused)) return refused;
            auto outcome = store->ReportDaily(result);
            if (!outcome) return Fail(path, outcome.error(), device);
            if (*outcome == DailyOutcome::UnknownDevice) return Refuse(path, {400, "unknown device"}, device);
            // Kept is the one outcome that leaves the day's cached list in place; for the others
            // it is dropped before the place is read and the reply goes out.
            if (*outcome != DailyOutcome::Kept) replies->Invalidate(DailyKey(result.day, result.difficulty));
            std::int64_t players = 0;
            auto place = store->DailyPlace(result.deviceKey, result.day, result.difficulty, &players);
            if (!place) return Fail(path, place.error(), device);
            std::string body = "[{\"";
            body += proto::kKeyResult;
            body += "\":\"";
            body += proto::kResultOk;
            body += "\"";
            AppendPlace(body, *place, players);
            body += "}]";
            return JsonReply(200, std::move(body));
        });
    }

    static void AppendPlace(std::string& body, const std::optional<DailyRow>& place, std::int64_t players) {
        // Each member starts with a comma, so body must already hold at least one member of the
        // object. Without a place only the number of players is added.
        body += ",\"";
        body += proto::kKeyDailyPlayers;
        body += "\":";
        AppendJsonNumber(body, players);
        if (!place) return;
        body += ",\"";
        body += proto::kKeyDailyPlace;
        body += "\":";
        AppendJsonNumber(body, place->place);
        body += ",\"";
        body += proto::kKeyDailyBest;
        body += "\":";
        AppendJsonNumber(body, place->seconds);
    }

    static std::string DailyKey(std::int32_t day, std::int32_t difficulty) {
        // The day's number and the difficulty make the key, for example daily/20000/2; the prefix
        // keeps it apart from the rank list's key in the same cache.
        return "daily/" + std::to_string(day) + "/" + std::to_string(difficulty);
    }

    /// A day's list at a difficulty: [{"name":..,"seconds":..},..], fastest first.
    Result<ReplyCache::Bytes> BuildDailyList(std::int32_t day, std::int32_t difficulty) {
        auto rows = store->DailyTop(day, difficulty, proto::kMaxDailyRows);
        if (!rows) return Result<ReplyCache::Bytes>::Fail(rows.error());
        std::string list = "[";
        for (const DailyRow& row : *rows) {
            if (list.size() > 1) list += ',';
            list += "{\"";
            list += proto::kKeyRankName;
            list += "\":";
            AppendJsonString(list, ShownName(row.name));
            list += ",\"";
            list += proto::kKeyDailySeconds;
            list += "\":";
            AppendJsonNumber(list, row.seconds);
            list += '}';
        }
        list += ']';
        return ReplyCache::Bytes(std::make_shared<const std::string>(std::move(list)));
    }

    void DailyTop(IncomingRequest& req, ReplyFn& reply) {
        // Answers in two steps: the list through the cache, then the asking device's place from a
        // read worker. The device is optional, but one that is sent must pass the usual check.
        std::optional<FormFields> form;
        std::string device;
        std::int32_t day = 0;
        std::int64_t difficulty = 0;
        std::optional<Refusal> refusal = ParseForm(req, form);
        if (!refusal) refusal = DailyDayField(*form, false, day);
        if (!refusal) refusal = NumberField(*form, proto::kFieldDailyDifficulty, 0, proto::kMaxDailyDifficulty, difficulty);
        if (!refusal && form->Get(proto::kFieldDeviceUid)) refusal = DeviceField(*form, proto::kFieldDeviceUid, device);
        if (refusal) return reply(Refuse(req.path, *refusal, device));
        const auto level = static_cast<std::int32_t>(difficulty);
        // The list is the same for everyone and comes from the shared reply cache; only the asking
        // device's place is its own.
        const auto build = [this, day, level](std::function<void(Result<ReplyCache::Bytes>)> done) {
            std::function<void()> job = [this, day, level, done = std::move(done)] {
                Result<ReplyCache::Bytes> bytes = Result<ReplyCache::Bytes>::Fail("unknown exception");
                try {
                    bytes = BuildDailyList(day, level);
                } catch (const std::exception& e) {
                    bytes = Result<ReplyCache::Bytes>::Fail(std::string("exception: ") + e.what());
                }
                done(std::move(bytes));
            };
            return readWork->TryPost(job);
        };
        replies->Get(DailyKey(day, level), build,
                     [this, path = req.path, reply, device, day, level](const Result<ReplyCache::Bytes>& top) mutable {
                         if (!top) {
                             if (top.kind() == ErrorKind::Busy) return reply(Busy(path));
                             return reply(Fail(path, top.error(), device));
                         }
                         // Keeps the bytes alive for the job below, even if the cache lets go of
                         // them meanwhile.
                         ReplyCache::Bytes list = *top;
                         // reply has not been used yet on this path; ToStore takes it over and
                         // starts a deadline that covers this second step alone.
                         ToStore(*readWork, path, reply, [this, path, device, day, level, list] {
                             std::int64_t players = 0;
                             auto place = store->DailyPlace(device.empty() ? std::string() : DeviceKey(device), day,
                                                            level, &players);
                             if (!place) return Fail(path, place.error(), device);
                             std::string body = "{\"";
                             body += proto::kKeyDailyTop;
                             body += "\":";
                             // The cached text is inserted as it is, being a complete JSON array
                             // already.
                             body += *list;
                             AppendPlace(body, *place, players);
                             body += '}';
                             return JsonReply(200, std::move(body));
                         });
                     },
                     kBusy);
    }

    void SystemInfo(IncomingRequest&, ReplyFn& reply) { reply(JsonReply(200, systemInfoBody)); }

    // One instance per picture, because a route holds a plain member pointer and has nowhere to
    // keep an index.
    template <std::size_t I>
    void Picture(IncomingRequest&, ReplyFn& reply) {
        // Served whole, whatever Range asks for: a reply is never larger than the picture.
        if (!images[I]) return reply(JsonReply(404, ErrorBody("no such picture")));
        OutgoingReply out;
        out.contentType = "image/jpeg";
        out.sharedBody = images[I];
        reply(std::move(out));
    }

    void BuildRoutes() {
        // The flag says whether a path takes POST; the others take GET and HEAD. Handle searches
        // the list from the top by exact path.
        routes = {
            {proto::kMakeDeviceIdPath, true, &Impl::MakeDeviceId},
            {proto::kGetPointPath, true, &Impl::GetPoint},
            {proto::kSavePointPath, true, &Impl::SavePoint},
            {proto::kSaveNamePath, true, &Impl::SaveName},
            {proto::kSaveMoreGameTypePath, true, &Impl::SaveMoreGame},
            {proto::kMakeTransferCodePath, true, &Impl::MakeTransferCode},
            {proto::kUseTransferCodePath, true, &Impl::UseTransferCode},
            {proto::kGetSystemInfoPath, false, &Impl::SystemInfo},
            {proto::kRankPath, false, &Impl::Rank},
            {proto::kMyRankPath, true, &Impl::MyRank},
            {proto::kDailyReportPath, true, &Impl::DailyReport},
            {proto::kDailyTopPath, true, &Impl::DailyTop},
            {proto::kNoticeImagePaths[0], false, &Impl::Picture<0>},
            {proto::kNoticeImagePaths[1], false, &Impl::Picture<1>},
            {proto::kNoticeImagePaths[2], false, &Impl::Picture<2>},
            {proto::kNoticeImagePaths[3], false, &Impl::Picture<3>},
        };
        // Fails the build when the number of picture paths changes, since the four routes above
        // are written out by hand.
        static_assert(proto::kNoticeImagePaths.size() == 4);
    }

    // ---- the operators' address ----

    ServerMetrics::Gauges Gauges() const {
        ServerMetrics::Gauges g;
        g.readQueue = readWork->Queued();
        g.writeQueue = writeWork->Queued();
        g.openConnections = http.OpenConnections();
        const ReplyCache::Counts cache = replies->Stats();
        g.rankCacheHits = cache.hits;
        g.rankCacheMisses = cache.misses;
        g.rankCacheBuilds = cache.builds;
        g.store = store->Metrics();
        return g;
    }

    static OutgoingReply Plain(int status, std::string body) {
        OutgoingReply out;
        out.status = status;
        out.contentType = "text/plain; charset=utf-8";
        out.body = std::move(body);
        return out;
    }

    void HandleAdmin(IncomingRequest&& req, ReplyFn reply) {
        // Answers operators in plain text, outside the route table, the rate limits and Measured,
        // so these requests do not show up in the players' metrics.
        if (req.method != "GET" && req.method != "HEAD") return reply(Plain(405, "use GET\n"));
        if (req.path == "/metrics") {
            OutgoingReply out = Plain(200, metrics->Render(Gauges()));
            out.contentType = "text/plain; version=0.0.4; charset=utf-8";
            return reply(std::move(out));
        }
        if (req.path == "/healthz") return reply(Plain(200, "ok\n"));
        if (req.path == "/readyz") {
            // Ready when the store answers a read, through the same queue as the players' reads.
            std::function<void()> probe = [this, reply] {
                // Any answer will do, found or not; only a failed query means not ready.
                const auto found = store->Find(DeviceKey("readiness-probe"));
                reply(found.ok() ? Plain(200, "ready\n") : Plain(503, "store not answering: " + found.error() + "\n"));
            };
            // reply was copied into the probe, so it can still be used when the probe finds no
            // room.
            if (!readWork->TryPost(probe)) reply(Plain(503, "store queue full\n"));
            return;
        }
        reply(Plain(404, "not found\n"));
    }

    OutgoingReply SiteFile(const IncomingRequest& req) const {
        // Requires site to be set, which Handle tests first. The accepted encodings and
        // If-None-Match go along, so the status may be something other than 200.
        StaticSite::Reply file = site->Get(req.target, StaticSite::AcceptsGzip(req.acceptEncoding), req.ifNoneMatch);
        OutgoingReply out;
        out.status = file.status;
        out.contentType = std::move(file.contentType);
        out.sharedBody = std::move(file.body);
        out.headers = std::move(file.headers);
        return out;
    }

    /// The reply of a request, counted and (in JSON logs) written as a line with its id.
    ReplyFn Measured(const IncomingRequest& req, std::size_t route, ReplyFn reply) {
        // Taken before any handler runs, so the time covers queueing and store work as well as the
        // checks on this thread.
        const auto start = std::chrono::steady_clock::now();
        std::string id = requestPrefix + std::to_string(nextRequest.fetch_add(1, std::memory_order_relaxed));
        std::string client = jsonLog ? ClientOf(req) : std::string();
        const bool post = req.method == "POST";
        return [this, start, route, post, id = std::move(id), client = std::move(client),
                reply = std::move(reply)](OutgoingReply out) mutable {
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            metrics->Request(route, out.status, seconds);
            if (jsonLog) {
                json line = json::object();
                line["time"] = LogTime();
                line["level"] = "info";
                line["request_id"] = id;
                line["method"] = post ? "POST" : "GET";
                line["route"] = route < routes.size() ? std::string(routes[route].path) : std::string("other");
                line["status"] = out.status;
                // Rounded to whole microseconds and shown in milliseconds: 0.0123456 s becomes
                // 12346 and then 12.346.
                line["latency_ms"] = std::round(seconds * 1e6) / 1e3;
                line["client"] = client;
                Write(ServerLogLevel::Info, line.dump(-1, ' ', false, json::error_handler_t::replace));
            }
            out.headers.emplace_back("X-Request-Id", std::move(id));
            reply(std::move(out));
        };
    }

    /// Runs on an I/O thread for every request.
    void Handle(IncomingRequest&& req, ReplyFn reply) {
        const auto found = std::find_if(routes.begin(), routes.end(), [&](const Route& r) { return r.path == req.path; });
        // Done before the try block, so that 404, 405 and 500 answers are measured too.
        reply = Measured(req, static_cast<std::size_t>(found - routes.begin()), std::move(reply));
        try {
            const auto route = found;
            if (route == routes.end()) {
                // The site takes only what no route matched, so a route wins over a file at the
                // same path.
                if (site && (req.method == "GET" || req.method == "HEAD")) return reply(SiteFile(req));
                return reply(JsonReply(404, ErrorBody("request refused (404)")));
            }
            const bool get = req.method == "GET" || req.method == "HEAD";
            const bool post = req.method == "POST";
            // HEAD is allowed wherever GET is. A 405 names the method to use in its Allow header,
            // as HTTP asks for.
            if (route->post ? !post : !get) {
                OutgoingReply wrong = JsonReply(405, ErrorBody(route->post ? "use POST" : "use GET"));
                wrong.headers.emplace_back("Allow", route->post ? "POST" : "GET");
                return reply(std::move(wrong));
            }
            (this->*(route->handler))(req, reply);
        } catch (const std::exception& e) {
            // Covers failures while a request is checked on this thread; Post catches those of the
            // store work.
            reply(Exception(req.path, e.what()));
        } catch (...) {
            reply(Exception(req.path, "unknown exception"));
        }
    }
};

GameServer::GameServer() = default;

GameServer::~GameServer() { Stop(); }

bool GameServer::Start(const ServerSettings& settings, std::string* error) {
    // Opens the store that the settings ask for and hands it to the other overload. The running
    // check comes first, so that no second store is opened beside the one in use.
    if (impl_) {
        if (error) *error = "server already running";
        return false;
    }
    auto store = OpenPlayerStore(settings);
    if (!store) {
        if (error) *error = store.error();
        return false;
    }
    return Start(settings, std::move(*store), error);
}

bool GameServer::Start(const ServerSettings& settings, std::unique_ptr<PlayerStore> store, std::string* error) {
    // After this check a failure must undo what has been built: stop the workers and listeners
    // that run, then drop impl_, so that Running stays false and Start can be tried again.
    if (impl_ || !store) {
        if (error) *error = impl_ ? "server already running" : "no player store";
        return false;
    }
    impl_ = std::make_unique<Impl>();
    // The object stays at one address until Stop, so the callbacks below may keep this reference.
    Impl& impl = *impl_;
    impl.settings = settings;
    impl.store = std::move(store);
    impl.BuildSystemInfo();
    impl.LoadImages();
    // Needed before the metrics, whose labels are read from the routes.
    impl.BuildRoutes();
    if (settings.rateLimits) impl.limits = std::make_unique<Impl::Limits>(settings);
    if (auto proxies = TrustedProxies::Parse(settings.trustedProxies); proxies.ok()) {
        impl.trustedProxies = std::move(*proxies);
    } else {
        impl_.reset();
        if (error) *error = proxies.error();
        return false;
    }
    if (!settings.webDir.empty()) {
        auto site = StaticSite::Open(settings.webDir);
        if (!site.ok()) {
            impl_.reset();
            if (error) *error = site.error();
            return false;
        }
        impl.site.emplace(std::move(*site));
    }
    // Each pool gets at least one thread and one queue place, whatever the settings say.
    const auto queue = static_cast<std::size_t>(std::max(1, settings.queue));
    impl.readWork = std::make_unique<StoreWorkers>(std::max(1, settings.readers), queue);
    impl.writeWork = std::make_unique<StoreWorkers>(std::max(1, settings.threads), queue);
    impl.replies = std::make_unique<ReplyCache>(std::max(0, settings.rankCacheMs));
    {
        std::vector<std::string> labels;
        for (const auto& route : impl.routes) labels.emplace_back(route.path);
        impl.metrics = std::make_unique<ServerMetrics>(std::move(labels));
        std::random_device seed;
        char prefix[16];
        // Eight hex digits and a dash, so ids from different starts are unlikely to meet in a log.
        std::snprintf(prefix, sizeof prefix, "%08x-", static_cast<unsigned>(seed()));
        impl.requestPrefix = prefix;
    }
    if (settings.logFormat == "json") {
        impl.jsonLog = true;
    } else if (settings.logFormat != "text") {
        impl.readWork->Stop();
        impl.writeWork->Stop();
        impl_.reset();
        if (error) *error = "log format must be text or json, not " + LogSafe(settings.logFormat, 40);
        return false;
    }

    HttpSettings http;
    http.host = settings.host;
    http.port = settings.port;
    http.ioThreads = settings.ioThreads;
    http.headerTimeoutMs = settings.headerTimeoutMs;
    http.bodyTimeoutMs = settings.bodyTimeoutMs;
    http.idleTimeoutMs = settings.idleTimeoutMs;
    http.sendTimeoutMs = settings.sendTimeoutMs;
    http.maxConnections = settings.maxConnections;
    http.maxConnectionsPerAddress = settings.maxConnectionsPerAddress;
    http.maxBodyBytes = settings.maxBodyBytes;
    std::string why;
    // Opened after the parts that requests use: one may arrive before Start returns, and it needs
    // the workers, the cache and the metrics.
    const bool started = impl.http.Start(
        http, [&impl](IncomingRequest&& req, ReplyFn reply) { impl.Handle(std::move(req), std::move(reply)); },
        [&impl](int status, const std::string& reason) { return impl.LayerRefusal(status, reason); },
        [&impl](HttpEvent event) {
            // Closed connections and those over a cap are counted for the metrics and the periodic
            // summary; no line is written here for each.
            impl.metrics->Refusal(EventCause(event));
            impl.refusals.Count(EventCause(event), SteadyMs());
        },
        &why);
    if (!started) {
        impl.readWork->Stop();
        impl.writeWork->Stop();
        impl_.reset();
        if (error) *error = why;
        return false;
    }
    if (!settings.admin.empty()) {
        HttpSettings admin;
        // The operators' listener has a thread and connection limits of its own, so the players'
        // connections do not count against it.
        admin.ioThreads = 1;
        admin.maxConnections = 64;
        admin.maxConnectionsPerAddress = 64;
        // The players' listener is already open at this point, so each failure from here on has to
        // stop it before the workers and the memory go.
        if (auto parsed = ParseAdminAddress(settings.admin, admin.host, admin.port); !parsed) {
            impl.http.Stop();
            impl.readWork->Stop();
            impl.writeWork->Stop();
            impl_.reset();
            if (error) *error = parsed.error();
            return false;
        }
        if (!impl.admin.Start(
                admin, [&impl](IncomingRequest&& req, ReplyFn reply) { impl.HandleAdmin(std::move(req), std::move(reply)); },
                [](int status, const std::string&) { return Impl::Plain(status, "request refused\n"); }, {}, &why)) {
            impl.http.Stop();
            impl.readWork->Stop();
            impl.writeWork->Stop();
            impl_.reset();
            if (error) *error = "admin address " + settings.admin + ": " + why;
            return false;
        }
        impl.adminRunning = true;
    }
    impl.http.Every(kSummaryTickMs, [&impl] { impl.LogSummary(false); });
    if (settings.storeDeadlineMs > 0) {
        // Ten sweeps per deadline, kept between 10 and 100 ms: 500 gives 50, 50 gives 10 and 3,000
        // gives 100. A late answer can therefore come about one interval after its deadline.
        impl.http.Every(std::clamp(settings.storeDeadlineMs / 10, 10, 100), [&impl] { impl.SweepDeadlines(); });
    }
    impl.Log(ServerLogLevel::Info, "Listening on " + BaseUrl());
    return true;
}

// The listener's own port, not the one in the settings; 0 while stopped.
int GameServer::Port() const { return impl_ ? impl_->http.Port() : 0; }

std::string GameServer::BaseUrl() const {
    if (!impl_) return {};
    const std::string& host = impl_->settings.host;
    // A colon in the host means IPv6, and a URL needs brackets around it to tell its colons from
    // the one before the port.
    const bool v6 = host.find(':') != std::string::npos;
    return "http://" + (v6 ? "[" + host + "]" : host) + ":" + std::to_string(Port());
}

bool GameServer::Running() const { return impl_ != nullptr; }

int GameServer::AdminPort() const { return impl_ && impl_->adminRunning ? impl_->admin.Port() : 0; }

// Waiting jobs of both pools; saves handed to the store's writer are not in this number.
std::size_t GameServer::QueuedRequests() const {
    return impl_ ? impl_->readWork->Queued() + impl_->writeWork->Queued() : 0;
}

// The pointer is lent: the server owns the store and destroys it in Stop.
PlayerStore* GameServer::Store() const { return impl_ ? impl_->store.get() : nullptr; }

void GameServer::Stop() {
    // Makes a second call, or the destructor after an explicit Stop, do nothing.
    if (!impl_) return;
    Impl& impl = *impl_;
    if (impl.adminRunning) impl.admin.Stop();
    // Only the taking of new connections ends here, since the answers of the work below still have
    // to go out on the open ones.
    impl.http.StopAccepting();
    // What was taken in is finished and answered; then the connections end.
    impl.readWork->Stop();
    impl.writeWork->Stop();
    // Set only after the workers have finished. Set earlier, it would turn saves still in their
    // queue into busy replies, as SavePoint's job tests it just before handing the write over.
    impl.closing = true;
    // The callbacks of handed-over saves answer through the HTTP server, so it may stop only when
    // they are done.
    impl.WaitForHandovers();
    impl.http.Stop();
    // One handed over between the check and the flag is answered before the store goes.
    impl.WaitForHandovers();
    // No timer will write a summary after this point, so what is left is written here.
    impl.LogSummary(true);
    impl.Log(ServerLogLevel::Info, "Stopped");
    // Comes last, because the log settings, the callbacks' state and the store all live in this
    // object.
    impl_.reset();
}

}  // namespace lg::server
