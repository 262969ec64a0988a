#include "server/game_server.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <ctime>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "server/field_rules.h"
#include "server/form_fields.h"
#include "protocol/protocol.h"
#include "server/sqlite_player_store.h"

namespace lg::server {
namespace {

using json = nlohmann::ordered_json;
namespace proto = lg::protocol;

constexpr const char* kJsonType = "application/json; charset=utf-8";

/// httplib's listening socket is created with a backlog of 5; a burst of new connections beyond
/// that is dropped and retried by the client a second later. Widen it once bound.
class HttpServer : public httplib::Server {
public:
    void WidenBacklog() {
        const auto sock = svr_sock_.load();
        if (sock != INVALID_SOCKET) ::listen(sock, SOMAXCONN);
    }
};

/// httplib keeps a kept-alive connection's thread waiting for the next request until the client
/// hangs up or the keep-alive time runs out, so stopping would wait that long for idle clients.
/// Closing the reading side of this server's connections wakes those threads at once, while a
/// request being handled still writes its reply. Only sockets whose local port is ours (the
/// listening one is already closed) are touched.
void EndIdleConnections(int port) {
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return;
    while (const dirent* entry = readdir(dir)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || fd == dirfd(dir)) continue;
        struct stat info {};
        if (fstat(static_cast<int>(fd), &info) != 0 || !S_ISSOCK(info.st_mode)) continue;
        sockaddr_storage local{};
        socklen_t length = sizeof local;
        if (getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&local), &length) != 0) continue;
        int localPort = -1;
        if (local.ss_family == AF_INET) localPort = ntohs(reinterpret_cast<sockaddr_in*>(&local)->sin_port);
        if (local.ss_family == AF_INET6) localPort = ntohs(reinterpret_cast<sockaddr_in6*>(&local)->sin6_port);
        if (localPort != port) continue;
        sockaddr_storage peer{};
        length = sizeof peer;
        if (getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &length) != 0) continue;
        ::shutdown(static_cast<int>(fd), SHUT_RD);
    }
    closedir(dir);
}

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

/// httplib takes a route as a regular expression; ours are literal paths, whose dots must match
/// only a dot.
std::string Route(std::string_view path) {
    static constexpr std::string_view kSpecial = ".^$|()[]{}*+?\\";
    std::string pattern;
    for (const char c : path) {
        if (kSpecial.find(c) != std::string_view::npos) pattern.push_back('\\');
        pattern.push_back(c);
    }
    return pattern;
}

}  // namespace

struct GameServer::Impl {
    ServerSettings settings;
    std::unique_ptr<PlayerStore> store;
    std::unique_ptr<HttpServer> http;
    std::thread listenThread;
    std::atomic<bool> listenEnded{false};
    std::atomic<int> port{0};
    std::string systemInfoBody;
    std::string images[proto::kNoticeImageFiles.size()];

    void Log(ServerLogLevel level, const std::string& message) const {
        const std::string line = "[GameServer] " + message;
        if (settings.log) {
            settings.log(level, line);
        } else {
            static std::mutex stderrMutex;
            std::lock_guard lock(stderrMutex);
            std::cerr << line << '\n';
        }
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
    }

    void LoadImages() {
        if (settings.imagesDir.empty()) return;
        for (std::size_t i = 0; i < proto::kNoticeImageFiles.size(); ++i) {
            const std::string path = settings.imagesDir + "/" + Str(proto::kNoticeImageFiles[i]);
            std::ifstream in(path, std::ios::binary);
            std::ostringstream bytes;
            if (in) bytes << in.rdbuf();
            images[i] = bytes.str();
            if (images[i].empty()) Log(ServerLogLevel::Warning, "Notice picture missing or empty: " + path);
        }
    }

