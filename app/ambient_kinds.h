#pragma once
// The decoration kinds beyond snow and stars: falling leaves, rain (fast streaks, or slow drops
// that leave trails), drifting clouds, soft circles, and phase circles on their edge lanes over
// colour-blending glows. Each builder reads the kind's settings from game.json's "ambient" "kinds"
// entry (any field left out keeps the value given here) and puts the spawner and its decoration
// template on the spawner object.
#include <string>
#include <utility>
#include <vector>

#include "app/ambient_look.h"
#include "app/json_fields.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "src/theme/circle_image.h"
#include "src/theme/cloud_image.h"
#include "src/theme/leaf_image.h"
#include "src/theme/object_spawner.h"
#include "src/theme/phase_circle_image.h"
#include "src/theme/phase_image.h"
#include "src/theme/rain_drop_fast.h"
#include "src/theme/rain_drop_slow.h"

namespace lg::ambient_setup {

/// The spawner of a kind, its rate read from the settings.
inline ObjectSpawner& KindSpawner(GameObject& spawnerObject, const JsonNode& s, float rate) {
    ObjectSpawner& spawner = spawnerObject.AddComponent<ObjectSpawner>();
    spawner.spawnRate = rate;
    json_fields::ReadFloat(s, "spawnRate", &spawner.spawnRate);
    return spawner;
}

/// The sprites named by settings[key] (an array of names), else the fallback names.
inline std::vector<SpriteRef> PicturesOf(const JsonNode& s, const char* key, std::vector<std::string> fallback) {
    std::vector<std::string> names;
    const JsonNode list = s[key];
    for (int i = 0; list.IsArray() && i < list.Count(); ++i) names.push_back(list[i].AsString());
    if (names.empty()) names = std::move(fallback);
    std::vector<SpriteRef> out;
    for (const std::string& n : names)
        if (SpriteRef sprite = GameScreenSettings::ResolveSprite(n)) out.push_back(sprite);
    return out;
}

/// A leaf's settings: the values here, then what the kind's settings give.
inline void ConfigureLeaf(LeafImage& leaf, const JsonNode& s) {
    leaf.minScale = 0.7f;
    leaf.maxScale = 1.2f;
    leaf.rotationAmount = 25;
    leaf.rotationDuration = 2.2f;
    leaf.fallDuration = 14;
    leaf.fallOffset = 140;
    json_fields::ReadFloat(s, "minScale", &leaf.minScale);
    json_fields::ReadFloat(s, "maxScale", &leaf.maxScale);
    json_fields::ReadFloat(s, "rotationAmount", &leaf.rotationAmount);
    json_fields::ReadFloat(s, "rotationDuration", &leaf.rotationDuration);
    json_fields::ReadFloat(s, "fallDuration", &leaf.fallDuration);
    json_fields::ReadFloat(s, "fallOffset", &leaf.fallOffset);
    leaf.rotationAnimCurve = CurveOf(s, "rotationAnimCurve", leaf.rotationAnimCurve);
    leaf.leafPictures = PicturesOf(s, "pictures", {"leaf", "leaf_round"});
}

inline void BuildLeaves(GameObject& spawnerObject, const JsonNode& s, const LookRef& look) {
    ObjectSpawner& spawner = KindSpawner(spawnerObject, s, 1.2f);
    spawner.spawnObjectTemplate = [look, s](GameObject& parent) -> GameObject& {
        GameObject& g = parent.CreateChild("leaf");
        // The picture is a child: its own random turn stays under the leaf's rocking.
        Image& image = DecorationPicture(g.CreateChild("picture"), "none", look);
        LeafImage& leaf = g.AddComponent<LeafImage>();
        leaf.image = Ref<Image>(&image);
        ConfigureLeaf(leaf, s);
        return g;
    };
}

/// A fast drop's settings.
inline void ConfigureRain(RainDropFast& drop, const JsonNode& s) {
    drop.minDuration = 0.7f;
    drop.maxDuration = 1.1f;
    drop.minScale = 0.6f;
    drop.maxScale = 1.0f;
    json_fields::ReadFloat(s, "minDuration", &drop.minDuration);
    json_fields::ReadFloat(s, "maxDuration", &drop.maxDuration);
    json_fields::ReadFloat(s, "minScale", &drop.minScale);
    json_fields::ReadFloat(s, "maxScale", &drop.maxScale);
}

inline void BuildRain(GameObject& spawnerObject, const JsonNode& s, const LookRef& look) {
    ObjectSpawner& spawner = KindSpawner(spawnerObject, s, 0.08f);
    std::string picture = "streak";
    json_fields::ReadString(s, "picture", &picture);
    spawner.spawnObjectTemplate = [look, s, picture](GameObject& parent) -> GameObject& {
        GameObject& g = parent.CreateChild("rain_drop");
        DecorationPicture(g, picture.c_str(), look).SetNativeSize();
        ConfigureRain(g.AddComponent<RainDropFast>(), s);
        return g;
    };
}

/// Slow drops: their trail drops start from the kind's colour too.
inline void RecolourRaindrops(GameObject& spawnerObject, const JsonNode&, DecorationLook& look) {
    for (Graphic* g : spawnerObject.GetComponentsInChildren<Graphic>(true)) g->SetColor(look.color);
    if (auto* trail = spawnerObject.GetComponent<RainDropSlow::TrailPool>()) trail->templateColor = look.color;
}

/// A slow drop's settings.
inline void ConfigureRaindrop(RainDropSlow& drop, const JsonNode& s) {
    drop.minSize = 16;
    drop.maxSize = 28;
    drop.minDuration = 5;
    drop.maxDuration = 9;
    drop.shrinkRate = 1.2f;
    drop.minShrinkSize = 8;
    drop.rainDropStayDuration = 0.8f;
    drop.rainDropFadeDuration = 1.2f;
    drop.rainDropSpacing = 0.22f;
    drop.rainDropScaleDown = 0.45f;
    drop.rainDropOffset = 5;
    const std::pair<const char*, float*> fields[] = {
        {"minSize", &drop.minSize},
        {"maxSize", &drop.maxSize},
        {"minDuration", &drop.minDuration},
        {"maxDuration", &drop.maxDuration},
        {"shrinkRate", &drop.shrinkRate},
        {"minShrinkSize", &drop.minShrinkSize},
        {"rainDropStayDuration", &drop.rainDropStayDuration},
        {"rainDropFadeDuration", &drop.rainDropFadeDuration},
        {"rainDropSpacing", &drop.rainDropSpacing},
        {"rainDropScaleDown", &drop.rainDropScaleDown},
        {"rainDropOffset", &drop.rainDropOffset},
    };
    for (const auto& [key, field] : fields) json_fields::ReadFloat(s, key, field);
}

inline void BuildRaindrops(GameObject& spawnerObject, const JsonNode& s, const LookRef& look) {
    ObjectSpawner& spawner = KindSpawner(spawnerObject, s, 1.4f);
    look->recolour = RecolourRaindrops;
    spawner.spawnObjectTemplate = [look, s](GameObject& parent) -> GameObject& {
        GameObject& g = parent.CreateChild("slow_drop");
        DecorationPicture(g, "raindrop", look).SetPreserveAspect(true);
        RainDropSlow& drop = g.AddComponent<RainDropSlow>();
        ConfigureRaindrop(drop, s);
        drop.rainDropTemplate = [look](GameObject& p) -> GameObject& {
            GameObject& t = p.CreateChild("trail_drop");
            DecorationPicture(t, "circle", look);
            return t;
        };
        return g;
    };
}

inline void BuildClouds(GameObject& spawnerObject, const JsonNode& s, const LookRef& look) {
    ObjectSpawner& spawner = KindSpawner(spawnerObject, s, 6);
    spawner.spawnObjectTemplate = [look, s](GameObject& parent) -> GameObject& {
        GameObject& g = parent.CreateChild("cloud");
        DecorationPicture(g, "none", look);
        CloudImage& cloud = g.AddComponent<CloudImage>();
        cloud.minDuration = 40;
        cloud.maxDuration = 60;
        json_fields::ReadFloat(s, "minDuration", &cloud.minDuration);
        json_fields::ReadFloat(s, "maxDuration", &cloud.maxDuration);
        cloud.cloudPictures = PicturesOf(s, "pictures", {"cloud", "cloud_small"});
        return g;
    };
}

/// Circles blend between two colours of the theme rather than taking the kind's one.
inline void RecolourCircles(GameObject& spawnerObject, const JsonNode& s, DecorationLook& look) {
    for (CircleImage* c : spawnerObject.GetComponentsInChildren<CircleImage>(true)) {
        c->color1 = ThemedColor(s, "color1", look.color);
        c->color2 = ThemedColor(s, "color2", look.color);
    }
}

inline void Range(const JsonNode& s, const char* key, Vec2* range) {
    const JsonNode v = s[key];
    if (v.IsArray() && v.Count() == 2) *range = {v[0].AsFloat(range->x), v[1].AsFloat(range->y)};
}

inline void BuildCircles(GameObject& spawnerObject, const JsonNode& s, const LookRef& look) {
    ObjectSpawner& spawner = KindSpawner(spawnerObject, s, 0.6f);
    std::string picture = "circle";
    json_fields::ReadString(s, "picture", &picture);
    look->recolour = RecolourCircles;
    spawner.spawnObjectTemplate = [look, picture, s](GameObject& parent) -> GameObject& {
        GameObject& g = parent.CreateChild("circle");
        DecorationPicture(g, picture.c_str(), look);
        CircleImage& circle = g.AddComponent<CircleImage>();
        circle.color1 = ThemedColor(s, "color1", look->color);
        circle.color2 = ThemedColor(s, "color2", look->color);
        circle.sizeRange = {60, 200};
        circle.speedRange = {40, 140};
        circle.durationRange = {5, 9};
        Range(s, "sizeRange", &circle.sizeRange);
        Range(s, "speedRange", &circle.speedRange);
        Range(s, "durationRange", &circle.durationRange);
        return g;
    };
}

/// Phase circles: their lines take the theme's line colours, the glows behind them its panel
/// colours, the dots the kind's colour.
inline void RecolourPhase(GameObject& spawnerObject, const JsonNode& s, DecorationLook& look) {
    const std::vector<Color> lines = ThemedPalette(s, "lineColors");
    for (PhaseCircleImage* c : spawnerObject.GetComponentsInChildren<PhaseCircleImage>(true)) {
        c->colors = lines;
        if (c->line_image && !lines.empty())
            c->line_image->SetColor(lines[static_cast<std::size_t>(Random::Range(0, static_cast<int>(lines.size())))]);
        if (GameObject* dot = c->gameObject().FindChild("dot"))
            if (Graphic* g = dot->GetComponent<Graphic>()) g->SetColor(look.color);
    }
    const std::vector<Color> panels = ThemedPalette(s, "panelColors");
    for (PhaseImage* p : spawnerObject.GetComponentsInChildren<PhaseImage>(true)) {
        p->colors = panels;
        p->Begin();
    }
}

inline void BuildPhase(GameObject& spawnerObject, const JsonNode& s, const LookRef& look) {
    // The glows first, so that they are drawn under the circles.
    float stay = 3, phase = 4, glowSize = 900;
    json_fields::ReadFloat(s, "stayDuration", &stay);
    json_fields::ReadFloat(s, "phaseDuration", &phase);
    json_fields::ReadFloat(s, "glowSize", &glowSize);
    const std::vector<Color> panels = ThemedPalette(s, "panelColors");
    const Vec2 corners[] = {{0, 1}, {1, 0}};
    for (int i = 0; i < 2; ++i) {
        GameObject& glow = spawnerObject.CreateChild(i == 0 ? "glow_top" : "glow_bottom");
        RectTransform& r = glow.rect();
        r.SetAnchors(corners[i], corners[i]);
        r.SetPivot({0.5f, 0.5f});
        r.SetAnchoredPosition({0, 0});
        r.SetSizeDelta({glowSize, glowSize});
        DecorationPicture(glow, "glow", look);
        PhaseImage& p = glow.AddComponent<PhaseImage>();
        p.colors = panels;
        p.stayDuration = stay;
        p.phaseDuration = phase;
        p.startDelay = i * phase / 2;  // the two glows change at different moments
    }

    ObjectSpawner& spawner = KindSpawner(spawnerObject, s, 0.8f);
    float dot = 26, thickness = 3;
    json_fields::ReadFloat(s, "dotSize", &dot);
    json_fields::ReadFloat(s, "lineThickness", &thickness);
    look->recolour = RecolourPhase;
    const std::vector<Color> lines = ThemedPalette(s, "lineColors");
    spawner.spawnObjectTemplate = [look, s, lines, dot, thickness](GameObject& parent) -> GameObject& {
        // A line from the edge into the area with a dot at its inner end: the pivot sits on the
        // edge and the turn (135 degrees on the left, -45 on the right) points the line inwards.
        GameObject& g = parent.CreateChild("phase_circle");
        RectTransform& r = g.rect();
        r.SetPivot({1, 0.5f});
        r.SetSizeDelta({0, dot});  // the width is drawn per spawn
        GameObject& line = g.CreateChild("line");
        RectTransform& lr = line.rect();
        lr.SetAnchors({0, 0.5f}, {1, 0.5f});
        lr.SetPivot({0.5f, 0.5f});
        lr.SetOffsetMin({dot / 2, -thickness / 2});
        lr.SetOffsetMax({0, thickness / 2});
        Image& lineImage = DecorationPicture(line, "none", look);
        GameObject& end = g.CreateChild("dot");
        RectTransform& er = end.rect();
        er.SetAnchors({0, 0.5f}, {0, 0.5f});
        er.SetPivot({0.5f, 0.5f});
        er.SetAnchoredPosition({dot / 2, 0});
        er.SetSizeDelta({dot, dot});
        DecorationPicture(end, "circle", look);
        PhaseCircleImage& c = g.AddComponent<PhaseCircleImage>();
        c.minWidth = 140;
        c.maxWidth = 320;
        c.spacing = 110;
        c.leftYOffset = 55;
        json_fields::ReadFloat(s, "minWidth", &c.minWidth);
        json_fields::ReadFloat(s, "maxWidth", &c.maxWidth);
        json_fields::ReadFloat(s, "spacing", &c.spacing);
        json_fields::ReadFloat(s, "leftYOffset", &c.leftYOffset);
        c.colors = lines;
        c.line_image = Ref<Image>(&lineImage);
        return g;
    };
}

}  // namespace lg::ambient_setup
