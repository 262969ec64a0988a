#pragma once
// What the decoration kinds of the living backgrounds share: the colour of a kind for the active
// theme (from its settings in game.json), its pictures and curves.
#include <memory>
#include <string>
#include <vector>

#include "app/game_screen_settings.h"
#include "app/json_fields.h"
#include "engine/core/game_object.h"
#include "engine/core/json.h"
#include "engine/ui/animation_curve.h"
#include "engine/ui/image.h"
#include "src/theme/theme_manager.h"

namespace lg::ambient_setup {

/// The colour a kind's pictures are drawn in, shared by the kind's template and its copies so that
/// a theme change recolours what is on screen and what comes next.
struct DecorationLook {
    Color color = Color(1, 1, 1, 0.5f);
    /// For a kind whose pictures do not all take `color`: recolours the spawner's copies (and what
    /// they hand on) on a theme change, instead of painting every picture in `color`.
    void (*recolour)(GameObject& spawnerObject, const JsonNode& settings, DecorationLook& look) = nullptr;
};
using LookRef = std::shared_ptr<DecorationLook>;

/// A picture that follows the kind's colour and never takes the pointer.
inline Image& DecorationPicture(GameObject& g, const char* sprite, const LookRef& look) {
    Image& image = g.AddComponent<Image>();
    image.SetSprite(GameScreenSettings::ResolveSprite(sprite));
    image.SetColor(look->color);
    image.SetRaycastTarget(false);
    return image;
}

/// A curve read from the settings (keys as AnimationCurve::FromJson takes them), else fallback.
inline AnimationCurve CurveOf(const JsonNode& settings, const char* key, AnimationCurve fallback) {
    if (!settings.Has(key)) return fallback;
    AnimationCurve c = AnimationCurve::FromJson(settings[key]);
    return c.length() > 0 ? c : fallback;
}

/// The active theme's name ("" when themes are off).
inline std::string ActiveThemeName() {
    const ThemeManager* m = ThemeManager::Exists() ? ThemeManager::Instance() : nullptr;
    if (m && m->Enabled() && !m->Themes().empty()) return m->ActiveTheme().name;
    return {};
}

/// A colour setting for the active theme: settings[key] is a colour, or an object of colours by
/// theme name. Anything else (or no entry for the theme) keeps the fallback.
inline Color ThemedColor(const JsonNode& settings, const char* key, Color fallback) {
    if (!settings.Has(key)) return fallback;
    const JsonNode v = settings[key];
    Color c = fallback;
    if (v.IsObject()) {
        const std::string theme = ActiveThemeName();
        if (!theme.empty() && v.Has(theme.c_str())) {
            Color parsed;
            if (Color::Parse(v[theme.c_str()].AsString(), &parsed)) c = parsed;
        }
    } else if (!json_fields::ReadColor(settings, key, &c)) {
        c = fallback;
    }
    return c;
}

/// A list of colours for the active theme: settings[key] is an array of colours, or an object of
/// such arrays by theme name. Entries that are not colours are skipped.
inline std::vector<Color> ThemedPalette(const JsonNode& settings, const char* key) {
    std::vector<Color> out;
    JsonNode list = settings[key];
    if (list.IsObject()) {
        const std::string theme = ActiveThemeName();
        list = theme.empty() ? JsonNode() : list[theme.c_str()];
    }
    if (!list.IsArray()) return out;
    for (int i = 0; i < list.Count(); ++i) {
        Color c;
        if (Color::Parse(list[i].AsString(), &c)) out.push_back(c);
    }
    return out;
}

/// The colour a kind's settings give for the active theme: "colors" by theme name, else "color".
inline Color LookColorFor(const JsonNode& settings, Color fallback) {
    Color c = fallback;
    if (!json_fields::ReadColor(settings, "color", &c)) c = fallback;
    const ThemeManager* m = ThemeManager::Exists() ? ThemeManager::Instance() : nullptr;
    if (m && m->Enabled() && !m->Themes().empty() && settings["colors"].IsObject()) {
        Color themed = c;
        if (json_fields::ReadColor(settings["colors"], m->ActiveTheme().name.c_str(), &themed)) c = themed;
    }
    return c;
}

}  // namespace lg::ambient_setup
