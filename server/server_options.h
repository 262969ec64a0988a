#pragma once
// The lumigrid-server program's settings: a JSON config file and command-line flags over it.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"
#include "server/game_server.h"

namespace lg::server {

/// Parsed command line of lumigrid-server.
class ServerOptions {
public:
    /// The program's starting point before config and flags: the embedded defaults plus a
    /// database file in the working folder and the given pictures folder.
    static ServerSettings Defaults(const std::string& imagesDir);
    /// Reads "--config FILE" first (when given), then applies every other flag over it.
    /// Flags take "--name value" or "--name=value".
    static Result<ServerOptions> Parse(const std::vector<std::string>& args, const ServerSettings& defaults);
    /// Applies a config file's JSON object (keys as listed by HelpText) to settings.
    static Status ApplyConfig(std::string_view jsonText, ServerSettings& settings);
    /// The --help text: every flag, its config key, its default.
    static std::string HelpText(const ServerSettings& defaults);

    ServerSettings settings;
    bool help = false;
};

}  // namespace lg::server
