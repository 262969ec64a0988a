#include "app/embedded_server.h"

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "server/game_server.h"

namespace lg {

EmbeddedServer::EmbeddedServer() = default;
EmbeddedServer::~EmbeddedServer() { Stop(); }

bool EmbeddedServer::Start(const std::string& dataDir, const std::string& contentDir) {
    MakeDirectories(dataDir);
    server::ServerSettings settings;
    settings.database = dataDir + "/server.sqlite";
    settings.imagesDir = contentDir + "/images";
    settings.threads = 8;
    settings.readers = 2;
    settings.log = [](server::ServerLogLevel level, const std::string& line) {
        // The server's own threads write here; the engine log is thread-safe.
        if (level == server::ServerLogLevel::Error) Log::Error(line);
        else if (level == server::ServerLogLevel::Warning) Log::Warning(line);
    };
    server_ = std::make_unique<server::GameServer>();
    std::string error;
    if (!server_->Start(settings, &error)) {
        Log::Error("[EmbeddedServer] Could not start the local game server: " + error);
        server_.reset();
        return false;
    }
    Log::Info("[EmbeddedServer] Local game server at " + server_->BaseUrl());
    return true;
}

void EmbeddedServer::Stop() {
    if (server_) server_->Stop();
    server_.reset();
}

std::string EmbeddedServer::BaseUrl() const { return server_ ? server_->BaseUrl() : std::string(); }

}  // namespace lg
