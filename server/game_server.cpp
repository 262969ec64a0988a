#include "server/daily_board.h"
#include "server/game_server.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "server/client_address.h"
#include "server/field_rules.h"
#include "server/form_fields.h"
#include "protocol/protocol.h"
#include "server/http_server.h"
#include "server/json_text.h"
#include "server/refusal_log.h"
#include "server/reply_cache.h"
#include "server/server_metrics.h"
#include "server/open_player_store.h"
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
    std::string portText = text;
    host = "127.0.0.1";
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
    ServerSettings settings;
    std::unique_ptr<PlayerStore> store;
    // Reads and writes queue apart: a read never waits behind a commit.
    std::unique_ptr<StoreWorkers> readWork;
    std::unique_ptr<StoreWorkers> writeWork;
    HttpServer http;
    HttpServer admin;  ///< Operators' address; not started when unset.
    bool adminRunning = false;
    std::unique_ptr<ServerMetrics> metrics;
    bool jsonLog = false;
    /// Request ids: this start's random prefix and a counter.
    std::string requestPrefix;
    std::atomic<std::uint64_t> nextRequest{0};
    std::string systemInfoBody;
    /// The part of every point reply that comes from the settings: ,"get_bonus":... "moreurl":"...".
    std::string pointMiddle;
    std::shared_ptr<const std::string> images[proto::kNoticeImageFiles.size()];
    RefusalLog refusals{kRefusalLinesPerPeriod, kRefusalPeriodMs};
    std::unique_ptr<ReplyCache> replies;
    /// What the cached rank list holds, for telling which saves change it: its lowest level sum
    /// when it is full (INT64_MIN while it has room) and the devices on it.
    std::mutex rankMarksMutex;
    std::int64_t rankFloor = INT64_MIN;
    std::unordered_set<std::string> rankDevices;
    const std::string okBody = OkBody();

    using Handler = void (Impl::*)(IncomingRequest&, ReplyFn&);
    struct Route {
        std::string_view path;
        bool post;
        Handler handler;
    };
    std::vector<Route> routes;
    std::optional<StaticSite> site;  // --web: every other GET is a file of this folder
    TrustedProxies trustedProxies;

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
        if (settings.clockMs) return settings.clockMs();
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }

    void BuildSystemInfo() {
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
        pointMiddle = "," + text.substr(1, text.size() - 2);  // without its braces
    }

    void LoadImages() {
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
        const std::string summary = refusals.Summary(SteadyMs(), flush);
        if (!summary.empty()) Log(ServerLogLevel::Warning, summary);
    }

    /// Logs a refusal (rate-limited) and builds its reply.
    OutgoingReply Refuse(std::string_view path, const Refusal& refusal, std::string_view deviceId = {}) {
        const std::string cause = std::to_string(refusal.status) + " " + LogSafe(refusal.message, 120);
        metrics->Refusal(cause);
        if (refusals.Note(cause, SteadyMs())) {
            std::string line = "Refused " + LogSafe(path, 80) + " (" + std::to_string(refusal.status) + ")";
            if (!deviceId.empty()) line += " for device " + DeviceTag(deviceId);
            Log(ServerLogLevel::Warning, line + ": " + refusal.message);
        }
        return JsonReply(refusal.status, ErrorBody(refusal.message));
    }

    OutgoingReply Fail(std::string_view path, const std::string& error, std::string_view deviceId) {
        metrics->Refusal("500 store failure");
        if (refusals.Note("500 store failure", SteadyMs())) {
            std::string line = "Failed " + LogSafe(path, 80);
            if (!deviceId.empty()) line += " for device " + DeviceTag(deviceId);
            Log(ServerLogLevel::Error, line + ": " + error);
        }
        return JsonReply(500, ErrorBody("server error"));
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
        metrics->Refusal(std::to_string(status) + " " + reason);
        if (refusals.Note(std::to_string(status) + " " + reason, SteadyMs())) {
            Log(ServerLogLevel::Warning, "Refused a request (" + std::to_string(status) + "): " + reason);
        }
        return JsonReply(status, ErrorBody("request refused (" + std::to_string(status) + ")"));
    }

    /// Runs work (which returns the reply) on a store worker, or answers 503 when too much waits.
    template <class Work>
    void ToStore(StoreWorkers& pool, const std::string& path, ReplyFn& reply, Work work) {
        std::function<void()> job = [this, path, reply, work = std::move(work)]() mutable {
            OutgoingReply out;
            try {
                out = work();
            } catch (const std::exception& e) {
                out = Exception(path, e.what());
            } catch (...) {
                out = Exception(path, "unknown exception");
            }
            reply(std::move(out));
        };
        if (!pool.TryPost(job)) reply(Busy(path));
    }

    // ---- field checks: each returns a refusal text, empty when the value is fine ----

    static std::optional<Refusal> ParseForm(const IncomingRequest& req, std::optional<FormFields>& out) {
        if (req.hasContentType) {
            std::string type = req.contentType;
            std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
            if (type.rfind("application/x-www-form-urlencoded", 0) != 0) {
                return Refusal{400, "expected a URL-encoded form"};
            }
        }
        auto form = FormFields::Parse(req.body);
        if (!form) return Refusal{400, form.error()};
        out.emplace(std::move(*form));
        return std::nullopt;
    }

    static std::optional<Refusal> Field(const FormFields& form, std::string_view name, std::string_view& value) {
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
        }
        name = std::move(check.name);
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
        if (!outcome) return Fail(path, outcome.error(), device);
        if (*outcome == WriteOutcome::UnknownDevice) return Refuse(path, {400, "unknown device"}, device);
        if (*outcome == WriteOutcome::Banned) return Refuse(path, {403, "device banned"}, device);
        return JsonReply(200, okBody);
    }

    // ---- endpoints: checked on the I/O thread, stored on a worker ----

    void MakeDeviceId(IncomingRequest& req, ReplyFn& reply) {
        std::optional<FormFields> form;
        std::string device;
        std::string name;
        std::int64_t platform = 0;
        std::optional<Refusal> refusal = ParseForm(req, form);
        if (!refusal) refusal = NumberField(*form, proto::kFieldPlatformType, 0, INT32_MAX, platform);
        if (!refusal) refusal = DeviceField(*form, proto::kFieldDeviceUid, device);
        if (!refusal) refusal = NameField(*form, name);
        if (refusal) return reply(Refuse(req.path, *refusal, device));
        ToStore(*writeWork, req.path, reply, [this, path = req.path, device, name, platform] {
            auto outcome = store->Register(DeviceKey(device), name, static_cast<std::int32_t>(platform), Now(),
                                           settings.newPlayerPoint);
            if (outcome && *outcome == WriteOutcome::Created) {
                Log(ServerLogLevel::Info, "New player, device " + DeviceTag(device));
                NoteLevelSum(DeviceKey(device), 0);
            } else if (outcome && *outcome == WriteOutcome::Updated) {
                replies->Invalidate(Str(kRankKey));  // the name may be on the list
            }
            return WriteReply(path, outcome, device);
        });
    }

    void GetPoint(IncomingRequest& req, ReplyFn& reply) {
        std::optional<FormFields> form;
        std::string device;
        std::optional<Refusal> refusal = ParseForm(req, form);
        if (!refusal) refusal = DeviceField(*form, proto::kFieldDeviceUidGetPoint, device);
        if (refusal) return reply(Refuse(req.path, *refusal, device));
        ToStore(*readWork, req.path, reply, [this, path = req.path, device] {
            auto found = store->Find(DeviceKey(device));
            if (!found) return Fail(path, found.error(), device);
            if (!found->has_value()) return Refuse(path, {400, "unknown device"}, device);
            const PlayerRecord& p = **found;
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
            body += "}]";
            return JsonReply(200, std::move(body));
        });
    }

    /// Writes handed to the store that have not answered yet; Stop waits for them, and from
    /// closing on no more are handed over.
    std::atomic<bool> closing{false};
    std::atomic<int> handedOver{0};
    std::mutex handoverMutex;
    std::condition_variable handoverDone;
    void EndHandover() {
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
        bool changed = replies->Building(key);
        if (!changed) {
            std::lock_guard lock(rankMarksMutex);
            changed = levelSum >= rankFloor || rankDevices.count(deviceKey) != 0;
        }
        if (changed) replies->Invalidate(key);
    }

    void SavePoint(IncomingRequest& req, ReplyFn& reply) {
        std::optional<FormFields> form;
        std::string device;
        ProgressSave save;
        std::int64_t level = 0;
        std::optional<Refusal> refusal = ParseForm(req, form);
        if (!refusal) refusal = DeviceField(*form, proto::kFieldDeviceUid, device);
        if (!refusal) refusal = NumberField(*form, proto::kFieldGamePoint, INT64_MIN, INT64_MAX, save.point);
        if (!refusal) refusal = NumberField(*form, proto::kFieldGameLevel, INT32_MIN, INT32_MAX, level);
        for (std::size_t i = 0; i < proto::kCategoryCount && !refusal; ++i) {
            std::int64_t counter = 0;
            refusal = NumberField(*form, proto::kCounterFields[i], 0, INT32_MAX, counter);
            save.counters[i] = static_cast<std::int32_t>(counter);
        }
        if (refusal) return reply(Refuse(req.path, *refusal, device));
        save.level = static_cast<std::int32_t>(level);
        std::int64_t sum = 0;
        for (const auto counter : save.counters) sum += counter;
        // Straight to the store's writer when it takes writes without a waiting thread: two
        // thread hand-overs a save instead of four.
        const std::string key = DeviceKey(device);
        if (closing.load()) return reply(Busy(req.path));
        handedOver.fetch_add(1);
        const auto taken = store->SaveProgressAsync(
            key, save, Now(), static_cast<std::size_t>(std::max(1, settings.queue)),
            [this, path = req.path, device, key, sum, reply](Result<WriteOutcome> outcome) {
                OutgoingReply out;
                try {
                    if (outcome && *outcome == WriteOutcome::Updated) NoteLevelSum(key, sum);
                    out = WriteReply(path, outcome, device);
                } catch (const std::exception& e) {
                    out = Exception(path, e.what());
                }
                reply(std::move(out));
                EndHandover();
            });
        if (taken == PlayerStore::Handover::Queued) return;
        EndHandover();
        if (taken == PlayerStore::Handover::Full) return reply(Busy(req.path));
        ToStore(*writeWork, req.path, reply, [this, path = req.path, device, save] {
            const std::string key = DeviceKey(device);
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
        ToStore(*writeWork, req.path, reply, [this, path = req.path, device, name] {
            auto outcome = store->SaveName(DeviceKey(device), name);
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
        ToStore(*writeWork, req.path, reply, [this, path = req.path, device] {
            return WriteReply(path, store->RecordMoreGame(DeviceKey(device), Now()), device);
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
            std::lock_guard lock(rankMarksMutex);
            rankFloor = full ? rows->back().levelSum : INT64_MIN;
            rankDevices.clear();
            for (const RankRow& row : *rows) rankDevices.insert(row.deviceKey);
        }
        return ReplyCache::Bytes(std::make_shared<const std::string>(std::move(body)));
    }

    /// The same for every player: served from memory, built on a store worker when stale.
    void Rank(IncomingRequest& req, ReplyFn& reply) {
        const auto build = [this, path = req.path](std::function<void(Result<ReplyCache::Bytes>)> done) {
            std::function<void()> job = [this, path, done = std::move(done)] {
                Result<ReplyCache::Bytes> bytes = Result<ReplyCache::Bytes>::Fail("unknown exception");
                try {
                    bytes = BuildRankList();
                } catch (const std::exception& e) {
                    bytes = Result<ReplyCache::Bytes>::Fail(std::string("exception: ") + e.what());
                }
                done(std::move(bytes));
            };
            return readWork->TryPost(job);
        };
        replies->Get(Str(kRankKey), build, [this, path = req.path, reply](const Result<ReplyCache::Bytes>& bytes) {
            if (!bytes) {
                if (bytes.error() == kBusy) return reply(Busy(path));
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
        if (!refusal && seconds < DailyBoard::MinSeconds(static_cast<int>(words), settings.dailyMinMsPerWord))
            refusal = Refusal{400, "no board of " + std::to_string(words) + " words is found in " +
                                       std::to_string(seconds) + " seconds"};
        if (refusal) return reply(Refuse(req.path, *refusal, device));
        DailyResult result{DeviceKey(device), day, static_cast<std::int32_t>(difficulty),
                           static_cast<std::int32_t>(seconds), Now()};
        ToStore(*writeWork, req.path, reply, [this, path = req.path, device, result] {
            auto outcome = store->ReportDaily(result);
            if (!outcome) return Fail(path, outcome.error(), device);
            if (*outcome == DailyOutcome::UnknownDevice) return Refuse(path, {400, "unknown device"}, device);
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
                             if (top.error() == kBusy) return reply(Busy(path));
                             return reply(Fail(path, top.error(), device));
                         }
                         ReplyCache::Bytes list = *top;
                         ToStore(*readWork, path, reply, [this, path, device, day, level, list] {
                             std::int64_t players = 0;
                             auto place = store->DailyPlace(device.empty() ? std::string() : DeviceKey(device), day,
                                                            level, &players);
                             if (!place) return Fail(path, place.error(), device);
                             std::string body = "{\"";
                             body += proto::kKeyDailyTop;
                             body += "\":";
                             body += *list;
                             AppendPlace(body, *place, players);
                             body += '}';
                             return JsonReply(200, std::move(body));
                         });
                     },
                     kBusy);
    }

    void SystemInfo(IncomingRequest&, ReplyFn& reply) { reply(JsonReply(200, systemInfoBody)); }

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
        routes = {
            {proto::kMakeDeviceIdPath, true, &Impl::MakeDeviceId},
            {proto::kGetPointPath, true, &Impl::GetPoint},
            {proto::kSavePointPath, true, &Impl::SavePoint},
            {proto::kSaveNamePath, true, &Impl::SaveName},
            {proto::kSaveMoreGameTypePath, true, &Impl::SaveMoreGame},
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
                const auto found = store->Find(DeviceKey("readiness-probe"));
                reply(found.ok() ? Plain(200, "ready\n") : Plain(503, "store not answering: " + found.error() + "\n"));
            };
            if (!readWork->TryPost(probe)) reply(Plain(503, "store queue full\n"));
            return;
        }
        reply(Plain(404, "not found\n"));
    }

    OutgoingReply SiteFile(const IncomingRequest& req) const {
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
        reply = Measured(req, static_cast<std::size_t>(found - routes.begin()), std::move(reply));
        try {
            const auto route = found;
            if (route == routes.end()) {
                if (site && (req.method == "GET" || req.method == "HEAD")) return reply(SiteFile(req));
                return reply(JsonReply(404, ErrorBody("request refused (404)")));
            }
            const bool get = req.method == "GET" || req.method == "HEAD";
            const bool post = req.method == "POST";
            if (route->post ? !post : !get) {
                OutgoingReply wrong = JsonReply(405, ErrorBody(route->post ? "use POST" : "use GET"));
                wrong.headers.emplace_back("Allow", route->post ? "POST" : "GET");
                return reply(std::move(wrong));
            }
            (this->*(route->handler))(req, reply);
        } catch (const std::exception& e) {
            reply(Exception(req.path, e.what()));
        } catch (...) {
            reply(Exception(req.path, "unknown exception"));
        }
    }
};

GameServer::GameServer() = default;

GameServer::~GameServer() { Stop(); }

bool GameServer::Start(const ServerSettings& settings, std::string* error) {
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
    if (impl_ || !store) {
        if (error) *error = impl_ ? "server already running" : "no player store";
        return false;
    }
    impl_ = std::make_unique<Impl>();
    Impl& impl = *impl_;
    impl.settings = settings;
    impl.store = std::move(store);
    impl.BuildSystemInfo();
    impl.LoadImages();
    impl.BuildRoutes();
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
    const bool started = impl.http.Start(
        http, [&impl](IncomingRequest&& req, ReplyFn reply) { impl.Handle(std::move(req), std::move(reply)); },
        [&impl](int status, const std::string& reason) { return impl.LayerRefusal(status, reason); },
        [&impl](HttpEvent event) {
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
        admin.ioThreads = 1;
        admin.maxConnections = 64;
        admin.maxConnectionsPerAddress = 64;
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
    impl.Log(ServerLogLevel::Info, "Listening on " + BaseUrl());
    return true;
}

int GameServer::Port() const { return impl_ ? impl_->http.Port() : 0; }

std::string GameServer::BaseUrl() const {
    if (!impl_) return {};
    const std::string& host = impl_->settings.host;
    const bool v6 = host.find(':') != std::string::npos;
    return "http://" + (v6 ? "[" + host + "]" : host) + ":" + std::to_string(Port());
}

bool GameServer::Running() const { return impl_ != nullptr; }

int GameServer::AdminPort() const { return impl_ && impl_->adminRunning ? impl_->admin.Port() : 0; }

std::size_t GameServer::QueuedRequests() const {
    return impl_ ? impl_->readWork->Queued() + impl_->writeWork->Queued() : 0;
}

PlayerStore* GameServer::Store() const { return impl_ ? impl_->store.get() : nullptr; }

void GameServer::Stop() {
    if (!impl_) return;
    Impl& impl = *impl_;
    if (impl.adminRunning) impl.admin.Stop();
    impl.http.StopAccepting();
    // What was taken in is finished and answered; then the connections end.
    impl.readWork->Stop();
    impl.writeWork->Stop();
    impl.closing = true;
    impl.WaitForHandovers();
    impl.http.Stop();
    // One handed over between the check and the flag is answered before the store goes.
    impl.WaitForHandovers();
    impl.LogSummary(true);
    impl.Log(ServerLogLevel::Info, "Stopped");
    impl_.reset();
}

}  // namespace lg::server
