/*
 * Brings the engine up on a platform that is already open and takes it down again. Member order
 * drives construction: the fonts, text metrics and canvas size are set while engine_ is being
 * initialised, then the UI renderer is made, and only then are the platform's callbacks and the
 * scenes registered. LoadStartScene relies on that registration.
 */
#include "app/game_session.h"

#include "app/app_scenes.h"
#include "app/font_table.h"
#include "engine/core/log.h"
#include "engine/platform/sdl/sdl_event_bridge.h"
#include "engine/platform/sdl/sdl_font_metrics.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font_metrics.h"

namespace lg {
namespace {

// Fonts come first: the engine's UI measures text as soon as the first scene is built.
std::unique_ptr<Engine> InstallFontsThenMakeEngine(SdlPlatform& platform, const std::string& contentDir) {
    SdlRenderer& renderer = platform.renderer();
    if (auto fonts = FontTable::Load(contentDir + "/game.json", contentDir); fonts.ok()) {
        for (const auto& [name, path] : *fonts) renderer.fonts().SetFontPath(name, path);
    } else {
        // A missing or unreadable table costs only a warning; start-up goes on without those font
        // paths.
        Log::Warning("Lumigrid", "No font table: " + fonts.error());
    }
    FontMetrics::Install(std::make_shared<SdlFontMetrics>(renderer.fonts()));
    Canvas::SetScreenSize(platform.size());
    return std::make_unique<Engine>();
}

}  // namespace

GameSession::GameSession(SdlPlatform& platform, const Options& options, const std::string& contentDir)
    : platform_(platform),
      options_(options),
      engine_(InstallFontsThenMakeEngine(platform, contentDir)),
      ui_(platform.renderer()) {
    ui_.SetContentDir(contentDir);
    platform_.SetDrawer([this](SdlRenderer&) { ui_.DrawAllCanvases(); });
    platform_.SetChangeCheck([this] { return ui_.Prepare(); });
    platform_.SetInputSinks(SdlEventBridge::Sinks(platform_));
    AppScenes::Register(engine_->scenes(), options_);
}

GameSession::~GameSession() {
    // Both callbacks capture this, so the platform, which outlives the session, must drop them
    // before the members go.
    platform_.SetDrawer(nullptr);
    platform_.SetChangeCheck(nullptr);
    // Objects are destroyed while the engine and the font metrics are still in place.
    engine_->DestroyAll();
    engine_.reset();
    FontMetrics::Install(nullptr);
}

Status GameSession::LoadStartScene() {
    const std::string start = AppScenes::StartScene(options_);
    if (!engine_->scenes().IsRegistered(start)) return Status::Fail("no scene named '" + start + "'");
    engine_->scenes().LoadScene(start);
    return Status::Ok();
}

}  // namespace lg
