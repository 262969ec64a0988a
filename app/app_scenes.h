#pragma once
// The scenes build/lumigrid can start with. Each scene is a builder registered by name; main loads
// StartScene(options). To add one: register it in AppScenes::Register (app_scenes.cpp) and, when it
// should be what the game opens with, return its name from StartScene.
#include <string>

namespace lg {

class SceneManager;
struct Options;

class AppScenes {
public:
    static void Register(SceneManager& scenes, const Options& options);
    /// --scene when given, else the level preview for --level, else the game.
    static std::string StartScene(const Options& options);
};

}  // namespace lg
