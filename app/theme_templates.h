#pragma once
// The object templates the themes of content/game.json name for their template slots, drawn
// from the procedural sprites. "night_sky": a scatter of faint, still stars over a screen's
// background, kept below the top bar so that no label on the background sits on one.
#include <string>

#include "app/game_screen_settings.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace lg::theme_templates {

/// A round picture of the given size at a point of the parent given as a fraction of it (from the
/// top left), never taking the pointer.
inline Image& Dot(GameObject& parent, const char* name, Vec2 fromTopLeft, Vec2 offset, float size, Color color) {
    GameObject& g = parent.CreateChild(name);
    RectTransform& r = g.rect();
    r.SetAnchors({fromTopLeft.x, 1 - fromTopLeft.y}, {fromTopLeft.x, 1 - fromTopLeft.y});
    r.SetPivot({0.5f, 0.5f});
    r.SetAnchoredPosition(offset);
    r.SetSizeDelta({size, size});
    Image& image = g.AddComponent<Image>();
    image.SetSprite(GameScreenSettings::ResolveSprite("circle"));
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

inline GameObject& NightSky(GameObject& parent) {
    GameObject& sky = parent.CreateChild("night_sky");
    RectTransform& r = sky.rect();
    r.SetAnchors({0, 0}, {1, 1});
    r.SetPivot({0.5f, 0.5f});
    r.SetOffsetMin({0, 0});
    r.SetOffsetMax({0, 0});
    // Stars: fixed places (a fraction of the screen from its top left), sizes and brightness.
    struct Star {
        float x, y, size, alpha;
    };
    static constexpr Star kStars[] = {
        {0.07f, 0.21f, 9, 0.45f},  {0.31f, 0.18f, 6, 0.3f},   {0.55f, 0.24f, 8, 0.35f}, {0.12f, 0.38f, 6, 0.25f},
        {0.93f, 0.30f, 7, 0.3f},   {0.45f, 0.41f, 10, 0.28f}, {0.76f, 0.47f, 6, 0.3f},  {0.04f, 0.56f, 8, 0.35f},
        {0.27f, 0.63f, 6, 0.22f},  {0.96f, 0.61f, 9, 0.35f},  {0.62f, 0.70f, 7, 0.25f}, {0.16f, 0.79f, 10, 0.3f},
        {0.86f, 0.83f, 6, 0.28f},  {0.41f, 0.88f, 8, 0.3f},   {0.05f, 0.95f, 6, 0.25f}, {0.71f, 0.94f, 9, 0.32f},
    };
    for (const Star& s : kStars) Dot(sky, "star", {s.x, s.y}, {0, 0}, s.size, Color(1, 1, 1, s.alpha));
    return sky;
}

/// The template of this name ("none" is no template); false for a name no template has.
inline bool TemplateNamed(const std::string& name, Prefab* out) {
    if (name == "none") {
        *out = nullptr;
        return true;
    }
    if (name == "night_sky") {
        *out = [](GameObject& parent) -> GameObject& { return NightSky(parent); };
        return true;
    }
    return false;
}

}  // namespace lg::theme_templates
