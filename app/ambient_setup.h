#pragma once
// The living backgrounds behind the level list and the play field. The "ambient" section of
// content/game.json names, per category, the decoration kind its screens show, and sets each kind
// up ("kinds": spawn rate, sizes, durations, one colour per theme). Every screen that carries a
// layer gets one spawner per kind in use; the one the active category asks for runs, the others
// are switched off. None runs while the player's "reduce motion" preference is on. Decorations
// never take the pointer: their pictures are not pointer targets, and they are drawn under
// everything else of the screen.
//
// A new kind is one entry of Kinds(): its name in game.json and the function that puts its spawner
// and decoration template on an object.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/ambient_keys.h"
#include "app/ambient_kinds.h"
#include "app/ambient_look.h"
#include "app/json_fields.h"
#include "app/scene_parts.h"
#include "app/theme_setup.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/preferences.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "src/game/game_manager.h"
#include "src/theme/bubble_image.h"
#include "src/theme/bubble_spawner.h"
#include "src/theme/connection_spawner.h"
#include "src/theme/dot_image.h"
#include "src/theme/object_spawner.h"
#include "src/theme/snow_flake.h"
#include "src/theme/star_image.h"
#include "src/theme/theme_manager.h"
#include "src/theme/ui_line.h"
#include "src/screens/settings_popup.h"

