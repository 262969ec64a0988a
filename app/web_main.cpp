// The game in a browser page (the WebAssembly build): the same session as build/lumigrid, on the
// page's canvas, talking to the server that served the page, with its data folder in IndexedDB
// and the page's frame loop. It takes no options: the page's address is data, never flags (a
// link could otherwise send the player's id to another host, or put the save in memory). Known
// page parameters come validated from page.js (WebApplication::PageParameter).
#include <cstdio>
#include <memory>
#include <string>

#include "app/game_session.h"
#include "app/options.h"
#include "engine/platform/application.h"
#include "engine/platform/http.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/platform/web/web_application.h"
#include "engine/platform/web/web_http.h"
#include "engine/platform/web/web_page.h"
#include "src/board/worker.h"

namespace {

using namespace lg;

// The page owns these until it is closed; main() returns while the game goes on.
struct WebGame {
    std::unique_ptr<SdlPlatform> platform;
    std::unique_ptr<GameSession> session;
};

int StartGame(const Options& o) {
    Application::SetPersistentDataPath(WebPage::DataFolder());
    WebPage::PersistWrites();
    // No threads in the page: casual boards are searched inline, within a frame.
    Worker::SetRunInline(true);

    SdlPlatformConfig c;
    const Vec2 css = WebApplication::CanvasCssSize();
    c.width = static_cast<int>(css.x);
    c.height = static_cast<int>(css.y);
    c.audio = !o.mute;
    c.makeApplication = [](SDL_Window* window, Vec2 size) { return std::make_unique<WebApplication>(window, size); };
    c.hostTextInput = [](bool on, const std::string& text) { WebPage::ShowTextBox(on, text); };
    auto platform = SdlPlatform::Create(c);
    if (!platform.ok()) {
        std::fprintf(stderr, "error: lumigrid: %s\n", platform.error().c_str());
        return 1;
    }
    static WebGame game;
    game.platform = std::move(*platform);

    const std::string serverUrl = WebApplication::PageServerUrl();
    game.platform->application().SetServerUrl(serverUrl);
    Http::SetBackend(std::make_unique<WebHttp>(15));
    Http::SetBaseUrl(serverUrl);

    game.session = std::make_unique<GameSession>(*game.platform, o, LUMIGRID_CONTENT_DIR);
    if (Status loaded = game.session->LoadStartScene(); !loaded.ok()) {
        std::fprintf(stderr, "error: lumigrid: %s\n", loaded.error().c_str());
        return 2;
    }
    WebPage::RunMainLoop(*game.platform, game.session->engine(), [] {
        game.session.reset();
        Http::ResetBackend();
    });
    return 0;
}

}  // namespace

int main() {
    // The defaults, whatever Module.arguments may say; a shared board's code comes from the
    // address's #play=, validated by page.js.
    lg::Options options;
    if (auto code = lg::WebApplication::PageParameter("play")) options.playCode = *code;
    return StartGame(options);
}
