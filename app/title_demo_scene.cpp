/*
 * Builds the title screen under a fresh canvas and gives its three buttons handlers that only
 * write to the log, with no game manager or screen switching involved.
 */
#include "app/title_demo_scene.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"

namespace lg {

void TitleDemoScene::Build(Scene& scene) {
    GameObject& root = scene.CreateRoot("Canvas");
    root.AddComponent<Canvas>();
    const TitleScreenParts parts = TitleScreen::Build(root);
    const std::pair<Ref<Button>, const char*> buttons[] = {
        {parts.play, "Play"}, {parts.categories, "Categories"}, {parts.leaderboard, "Leaderboard"}};
    // Each handler owns a copy of its label, because it runs long after this loop has ended.
    for (const auto& [button, label] : buttons)
        button->onClick().AddListener([label = std::string(label)] { Log::Info("[TitleDemo] " + label + " pressed"); });
}

}  // namespace lg
