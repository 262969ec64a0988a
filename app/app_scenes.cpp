#include "app/app_scenes.h"

#include "app/options.h"
#include "app/title_demo_scene.h"
#include "engine/core/scene.h"

namespace lg {

void AppScenes::Register(SceneManager& scenes, const Options& options) {
    (void)options;
    scenes.Register(TitleDemoScene::kName, [](Scene& scene) { TitleDemoScene::Build(scene); });
}

std::string AppScenes::StartScene(const Options& options) {
    if (!options.scene.empty()) return options.scene;
    // Until the game's own scenes exist, the title screen demo is what opens.
    return TitleDemoScene::kName;
}

}  // namespace lg
