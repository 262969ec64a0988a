#include "app/embedded_server.h"

#include <cmath>
#include <cstdint>

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "server/game_server.h"

namespace lg {
namespace {

// The game takes a new player's coins from the server's credits at its first sync, so the local
// server must hand new players the game's own starting coins; otherwise they start with none.
std::int64_t StartingCoins(const std::string& contentDir) {
    const std::string path = contentDir + "/game.json";
    const auto warn = [&](const std::string& why) {
        Log::Warning("EmbeddedServer", why + "; new players start with 0 coins");
    };
    auto text = ReadTextFile(path);
    if (!text.ok()) {
        warn("cannot read " + path + ": " + text.error());
        return 0;
    }
    auto doc = JsonNode::Parse(*text);
    if (!doc.ok()) {
        warn(path + " is not valid JSON: " + doc.error());
        return 0;
    }
    const JsonNode coins = (*doc)["game_manager"]["startingCoins"];
    if (coins.IsNull()) {
        warn(path + " has no \"game_manager\".\"startingCoins\"");
        return 0;
    }
    const double value = coins.AsDouble(-1.0);
    // 2^53 keeps the double exact; no sensible starting balance comes near it.
    if (!coins.IsNumber() || value < 0.0 || value > 9007199254740992.0 || std::floor(value) != value) {
        warn("\"startingCoins\" in " + path + " is not a whole number of at least 0: " + coins.AsString());
        return 0;
    }
    return static_cast<std::int64_t>(value);
}

}  // namespace

EmbeddedServer::EmbeddedServer() = default;
EmbeddedServer::~EmbeddedServer() { Stop(); }

bool EmbeddedServer::Start(const std::string& dataDir, const std::string& contentDir) {
    MakeDirectories(dataDir);
    server::ServerSettings settings;
    settings.database = dataDir + "/server.sqlite";
    settings.imagesDir = contentDir + "/images";
    // One player on this machine: one I/O thread and a few store workers are plenty.
    settings.ioThreads = 1;
    settings.threads = 4;
    settings.readers = 2;
    settings.newPlayerPoint = StartingCoins(contentDir);
    settings.log = [](server::ServerLogLevel level, const std::string& line) {
        // The server's own threads write here; the engine log is thread-safe.
        if (level == server::ServerLogLevel::Error) Log::Error(line);
        else if (level == server::ServerLogLevel::Warning) Log::Warning(line);
    };
    server_ = std::make_unique<server::GameServer>();
    std::string error;
    if (!server_->Start(settings, &error)) {
        Log::Error("EmbeddedServer", "Could not start the local game server: " + error);
        server_.reset();
        return false;
    }
    Log::Info("EmbeddedServer", "Local game server at " + server_->BaseUrl());
    return true;
}

void EmbeddedServer::Stop() {
    if (server_) server_->Stop();
    server_.reset();
}

std::string EmbeddedServer::BaseUrl() const { return server_ ? server_->BaseUrl() : std::string(); }

}  // namespace lg