    void Refuse(const httplib::Request& req, httplib::Response& res, const Refusal& refusal,
                std::string_view deviceId = {}) const {
        std::string line = "Refused " + LogSafe(req.path, 80) + " (" + std::to_string(refusal.status) + ")";
        if (!deviceId.empty()) line += " for device " + DeviceTag(deviceId);
        Log(ServerLogLevel::Warning, line + ": " + refusal.message);
        res.status = refusal.status;
        res.set_content(ErrorBody(refusal.message), kJsonType);
    }

    void Fail(const httplib::Request& req, httplib::Response& res, const std::string& error,
              std::string_view deviceId) const {
        std::string line = "Failed " + LogSafe(req.path, 80);
        if (!deviceId.empty()) line += " for device " + DeviceTag(deviceId);
        Log(ServerLogLevel::Error, line + ": " + error);
        res.status = 500;
        res.set_content(ErrorBody("server error"), kJsonType);
    }

    // ---- field checks: each returns a refusal text, empty when the value is fine ----

    static std::optional<Refusal> ParseForm(const httplib::Request& req, std::optional<FormFields>& out) {
        if (req.has_header("Content-Type")) {
            std::string type = req.get_header_value("Content-Type");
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
        if (!IsValidPlayerName(value)) {
            return Refusal{400, Str(proto::kFieldUserName) +
                                    " must be 1 to 20 characters of UTF-8 without control characters"};
        }
        name = std::string(value);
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

    // ---- endpoints ----

    void MakeDeviceId(const httplib::Request& req, httplib::Response& res) {
        std::optional<FormFields> form;
        std::string device;
        std::string name;
        std::int64_t platform = 0;
        std::optional<Refusal> refusal = ParseForm(req, form);
        if (!refusal) refusal = NumberField(*form, proto::kFieldPlatformType, 0, INT32_MAX, platform);
        if (!refusal) refusal = DeviceField(*form, proto::kFieldDeviceUid, device);
        if (!refusal) refusal = NameField(*form, name);
        if (refusal) return Refuse(req, res, *refusal, device);
        auto outcome = store->Register(DeviceKey(device), name, static_cast<std::int32_t>(platform), Now(),
                                       settings.newPlayerPoint);
        if (!outcome) return Fail(req, res, outcome.error(), device);
        if (*outcome == WriteOutcome::Created) Log(ServerLogLevel::Info, "New player, device " + DeviceTag(device));
        res.set_content(OkBody(), kJsonType);
    }

    void GetPoint(const httplib::Request& req, httplib::Response& res) {
        std::optional<FormFields> form;
        std::string device;
        std::optional<Refusal> refusal = ParseForm(req, form);
        if (!refusal) refusal = DeviceField(*form, proto::kFieldDeviceUidGetPoint, device);
        if (refusal) return Refuse(req, res, *refusal, device);
        auto found = store->Find(DeviceKey(device));
        if (!found) return Fail(req, res, found.error(), device);
        if (!found->has_value()) return Refuse(req, res, {400, "unknown device"}, device);
        const PlayerRecord& p = **found;
        json record = json::object();
        record[Str(proto::kKeyName)] = p.name;
        record[Str(proto::kKeyLevel)] = p.level;
        record[Str(proto::kKeyPoint)] = p.point;
        record[Str(proto::kKeyGetBonus)] = settings.bonus;
        record[Str(proto::kKeyReview)] = settings.review;
        record[Str(proto::kKeyMoreGame)] = settings.moreGame;
        record[Str(proto::kKeyMoreUrl)] = settings.moreUrl;
        for (std::size_t i = 0; i < proto::kCategoryCount; ++i) {
            record[Str(proto::kCounterFields[i])] = p.counters[i];
        }
        res.set_content(json::array({record}).dump(-1, ' ', false, json::error_handler_t::replace), kJsonType);
    }

    void SavePoint(const httplib::Request& req, httplib::Response& res) {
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
        if (refusal) return Refuse(req, res, *refusal, device);
        save.level = static_cast<std::int32_t>(level);
        auto outcome = store->SaveProgress(DeviceKey(device), save, Now());
        if (!outcome) return Fail(req, res, outcome.error(), device);
        if (*outcome == WriteOutcome::UnknownDevice) return Refuse(req, res, {400, "unknown device"}, device);
        res.set_content(OkBody(), kJsonType);
    }

    void SaveName(const httplib::Request& req, httplib::Response& res) {
        std::optional<FormFields> form;
        std::string device;
        std::string name;
        std::optional<Refusal> refusal = ParseForm(req, form);
        if (!refusal) refusal = DeviceField(*form, proto::kFieldDeviceUid, device);
        if (!refusal) refusal = NameField(*form, name);
        if (refusal) return Refuse(req, res, *refusal, device);
        auto outcome = store->SaveName(DeviceKey(device), name);
        if (!outcome) return Fail(req, res, outcome.error(), device);
        if (*outcome == WriteOutcome::UnknownDevice) return Refuse(req, res, {400, "unknown device"}, device);
        res.set_content(OkBody(), kJsonType);
    }

    void SaveMoreGame(const httplib::Request& req, httplib::Response& res) {
        std::optional<FormFields> form;
        std::string device;
        std::optional<Refusal> refusal = ParseForm(req, form);
        if (!refusal) refusal = DeviceField(*form, proto::kFieldDeviceUid, device);
        if (refusal) return Refuse(req, res, *refusal, device);
        auto outcome = store->RecordMoreGame(DeviceKey(device), Now());
        if (!outcome) return Fail(req, res, outcome.error(), device);
        if (*outcome == WriteOutcome::UnknownDevice) return Refuse(req, res, {400, "unknown device"}, device);
        res.set_content(OkBody(), kJsonType);
    }

    void Rank(const httplib::Request& req, httplib::Response& res) {
        auto rows = store->TopRanks(proto::kMaxRankRows);
        if (!rows) return Fail(req, res, rows.error(), {});
        json list = json::array();
        for (const RankRow& row : *rows) {
            json record = json::object();
            record[Str(proto::kKeyRankName)] = row.name;
            record[Str(proto::kKeyLevelSum)] = row.levelSum;
            record[Str(proto::kKeyDate)] = FormatDate(row.rankDateMs);
            list.push_back(std::move(record));
        }
        res.set_content(list.dump(-1, ' ', false, json::error_handler_t::replace), kJsonType);
    }

    void Routes() {
        using Handler = void (Impl::*)(const httplib::Request&, httplib::Response&);
        const auto post = [&](std::string_view path, Handler handler) {
            http->Post(Route(path), [this, handler](const httplib::Request& req, httplib::Response& res) {
                (this->*handler)(req, res);
            });
            http->Get(Route(path), [](const httplib::Request&, httplib::Response& res) {
                res.status = 405;
                res.set_header("Allow", "POST");
                res.set_content(ErrorBody("use POST"), kJsonType);
            });
        };
        post(proto::kMakeDeviceIdPath, &Impl::MakeDeviceId);
        post(proto::kGetPointPath, &Impl::GetPoint);
        post(proto::kSavePointPath, &Impl::SavePoint);
        post(proto::kSaveNamePath, &Impl::SaveName);
        post(proto::kSaveMoreGameTypePath, &Impl::SaveMoreGame);

        const auto getOnly = [&](std::string_view path, httplib::Server::Handler handler) {
            http->Get(Route(path), std::move(handler));
            http->Post(Route(path), [](const httplib::Request&, httplib::Response& res) {
                res.status = 405;
                res.set_header("Allow", "GET");
                res.set_content(ErrorBody("use GET"), kJsonType);
            });
        };
        getOnly(proto::kGetSystemInfoPath, [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(systemInfoBody, kJsonType);
        });
        getOnly(proto::kRankPath, [this](const httplib::Request& req, httplib::Response& res) { Rank(req, res); });
        for (std::size_t i = 0; i < proto::kNoticeImagePaths.size(); ++i) {
            getOnly(proto::kNoticeImagePaths[i], [this, i](const httplib::Request&, httplib::Response& res) {
                if (images[i].empty()) {
                    res.status = 404;
                    res.set_content(ErrorBody("no such picture"), kJsonType);
                    return;
                }
                res.set_content(images[i], "image/jpeg");
            });
        }
        http->set_error_handler([](const httplib::Request&, httplib::Response& res) {
            // Refusals already carry their body; fill in the ones httplib makes (404, 413, 414...).
            if (res.body.empty()) {
                res.set_content(ErrorBody("request refused (" + std::to_string(res.status) + ")"), kJsonType);
            }
        });
        http->set_exception_handler([this](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
            std::string what = "unknown exception";
            try {
                std::rethrow_exception(ep);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            Log(ServerLogLevel::Error, "Exception in " + LogSafe(req.path, 80) + ": " + what);
            res.status = 500;
            res.set_content(ErrorBody("server error"), kJsonType);
        });
    }
};

GameServer::GameServer() = default;

GameServer::~GameServer() { Stop(); }

bool GameServer::Start(const ServerSettings& settings, std::string* error) {
    if (impl_) {
        if (error) *error = "server already running";
        return false;
    }
    SqliteStoreOptions options;
    options.path = settings.database;
    options.readers = settings.readers;
    options.busyTimeoutMs = settings.busyTimeoutMs;
    auto store = SqlitePlayerStore::Open(options);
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
    const auto fail = [&](const std::string& why) {
        if (error) *error = why;
        impl_.reset();
        return false;
    };
    impl_ = std::make_unique<Impl>();
    Impl& impl = *impl_;
    impl.settings = settings;
    impl.store = std::move(store);
    impl.BuildSystemInfo();
    impl.LoadImages();

    impl.http = std::make_unique<HttpServer>();
    const auto threads = static_cast<std::size_t>(std::max(2, settings.threads));
    impl.http->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    // Replies go out as header and body writes; without this each waits for a delayed ACK.
    impl.http->set_tcp_nodelay(true);
    impl.http->set_payload_max_length(settings.maxBodyBytes);
    impl.http->set_keep_alive_max_count(1000);
    impl.http->set_keep_alive_timeout(std::max(1, settings.keepAliveSeconds));
    impl.http->set_read_timeout(5);
    impl.http->set_write_timeout(5);
    impl.Routes();

    int port = settings.port;
    if (port == 0) {
        port = impl.http->bind_to_any_port(settings.host);
        if (port <= 0) return fail("cannot listen on " + settings.host);
    } else if (!impl.http->bind_to_port(settings.host, port)) {
        return fail("cannot listen on " + settings.host + ":" + std::to_string(port));
    }
    impl.http->WidenBacklog();
    impl.port = port;
    impl.listenThread = std::thread([&impl] {
        impl.http->listen_after_bind();
        impl.listenEnded = true;
    });
    // The socket already queues connections; wait until the accept loop serves them.
    while (!impl.http->is_running() && !impl.listenEnded) std::this_thread::sleep_for(std::chrono::microseconds(200));
    if (!impl.http->is_running()) {
        impl.listenThread.join();
        return fail("cannot serve on " + settings.host + ":" + std::to_string(port));
    }
    impl.Log(ServerLogLevel::Info, "Listening on " + BaseUrl());
    return true;
}

int GameServer::Port() const { return impl_ ? impl_->port.load() : 0; }

std::string GameServer::BaseUrl() const {
    if (!impl_) return {};
    const std::string& host = impl_->settings.host;
    const bool v6 = host.find(':') != std::string::npos;
    return "http://" + (v6 ? "[" + host + "]" : host) + ":" + std::to_string(Port());
}

bool GameServer::Running() const { return impl_ != nullptr; }

PlayerStore* GameServer::Store() const { return impl_ ? impl_->store.get() : nullptr; }

void GameServer::Stop() {
    if (!impl_) return;
    impl_->http->stop();
    EndIdleConnections(impl_->port);
    if (impl_->listenThread.joinable()) impl_->listenThread.join();
    impl_->Log(ServerLogLevel::Info, "Stopped");
    impl_.reset();
}

}  // namespace lg::server
