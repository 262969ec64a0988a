// build/lumigrid: parses the flags, opens the window (or an offscreen surface), loads the fonts
// content/game.json names, registers the scenes, loads the start scene and runs the main loop.
#include <cstdio>
#include <memory>
#include <string>

#include "app/embedded_server.h"
#include "app/game_session.h"
#include "app/options.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/curl/curl_http.h"
#include "engine/platform/http.h"
#include "engine/platform/sdl/sdl_application.h"
#include "engine/platform/sdl/sdl_image_loader.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/platform/social.h"
#include "app/language_setup.h"
#include "engine/platform/preferences.h"

namespace {

using namespace lg;

Result<std::unique_ptr<SdlPlatform>> OpenPlatform(const Options& o) {
    SdlPlatformConfig c;
    c.width = o.windowWidth;
    c.height = o.windowHeight;
    c.audio = !o.mute && o.screenshotPath.empty();
    const bool capture = !o.screenshotPath.empty();
    // A screenshot needs no display: without one it is drawn offscreen.
    c.offscreen = o.offscreen || (capture && !SdlPlatform::DisplayAvailable());
    if (!c.offscreen && !SdlPlatform::DisplayAvailable())
        return Result<std::unique_ptr<SdlPlatform>>::Fail("no display to open a window on (DISPLAY is not set); "
                                                          "--offscreen or --screenshot FILE.png draw without one");
    auto p = SdlPlatform::Create(c);
    if (!p.ok() && capture && !c.offscreen) {
        Log::Warning("Lumigrid", p.error() + "; drawing offscreen");
        c.offscreen = true;
        p = SdlPlatform::Create(c);
    }
    return p;
}

int RunGame(const Options& o) {
    const std::string contentDir = o.contentDir.empty() ? std::string(LUMIGRID_CONTENT_DIR) : o.contentDir;
    if (!o.dataDir.empty()) Application::SetPersistentDataPath(o.dataDir);
    Log::SetDebugToStderr(o.logDebug);
    if (!o.language.empty()) Preferences::SetString(LanguageSwitcher::kLanguageKey, o.language);

    auto platformResult = OpenPlatform(o);
    if (!platformResult.ok()) {
        std::fprintf(stderr, "lumigrid: %s\n", platformResult.error().c_str());
        return 1;
    }
    std::unique_ptr<SdlPlatform> platform = std::move(*platformResult);

    // Without --server the game talks to a server of its own on loopback, so it is online at once.
    EmbeddedServer embedded;
    std::string serverUrl = o.serverUrl;
    std::string transport = o.serverTransport;
    if (serverUrl.empty()) {
        if (embedded.Start(Application::persistentDataPath(), contentDir)) {
            serverUrl = embedded.BaseUrl();
            transport = "plain http on loopback (the embedded server)";
        } else {
            // The game must not take this for a build without a server: it shows what the
            // device saved and says why nothing is synced.
            Http::SetServerExpected(true);
        }
    }
    if (!serverUrl.empty()) Log::Info("Lumigrid", "Game server " + serverUrl + " over " + transport);
    RestrictToOwner(Application::persistentDataPath());  // the embedded server's store is the player's too
    platform->application().SetServerUrl(serverUrl);
    // Real transfers, all to that one server. A silent server fails a request after the engine's
    // time-out (Http::SetTimeout, 10 s of game time by default); curl's own 15 s of wall-clock
    // time only backs that up while frames stall.
    Http::SetBackend(std::make_unique<CurlHttp>(15, 5));
    Http::SetBaseUrl(serverUrl);
    // Bound before the scene: the game manager starts the social network when it is made.
    if (!o.socialLocal.empty()) {
        LocalSocialProvider::Config social = LocalSocialProvider::ParseFlag(o.socialLocal);
        if (social.pictureUrl.starts_with('/')) social.pictureUrl = Http::baseUrl() + social.pictureUrl;
        Social::SetProvider(std::make_unique<LocalSocialProvider>(std::move(social)));
    }

    int exitCode = 0;
    {
        GameSession session(*platform, o, contentDir);
        if (Status loaded = session.LoadStartScene(); !loaded.ok()) {
            std::fprintf(stderr, "lumigrid: %s\n", loaded.error().c_str());
            exitCode = 2;
        } else if (!o.screenshotPath.empty()) {
            auto pixels = platform->RunFrames(session.engine(), o.frames, 1.0f / 60.0f);
            Status written = pixels.ok() ? SdlImageLoader::SavePng(o.screenshotPath, *pixels)
                                         : Status::Fail(pixels.error());
            if (!written.ok()) {
                std::fprintf(stderr, "lumigrid: screenshot failed: %s\n", written.error().c_str());
                exitCode = 1;
            }
        } else {
            exitCode = platform->Run(session.engine(), o.frames, o.fixedStep ? 1.0f / 60.0f : 0.0f);
        }
    }
    // Transfers end before the embedded server stops.
    Social::SetProvider(nullptr);
    Http::ResetBackend();
    return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    auto options = lg::ParseOptions(argc, argv);
    if (!options.ok()) {
        std::fprintf(stderr, "lumigrid: %s\n\n%s", options.error().c_str(), lg::UsageText().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(lg::UsageText().c_str(), stdout);
        return 0;
    }
    return RunGame(*options);
}
