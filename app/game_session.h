#pragma once
// What the desktop program and the browser page start the same way on an open platform: the fonts
// content/game.json names, the canvas size, the engine with its scenes, the UI drawer and input,
// and the start scene. The caller then drives the frames (its own loop, or the page's).
#include <memory>
#include <string>

#include "app/options.h"
#include "engine/core/engine.h"
#include "engine/core/result.h"
#include "engine/platform/sdl/sdl_draw_list_renderer.h"

namespace lg {

class SdlPlatform;

class GameSession {
public:
    GameSession(SdlPlatform& platform, const Options& options, const std::string& contentDir);
    /// Destroys every object and takes the fonts back out; the platform outlives the session.
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    /// Loads the start scene the options ask for; fails naming it when no scene has that name.
    Status LoadStartScene();
    Engine& engine() { return *engine_; }

private:
    SdlPlatform& platform_;
    const Options options_;
    std::unique_ptr<Engine> engine_;
    SdlDrawListRenderer ui_;
};

}  // namespace lg
