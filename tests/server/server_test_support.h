#pragma once
// Shared pieces of the server tests: a scratch folder, a server on an ephemeral loopback port
// with its log captured, and form bodies built exactly as the game's client sends them.
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "server/field_rules.h"
#include "server/game_server.h"
#include "server/player_store.h"
#include "protocol/protocol.h"
#include "http_test_client.h"
#include "test_database.h"

namespace lg::server::test {

/// A fresh folder under the system temp folder, removed with everything in it at the end.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumigrid-server-XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

using Fields = std::vector<std::pair<std::string, std::string>>;

/// Percent-encodes everything but the unreserved characters, as form encoders do.
inline std::string FormEscape(const std::string& value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

/// A URL-encoded body of the fields in the given order (duplicates kept, as given).
inline std::string FormBody(const Fields& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty()) body += '&';
        body += FormEscape(name) + '=' + FormEscape(value);
    }
    return body;
}

/// The 41 fields of a progress report, in the client's order.
inline Fields SaveFields(const std::string& device, long long point, int level, const CategoryCounters& counters) {
    Fields fields = {{std::string(protocol::kFieldDeviceUid), device},
                     {std::string(protocol::kFieldGamePoint), std::to_string(point)},
                     {std::string(protocol::kFieldGameLevel), std::to_string(level)}};
    for (std::size_t i = 0; i < protocol::kCategoryCount; ++i) {
        fields.emplace_back(std::string(protocol::kCounterFields[i]), std::to_string(counters[i]));
    }
    return fields;
}

inline Fields RegisterFields(const std::string& device, const std::string& name) {
    return {{std::string(protocol::kFieldPlatformType), "0"},
            {std::string(protocol::kFieldDeviceUid), device},
            {std::string(protocol::kFieldUserName), name}};
}

/// Collects the server's log lines.
class LogLines {
public:
    std::function<void(ServerLogLevel, const std::string&)> Sink() {
        return [this](ServerLogLevel, const std::string& line) {
            std::lock_guard lock(mutex_);
            lines_.push_back(line);
        };
    }
    std::vector<std::string> Lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    bool Has(const std::string& line) const {
        for (const auto& l : Lines()) {
            if (l == line) return true;
        }
        return false;
    }
    bool Contains(const std::string& text) const {
        for (const auto& l : Lines()) {
            if (l.find(text) != std::string::npos) return true;
        }
        return false;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

/// A server on a fresh database of the store under test with a client connected to it.
class ServerHarness {
public:
    explicit ServerHarness(ServerSettings settings = {}) {
        if (settings.database.empty()) settings.database = database_.ConnectionString();
        settings.log = log_.Sink();
        settings_ = settings;
        std::string error;
        started_ = server_.Start(settings, &error);
        EXPECT_TRUE(started_) << error;
        client_ = std::make_unique<HttpClient>("127.0.0.1", server_.Port());
        client_->set_read_timeout(10, 0);
        client_->set_tcp_nodelay(true);
    }

    GameServer& server() { return server_; }
    PlayerStore& store() { return *server_.Store(); }
    HttpClient& client() { return *client_; }
    const LogLines& log() const { return log_; }
    const ScratchDir& dir() const { return dir_; }
    const ServerSettings& settings() const { return settings_; }

    HttpResult PostBody(std::string_view path, const std::string& body,
                             const std::string& type = "application/x-www-form-urlencoded") {
        return client_->Post(std::string(path), body, type.c_str());
    }
    /// Posts the fields as the game would: the secret a registration handed out for a device
    /// goes with every later request of it, unless the fields name one themselves.
    HttpResult Post(std::string_view path, const Fields& fields) {
        Fields sent = fields;
        std::string device;
        bool hasSecret = false;
        for (const auto& [name, value] : fields) {
            if (name == protocol::kFieldDeviceUid || name == protocol::kFieldDeviceUidGetPoint) device = value;
            if (name == protocol::kFieldDeviceSecret) hasSecret = true;
        }
        {
            std::lock_guard lock(secretsMutex_);
            const auto known = secrets_.find(device);
            if (!hasSecret && known != secrets_.end()) sent.emplace_back(std::string(protocol::kFieldDeviceSecret), known->second);
        }
        HttpResult res = PostBody(path, FormBody(sent));
        if (res && res->status == 200 && path == protocol::kMakeDeviceIdPath) {
            const std::string secret = SecretOf(res->body);
            if (!secret.empty()) {
                std::lock_guard lock(secretsMutex_);
                secrets_[device] = secret;
            }
        }
        return res;
    }
    /// Registers a device as one from before secrets: its writes need none. For tests that
    /// write raw bytes, whose bodies are not the subject.
    int RegisterWithoutSecret(const std::string& device, const std::string& name) {
        const auto res = Post(protocol::kMakeDeviceIdPath, RegisterFields(device, name));
        if (!res) return 0;
        const auto found = store().Find(DeviceKeyOf(device));
        if (found.ok() && found->has_value()) store().SetSecret(DeviceKeyOf(device), (*found)->secretHash, "");
        std::lock_guard lock(secretsMutex_);
        secrets_.erase(device);
        return res->status;
    }
    /// The secret the server handed out for a device, empty when none.
    std::string SecretFor(const std::string& device) const {
        std::lock_guard lock(secretsMutex_);
        const auto known = secrets_.find(device);
        return known == secrets_.end() ? std::string() : known->second;
    }
    /// The "secret" of a registration reply, empty when it has none.
    static std::string SecretOf(const std::string& body) {
        const std::string key = "\"" + std::string(protocol::kKeySecret) + "\":\"";
        const std::size_t at = body.find(key);
        if (at == std::string::npos) return {};
        const std::size_t begin = at + key.size();
        const std::size_t end = body.find('"', begin);
        return end == std::string::npos ? std::string() : body.substr(begin, end - begin);
    }
    HttpResult Get(std::string_view path) { return client_->Get(std::string(path)); }
    static std::string DeviceKeyOf(const std::string& device) { return DeviceKey(device); }

private:
    ScratchDir dir_;
    TestDatabase database_;  ///< Outlives the server, which must close its store first.
    LogLines log_;
    ServerSettings settings_;
    GameServer server_;
    bool started_ = false;
    std::unique_ptr<HttpClient> client_;
    mutable std::mutex secretsMutex_;
    std::map<std::string, std::string> secrets_;
};

}  // namespace lg::server::test
