#pragma once
// Command-line options of build/lumigrid. To add a flag: add a field to Options and a row to the
// table in options.cpp (name, value placeholder, help text, how it sets the field).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"

namespace lg {

struct Options {
    bool help = false;
    int windowWidth = 540;
    int windowHeight = 960;
    std::string dataDir;        // "" = XDG data home / lumigrid
    std::string contentDir;     // "" = the content folder of the source tree
    std::string screenshotPath; // "" = no screenshot
    int frames = 0;             // 0 = run until quit; with a screenshot, 30
    bool fixedStep = false;     // each frame carries 1/60 s of game time, however long it took
    std::string serverUrl;      // "" = the embedded local server; else http(s)://host[:port][/path]
    std::string serverTransport; // how serverUrl is reached, for the log (see ResolveServerAddress)
    bool allowInsecureHttp = false; // plain http to a host other than loopback
    std::string scene;          // "" = the default start scene
    bool offscreen = false;
    bool mute = false;
    bool logDebug = false;      // debug lines (each sound played) go to stderr too
    std::string levelFile;      // "" = none; a level file opens on the game screen
    bool autoplay = false;      // the game screen finds its words by itself
    bool guide = false;         // the first-level guide even with --autoplay
    bool adsLocal = false;      // the local test ad network serves the reward ads
    std::string adsRegionHost;  // "" = the ads settings' region check host
    std::string socialLocal;    // "" = no social login; else NAME[,PICTURE_URL] of a local social network
    std::string playCode;       // "" = none; a board code (or its link) opened once the game has started
    std::string language;       // "" = the kept or the system's; else a code the game ships, kept as chosen
};

/// One row of the flag table.
struct OptionSpec {
    std::string_view name;         // "--window"
    std::string_view valueName;    // "WxH"; empty for a switch
    std::string_view help;
    std::function<Status(Options&, std::string_view value)> apply;
};

/// Every flag, in the order --help lists them.
const std::vector<OptionSpec>& OptionTable();
/// Parses argv[1..]; "--name value" and "--name=value" both work. Fails on an unknown flag, a
/// missing value or a bad value, naming the flag.
Result<Options> ParseOptions(int argc, const char* const* argv);
/// A --server address as the game uses it. A bare host ("example.com:8443") is reached over https;
/// plain http only on a loopback address (127.0.0.0/8, localhost, ::1) or when allowInsecureHttp,
/// since the player's record would cross the network readable and alterable by anyone on the way.
struct ServerAddress {
    std::string url;        ///< With its scheme, e.g. "https://example.com".
    std::string transport;  ///< "https", "plain http on loopback" or "plain http (--allow-insecure-http)".
};
Result<ServerAddress> ResolveServerAddress(std::string_view given, bool allowInsecureHttp);
/// True for a host (no port, no brackets) that names this machine: 127.x.y.z, localhost, ::1.
bool IsLoopbackHost(std::string_view host);

/// The --help text.
std::string UsageText();

}  // namespace lg