namespace lg::ambient_setup {

/// Puts a kind's spawner (and its decoration template) on the object, reading the kind's settings.
using KindBuilder = void (*)(GameObject& spawnerObject, const JsonNode& settings, const LookRef& look);

struct DecorationKind {
    const char* name;
    KindBuilder build;
    /// The keys its settings may hold.
    const KindTable& (*keys)();
};

inline void BuildSnow(GameObject& spawnerObject, const JsonNode& s, const LookRef& look) {
    ObjectSpawner& spawner = spawnerObject.AddComponent<ObjectSpawner>();
    spawner.spawnRate = 0.35f;
    json_fields::ReadFloat(s, "spawnRate", &spawner.spawnRate);
    // The decoration's own defaults, read over by the settings (components are not made on the stack).
    struct {
        float minSize = 10, maxSize = 30, minDuration = 6, maxDuration = 12;
        float minSwayAmount = 10, maxSwayAmount = 40, minSwayDuration = 1.5f, maxSwayDuration = 3;
    } shape;
    json_fields::ReadFloat(s, "minSize", &shape.minSize);
    json_fields::ReadFloat(s, "maxSize", &shape.maxSize);
    json_fields::ReadFloat(s, "minDuration", &shape.minDuration);
    json_fields::ReadFloat(s, "maxDuration", &shape.maxDuration);
    json_fields::ReadFloat(s, "minSwayAmount", &shape.minSwayAmount);
    json_fields::ReadFloat(s, "maxSwayAmount", &shape.maxSwayAmount);
    json_fields::ReadFloat(s, "minSwayDuration", &shape.minSwayDuration);
    json_fields::ReadFloat(s, "maxSwayDuration", &shape.maxSwayDuration);
    const AnimationCurve sway = CurveOf(s, "swayAnimCurve", AnimationCurve::EaseInOut(0, 0, 1, 1));
    spawner.spawnObjectTemplate = [look, sway, minSize = shape.minSize, maxSize = shape.maxSize,
                                   minDuration = shape.minDuration, maxDuration = shape.maxDuration,
                                   minSway = shape.minSwayAmount, maxSway = shape.maxSwayAmount,
                                   minSwayT = shape.minSwayDuration, maxSwayT = shape.maxSwayDuration](GameObject& parent) -> GameObject& {
        GameObject& g = parent.CreateChild("snow_flake");
        DecorationPicture(g, "circle", look);
        SnowFlake& f = g.AddComponent<SnowFlake>();
        f.minSize = minSize;
        f.maxSize = maxSize;
        f.minDuration = minDuration;
        f.maxDuration = maxDuration;
        f.minSwayAmount = minSway;
        f.maxSwayAmount = maxSway;
        f.minSwayDuration = minSwayT;
        f.maxSwayDuration = maxSwayT;
        f.swayAnimCurve = sway;
        return g;
    };
}

inline void BuildStars(GameObject& spawnerObject, const JsonNode& s, const LookRef& look) {
    ObjectSpawner& spawner = spawnerObject.AddComponent<ObjectSpawner>();
    spawner.spawnRate = 0.5f;
    json_fields::ReadFloat(s, "spawnRate", &spawner.spawnRate);
    struct {
        float minSize = 20, maxSize = 50, minDuration = 1, maxDuration = 2;
    } shape;
    json_fields::ReadFloat(s, "minSize", &shape.minSize);
    json_fields::ReadFloat(s, "maxSize", &shape.maxSize);
    json_fields::ReadFloat(s, "minDuration", &shape.minDuration);
    json_fields::ReadFloat(s, "maxDuration", &shape.maxDuration);
    spawner.spawnObjectTemplate = [look, shape = std::make_pair(shape.minSize, shape.maxSize),
                                   time = std::make_pair(shape.minDuration, shape.maxDuration)](GameObject& parent) -> GameObject& {
        GameObject& g = parent.CreateChild("star");
        DecorationPicture(g, "circle", look);
        StarImage& star = g.AddComponent<StarImage>();
        star.minSize = shape.first;
        star.maxSize = shape.second;
        star.minDuration = time.first;
        star.maxDuration = time.second;
        return g;
    };
}

inline void BuildBubbles(GameObject& spawnerObject, const JsonNode& s, const LookRef& look) {
    BubbleSpawner& spawner = spawnerObject.AddComponent<BubbleSpawner>();
    spawner.spawnRate = 1.6f;
    json_fields::ReadFloat(s, "spawnRate", &spawner.spawnRate);
    json_fields::ReadInt(s, "minBubbleGroupSize", &spawner.minBubbleGroupSize);
    json_fields::ReadInt(s, "maxBubbleGroupSize", &spawner.maxBubbleGroupSize);
    json_fields::ReadFloat(s, "minBubbleOffset", &spawner.minBubbleOffset);
    json_fields::ReadFloat(s, "maxBubbleOffset", &spawner.maxBubbleOffset);
    struct {
        float minSize = 20, maxSize = 60, minDuration = 4, maxDuration = 9;
    } shape;
    json_fields::ReadFloat(s, "minSize", &shape.minSize);
    json_fields::ReadFloat(s, "maxSize", &shape.maxSize);
    json_fields::ReadFloat(s, "minDuration", &shape.minDuration);
    json_fields::ReadFloat(s, "maxDuration", &shape.maxDuration);
    // Slow off the mark, steady on the way up; the sway eases at both sides.
    const AnimationCurve rise = CurveOf(s, "floatAnimCurve", AnimationCurve(std::vector<Keyframe>{{0, 0, 0, 0.5f}, {1, 1, 1.3f, 0}}));
    const AnimationCurve sway = CurveOf(s, "swayAnimCurve", AnimationCurve::EaseInOut(0, 0, 1, 1));
    spawner.spawnObjectTemplate = [look, rise, sway, size = std::make_pair(shape.minSize, shape.maxSize),
                                   time = std::make_pair(shape.minDuration, shape.maxDuration)](GameObject& parent) -> GameObject& {
        GameObject& g = parent.CreateChild("bubble");
        DecorationPicture(g, "bubble", look);
        BubbleImage& b = g.AddComponent<BubbleImage>();
        b.minSize = size.first;
        b.maxSize = size.second;
        b.minDuration = time.first;
        b.maxDuration = time.second;
        b.floatAnimCurve = rise;
        b.swayAnimCurve = sway;
        return g;
    };
}

inline void BuildConnections(GameObject& spawnerObject, const JsonNode& s, const LookRef& look) {
    ConnectionSpawner& spawner = spawnerObject.AddComponent<ConnectionSpawner>();
    spawner.spawnRate = 1.2f;
    json_fields::ReadFloat(s, "spawnRate", &spawner.spawnRate);
    json_fields::ReadFloat(s, "dotLineThreshold1", &spawner.dotLineThreshold1);
    json_fields::ReadFloat(s, "dotLineThreshold2", &spawner.dotLineThreshold2);
    struct {
        float speed = 60, fadeDuration = 1;
    } shape;
    float dotSize = 14;
    json_fields::ReadFloat(s, "speed", &shape.speed);
    json_fields::ReadFloat(s, "fadeDuration", &shape.fadeDuration);
    json_fields::ReadFloat(s, "dotSize", &dotSize);
    struct {
        float thickness = 3, lineRoundness = 1;
    } lineShape;
    json_fields::ReadFloat(s, "lineThickness", &lineShape.thickness);
    json_fields::ReadFloat(s, "lineRoundness", &lineShape.lineRoundness);
    spawner.spawnObjectTemplate = [look, dotSize, speed = shape.speed, fade = shape.fadeDuration](GameObject& parent) -> GameObject& {
        GameObject& g = parent.CreateChild("dot");
        g.rect().SetSizeDelta({dotSize, dotSize});
        DecorationPicture(g, "circle", look);
        DotImage& d = g.AddComponent<DotImage>();
        d.speed = speed;
        d.fadeDuration = fade;
        return g;
    };
    spawner.uiLineTemplate = [look, thickness = lineShape.thickness, roundness = lineShape.lineRoundness](GameObject& parent) -> GameObject& {
        GameObject& g = parent.CreateChild("line");
        RectTransform& r = g.rect();
        r.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        r.SetAnchoredPosition({0, 0});
        r.SetSizeDelta({0, 0});
        UILine& line = g.AddComponent<UILine>();
        line.thickness = thickness;
        line.lineRoundness = roundness;
        line.sprite = GameScreenSettings::ResolveSprite("pill");
        line.SetColor(look->color);
        return g;
    };
}

/// Every decoration kind a category can name in game.json.
inline const std::vector<DecorationKind>& Kinds() {
    static const std::vector<DecorationKind> kinds = {
        {"snow", BuildSnow, kind_keys::Snow},
        {"stars", BuildStars, kind_keys::Stars},
        {"bubbles", BuildBubbles, kind_keys::Bubbles},
        {"connections", BuildConnections, kind_keys::Connections},
        {"leaves", BuildLeaves, kind_keys::Leaves},
        {"rain", BuildRain, kind_keys::Rain},
        {"raindrops", BuildRaindrops, kind_keys::Raindrops},
        {"clouds", BuildClouds, kind_keys::Clouds},
        {"circles", BuildCircles, kind_keys::Circles},
        {"phase", BuildPhase, kind_keys::Phase},
    };
    return kinds;
}

inline const DecorationKind* FindKind(const std::string& name) {
    for (const DecorationKind& k : Kinds())
        if (name == k.name) return &k;
    return nullptr;
}

inline std::string KnownKindNames() {
    std::string names;
    for (const DecorationKind& k : Kinds()) names += (names.empty() ? "" : ", ") + std::string(k.name);
    return names;
}

/// The "ambient" section, checked: which kind each category shows, and each kind's settings.
struct AmbientChoice {
    /// Category save id -> kind name; only kinds that exist.
    std::map<std::string, std::string> categoryKinds;
    /// Kind name -> its settings object (may be empty).
    std::map<std::string, JsonNode> kindSettings;
};

/// The section's own keys: the kinds' settings are checked against each kind's table.
inline const SettingsTable<AmbientChoice>& SectionTable() {
    using F = SettingField<AmbientChoice>;
    static const SettingsTable<AmbientChoice> table = {{"categories", F::ReadElsewhere{}}, {"kinds", F::ReadElsewhere{}}};
    return table;
}

/// Reads the section. A kind that does not exist, or a category that is not in the category list,
/// is logged as an error naming it and left out: that category shows no decoration. A key no kind
/// takes, or a value of the wrong kind, is logged as a warning with file (as given) and key path.
inline AmbientChoice ReadChoice(const JsonNode& gameJson, const std::string& file = "game.json") {
    AmbientChoice choice;
    const JsonNode section = gameJson["ambient"];
    SettingsReport report(file);
    ReadSettings<AmbientChoice>(section, "ambient", SectionTable(), nullptr, report);
    std::vector<std::string> saveIds;
    const JsonNode categories = gameJson["game_manager"]["categoryInfos"];
    for (int i = 0; i < categories.Count(); ++i) saveIds.push_back(categories[i]["saveId"].AsString());
    const JsonNode chosen = section["categories"];
    for (const std::string& saveId : chosen.Keys()) {
        const std::string kind = chosen[saveId].AsString();
        if (!FindKind(kind)) {
            Log::Error("AmbientSetup", "Category \"" + saveId + "\" names the decoration kind \"" + kind +
                       "\", which does not exist (known kinds: " + KnownKindNames() + "); it shows none");
            continue;
        }
        if (!saveIds.empty() && std::find(saveIds.begin(), saveIds.end(), saveId) == saveIds.end()) {
            Log::Error("AmbientSetup", "The decoration table names \"" + saveId + "\", which is not a category");
            continue;
        }
        choice.categoryKinds[saveId] = kind;
    }
    const JsonNode kinds = section["kinds"];
    for (const std::string& name : kinds.Keys()) {
        if (!FindKind(name)) {
            Log::Error("AmbientSetup", "Settings for the decoration kind \"" + name +
                       "\", which does not exist (known kinds: " + KnownKindNames() + ")");
            continue;
        }
        CheckSettings(kinds[name], "ambient.kinds." + name, FindKind(name)->keys(), report);
        choice.kindSettings.emplace(name, kinds[name]);
    }
    report.LogAll("AmbientSetup");
    return choice;
}

/// Switches the spawner the active category asks for on and the others off.
class AmbientBackground : public Component {
public:
    /// Category save id -> kind name.
    std::map<std::string, std::string> categoryKinds;
    /// Kind name and the spawner object that runs it.
    std::vector<std::pair<std::string, Ref<GameObject>>> spawners;

