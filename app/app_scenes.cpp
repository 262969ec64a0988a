/*
 * Ties scene names to the functions that build them and picks the name to open with. Register must
 * run before the scene named by StartScene is loaded, because scenes are found by their registered
 * name.
 */
#include "app/app_scenes.h"

#include "app/ads_setup.h"
#include "app/game_scene.h"
#include "app/menu_settings.h"
#include "app/options.h"
#include "app/play_scene.h"
#include "app/vesk_popup_scene.h"
#include "engine/core/scene.h"

namespace lg {

void AppScenes::Register(SceneManager& scenes, const Options& options) {
    const std::string contentDir = options.contentDir.empty() ? std::string(LUMIGRID_CONTENT_DIR) : options.contentDir;
    AdsSetup::SetLaunch({options.adsLocal, options.adsRegionHost});
    // The builder captures copies, since it may run after the caller's options are gone.
    scenes.Register(GameScene::kName, [contentDir, level = options.levelFile, autoplay = options.autoplay](Scene& scene) {
        GameScene::Build(scene, contentDir, level, autoplay);
    });
    // The auto player plays without the guide unless asked for it.
    scenes.Register(PlayScene::kName, [contentDir, autoplay = options.autoplay, guide = !options.autoplay || options.guide,
                                       code = options.playCode](Scene& scene) {
        PlayScene::Build(scene, contentDir, autoplay, guide, code);
    });
    // The menu settings are loaded here, at registration, not when the popup scene is built.
    VeskPopupScene::Register(scenes, MenuSettings::Load(contentDir));
}

std::string AppScenes::StartScene(const Options& options) {
    if (!options.scene.empty()) return options.scene;
    if (!options.levelFile.empty()) return GameScene::kName;
    return PlayScene::kName;
}

}  // namespace lg
