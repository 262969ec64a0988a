#pragma once
// The living backgrounds behind the play field: one spawner per decoration kind, of which the one
// that the "ambient" section of content/game.json names for the active category runs. None runs
// while the player's "reduce motion" preference is on. Decorations never take the pointer.
#include <string>
#include <utility>
#include <vector>

#include "app/scene_parts.h"
#include "engine/core/game_object.h"
#include "engine/platform/preferences.h"
#include "engine/ui/image.h"
#include "src/game/game_manager.h"
#include "src/theme/object_spawner.h"
#include "src/theme/snow_flake.h"
#include "src/theme/star_image.h"
#include "src/ui/settings_popup.h"

namespace lg::ambient_setup {

class AmbientBackground : public Component {
public:
    /// Category save id and the spawner object that runs for it.
    std::vector<std::pair<std::string, Ref<GameObject>>> spawners;

    void Update() override {
        std::string want;
        if (Preferences::GetInt(SettingsPopup::kReduceMotionKey, 0) == 0 && GameManager::Exists())
            if (const CategoryInfo* c = GameManager::Instance()->ActiveCategoryInfo()) want = c->saveId;
        for (auto& [saveId, spawner] : spawners)
            if (spawner && spawner->activeSelf() != (saveId == want)) spawner->SetActive(saveId == want);
    }
};

inline Prefab Flake(Color color) {
    return [color](GameObject& parent) -> GameObject& {
        GameObject& g = parent.CreateChild("snow_flake");
        scene_parts::Picture(g, "circle", color);
        g.AddComponent<SnowFlake>();
        return g;
    };
}

inline Prefab Star(Color color) {
    return [color](GameObject& parent) -> GameObject& {
        GameObject& g = parent.CreateChild("star");
        scene_parts::Picture(g, "circle", color);
        g.AddComponent<StarImage>();
        return g;
    };
}

/// Builds the layer as the first thing drawn after the screen's background.
inline void Build(GameObject& screenRoot, const JsonNode& gameJson) {
    GameObject& layer = screenRoot.CreateChild("ambient");
    scene_parts::Stretch(layer);
    layer.SetSiblingIndex(1);
    AmbientBackground& ambient = layer.AddComponent<AmbientBackground>();
    const JsonNode chosen = gameJson["ambient"]["categories"];
    for (const std::string& saveId : chosen.Keys()) {
        const std::string kind = chosen[saveId].AsString();
        GameObject& spawnerObject = layer.CreateChild("ambient_" + saveId);
        scene_parts::Stretch(spawnerObject);
        ObjectSpawner& spawner = spawnerObject.AddComponent<ObjectSpawner>();
        if (kind == "snow") {
            spawner.spawnObjectTemplate = Flake(Color(0.62f, 0.72f, 0.95f, 0.55f));
            spawner.spawnRate = 0.35f;
        } else if (kind == "stars") {
            spawner.spawnObjectTemplate = Star(Color(1.0f, 0.8f, 0.35f, 0.7f));
            spawner.spawnRate = 0.5f;
        } else {
            Log::Warning("[AmbientSetup] Unknown decoration kind " + kind + " for " + saveId);
        }
        spawnerObject.SetActive(false);
        ambient.spawners.emplace_back(saveId, Ref<GameObject>(&spawnerObject));
    }
}

}  // namespace lg::ambient_setup