    /// The kind this screen shows now ("" for none). A screen that is hidden (faded out) runs
    /// nothing: its decorations wait, switched off, until it shows again.
    const std::string& WantedKind() {
        static const std::string none;
        // The store is read again only when it changed: a read builds the file's path and makes
        // sure its folder exists, which is not for every frame.
        if (prefsVersion_ != Preferences::Version() || !prefsRead_) {
            reduceMotion_ = Preferences::GetInt(SettingsPopup::kReduceMotionKey, 0) != 0;
            prefsVersion_ = Preferences::Version();
            prefsRead_ = true;
        }
        if (reduceMotion_ || !GameManager::Exists()) return none;
        if (CanvasGroup::EffectiveAlpha(gameObject()) <= 0) return none;
        const CategoryInfo* c = GameManager::Instance()->ActiveCategoryInfo();
        if (!c) return none;
        auto it = categoryKinds.find(c->saveId);
        return it == categoryKinds.end() ? none : it->second;
    }

    void Update() override {
        const std::string& want = WantedKind();
        for (auto& [kind, spawner] : spawners)
            if (spawner && spawner->activeSelf() != (kind == want)) spawner->SetActive(kind == want);
    }

private:
    unsigned prefsVersion_ = 0;
    bool prefsRead_ = false;
    bool reduceMotion_ = false;
};

/// Builds a screen's layer (one spawner per kind in use) at the given place among the screen's
/// children: right after its own background, before anything the player touches.
inline GameObject& Build(GameObject& screenRoot, const AmbientChoice& choice, int siblingIndex) {
    GameObject& layer = screenRoot.CreateChild("ambient");
    scene_parts::Stretch(layer);
    layer.SetSiblingIndex(siblingIndex);
    AmbientBackground& ambient = layer.AddComponent<AmbientBackground>();
    ambient.categoryKinds = choice.categoryKinds;
    std::vector<std::string> used;
    for (const auto& [saveId, kind] : choice.categoryKinds)
        if (std::find(used.begin(), used.end(), kind) == used.end()) used.push_back(kind);
    for (const std::string& kind : used) {
        GameObject& spawnerObject = layer.CreateChild("ambient_" + kind);
        scene_parts::Stretch(spawnerObject);
        auto it = choice.kindSettings.find(kind);
        const JsonNode settings = it == choice.kindSettings.end() ? JsonNode() : it->second;
        auto look = std::make_shared<DecorationLook>();
        look->color = LookColorFor(settings, look->color);
        FindKind(kind)->build(spawnerObject, settings, look);
        // A theme change recolours the copies on screen and the ones still to come.
        theme_setup::ThemeFollower& follower = spawnerObject.AddComponent<theme_setup::ThemeFollower>();
        Ref<GameObject> object(&spawnerObject);
        follower.apply = [object, settings, look] {
            look->color = LookColorFor(settings, look->color);
            if (!object) return;
            if (look->recolour) look->recolour(*object, settings, *look);
            else
                for (Graphic* g : object->GetComponentsInChildren<Graphic>(true)) g->SetColor(look->color);
        };
        spawnerObject.SetActive(false);
        ambient.spawners.emplace_back(kind, Ref<GameObject>(&spawnerObject));
    }
    return layer;
}

}  // namespace lg::ambient_setup
