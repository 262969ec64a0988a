#pragma once
// The themes of content/game.json ("themes" section) wired into the scene: the theme manager with
// its declared colour slots and themes, the player's last choice restored, and the colour slots
// attached to the graphics the builders make.
//
// The builders keep passing today's (first theme's) colours. A picture or label whose colour is one
// of the first theme's tagged slot colours gets a ThemeColorBehaviour for that slot, keeping the
// alpha it was given, so a softened caption stays softened in every theme. White is used for too
// many different things to be matched; the few white surfaces that follow the theme are tagged by
// name with Themed().
#include <functional>
#include <string>
#include <vector>

#include "app/game_screen_settings.h"
#include "app/json_fields.h"
#include "app/theme_templates.h"
#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/graphic.h"
#include "src/theme/theme_color_behaviour.h"
#include "src/theme/theme_image_behaviour.h"
#include "src/theme/theme_template_behaviour.h"
#include "src/support/settings_table.h"
#include "src/theme/theme_manager.h"

namespace lg::theme_setup {

/// The slots whose first-theme colour is matched on every picture and label the builders make.
inline const std::vector<std::string>& TaggedSlots() {
    static const std::vector<std::string> slots = {"background", "ink", "button", "tileCompleted", "tileLocked", "shadow"};
    return slots;
}

struct Palette {
    std::vector<std::pair<std::string, Color>> tagged;  // slot, first theme's colour
    bool active = false;
};

inline Palette& CurrentPalette() {
    static Palette palette;
    return palette;
}

inline bool SameRgb(Color a, Color b) {
    auto byte = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
    return byte(a.r) == byte(b.r) && byte(a.g) == byte(b.g) && byte(a.b) == byte(b.b);
}

/// Lets a graphic follow the theme's colour for a slot.
inline ThemeColorBehaviour& Themed(Graphic& graphic, const std::string& slot, bool keepAlpha = true) {
    auto& b = graphic.gameObject().AddComponent<ThemeColorBehaviour>();
    b.id = slot;
    b.keepAlpha = keepAlpha;
    return b;
}

/// Lets an image show the theme's picture for a slot.
inline ThemeImageBehaviour& ThemedPicture(Image& image, const std::string& slot) {
    auto& b = image.gameObject().AddComponent<ThemeImageBehaviour>();
    b.id = slot;
    return b;
}

/// Lets an element hold a copy of the theme's template for a slot.
inline ThemeTemplateBehaviour& ThemedTemplate(GameObject& element, const std::string& slot) {
    auto& b = element.AddComponent<ThemeTemplateBehaviour>();
    b.id = slot;
    return b;
}

/// A builder's colour, and the theme slot it stands for when it follows the theme: a label in the
/// game's ink says {"ink", m.ink}, so that it takes the ink of every theme.
struct Paint {
    Color color;
    const char* slot = nullptr;
    Paint(Color c) : color(c) {}  // NOLINT: a plain colour stays as it is in every theme
    Paint(const char* themeSlot, Color c) : color(c), slot(themeSlot) {}
};

/// Called by the picture and label builders with the colour they were given. A colour that names
/// its slot follows it; one that does not is still matched against the first theme's colours
/// until every builder names its slots.
inline void Tag(Graphic& graphic, const Paint& paint) {
    const Palette& p = CurrentPalette();
    if (!p.active) return;
    if (paint.slot) {
        Themed(graphic, paint.slot);
        return;
    }
    const Color designed = paint.color;
    for (const auto& [slot, colour] : p.tagged)
        if (SameRgb(colour, designed)) {
            Themed(graphic, slot);
            return;
        }
}

/// The active theme's colour for a slot, or fallback.
inline Color ColorOf(const std::string& slot, Color fallback) {
    ThemeManager* m = ThemeManager::Exists() ? ThemeManager::Instance() : nullptr;
    if (!m || !m->Enabled()) return fallback;
    std::optional<ThemeItem> item;
    std::optional<ThemeManager::ItemId> id;
    if (!m->GetThemeItem(slot, item, id) || id->type != ThemeManager::Type::Color) return fallback;
    return item->color;
}

/// The active theme's palette of this name; empty when themes are off or it has none.
inline std::vector<Color> PaletteOf(const std::string& name) {
    ThemeManager* m = ThemeManager::Exists() ? ThemeManager::Instance() : nullptr;
    if (!m || !m->Enabled() || m->ActiveThemeIndex() < 0) return {};
    const auto& palettes = m->ActiveTheme().palettes;
    const auto found = palettes.find(name);
    return found == palettes.end() ? std::vector<Color>{} : found->second;
}

/// Index of the theme with this name, or -1.
inline int IndexOf(const ThemeManager& m, const std::string& name) {
    for (std::size_t i = 0; i < m.Themes().size(); ++i)
        if (m.Themes()[i].name == name) return static_cast<int>(i);
    return -1;
}

/// The section's own keys; its slot list and its themes have tables below.
inline const SettingsTable<ThemeManager>& ThemeSectionTable() {
    using F = SettingField<ThemeManager>;
    static const SettingsTable<ThemeManager> table = {
        {"enabled", &ThemeManager::themesEnabled},
        {"ids", F::ReadElsewhere{}},
        {"list", F::ReadElsewhere{}},
        // Read by the contrast test of the shipped content, not by the game.
        {"contrast", F::ReadElsewhere{}},
    };
    return table;
}

/// A declared slot: its id and its type (Color, Image or Template), read below.
inline const SettingsTable<ThemeManager::ItemId>& ThemeSlotTable() {
    using F = SettingField<ThemeManager::ItemId>;
    static const SettingsTable<ThemeManager::ItemId> table = {{"id", F::ReadElsewhere{}}, {"type", F::ReadElsewhere{}}};
    return table;
}

/// One theme: its name and lock as fields; its slot values and palettes, keyed by slot, read below.
inline const SettingsTable<Theme>& ThemeEntryTable() {
    using F = SettingField<Theme>;
    static const SettingsTable<Theme> table = {
        {"name", &Theme::name},
        {"isLocked", &Theme::isLocked},
        {"colors", F::ReadElsewhere{}},
        {"images", F::ReadElsewhere{}},
        {"templates", F::ReadElsewhere{}},
        {"palettes", F::ReadElsewhere{}},
    };
    return table;
}

/// Reads the "themes" section into the manager. Each theme gives its colour slots in "colors"
/// ("#RRGGBBAA"), its picture slots in "images" (a sprite name, "none" for a plain rectangle) and
/// its template slots in "templates" (a template name, "none" for nothing). A theme missing a
/// slot's value, or naming a picture or template there is none of, is logged and dropped, so
/// every theme kept has a value for every slot.
inline void ReadThemes(const JsonNode& gameJson, ThemeManager& m, const std::string& file = "game.json") {
    const JsonNode root = gameJson["themes"];
    if (!root.IsObject()) return;
    SettingsReport report(file);
    ReadSettings(root, "themes", ThemeSectionTable(), &m, report);
    const JsonNode ids = root["ids"];
    for (int i = 0; i < ids.Count(); ++i) {
        ReadSettings<ThemeManager::ItemId>(ids[i], "themes.ids[" + std::to_string(i) + "]", ThemeSlotTable(), nullptr, report);
        const std::string type = ids[i]["type"].AsString("Color");
        ThemeManager::ItemId id{ids[i]["id"].AsString(), ThemeManager::Type::Color};
        if (type == "Image") id.type = ThemeManager::Type::Image;
        else if (type == "Template") id.type = ThemeManager::Type::Template;
        else if (type != "Color") Log::Warning("ThemeSetup", "Unknown theme slot type " + type);
        m.ids.push_back(id);
    }
    const JsonNode list = root["list"];
    for (int t = 0; t < list.Count(); ++t) {
        const JsonNode n = list[t];
        Theme theme;
        ReadSettings(n, "themes.list[" + std::to_string(t) + "]", ThemeEntryTable(), &theme, report);
        bool complete = true;
        for (const ThemeManager::ItemId& id : m.ids) {
            ThemeItem item;
            std::string fault;
            if (id.type == ThemeManager::Type::Color) {
                if (!json_fields::ReadColor(n["colors"], id.id.c_str(), &item.color)) fault = "no good colour";
            } else if (id.type == ThemeManager::Type::Image) {
                const std::string sprite = n["images"][id.id].AsString();
                if (sprite.empty()) fault = "no picture";
                else if (sprite != "none" && !(item.image = GameScreenSettings::ResolveSprite(sprite)))
                    fault = "an unknown picture \"" + sprite + "\"";
            } else {
                const std::string name = n["templates"][id.id].AsString();
                if (name.empty()) fault = "no template";
                else if (!theme_templates::TemplateNamed(name, &item.objectTemplate))
                    fault = "an unknown template \"" + name + "\"";
            }
            if (!fault.empty()) {
                Log::Warning("ThemeSetup", "Theme \"" + theme.name + "\" has " + fault + " for \"" + id.id + "\"; it is left out");
                complete = false;
            }
            theme.themeItems.push_back(item);
        }
        // "palettes": lists of colours by name; entries that are not colours are logged and skipped.
        const JsonNode palettes = n["palettes"];
        for (const std::string& name : palettes.IsObject() ? palettes.Keys() : std::vector<std::string>{}) {
            const JsonNode list = palettes[name.c_str()];
            std::vector<Color> colours;
            for (int i = 0; i < list.Count(); ++i) {
                Color c;
                if (Color::Parse(list[i].AsString(), &c)) colours.push_back(c);
                else Log::Warning("ThemeSetup", "Theme \"" + theme.name + "\" has a palette \"" + name + "\" entry that is no colour; it is skipped");
            }
            if (!colours.empty()) theme.palettes[name] = std::move(colours);
        }
        if (complete) m.themes.push_back(std::move(theme));
    }
    report.LogAll("ThemeSetup");
}

/// Makes the theme manager (after the save manager), reads the themes, restores the player's last
/// choice and arms the builders' tagging with the first theme's colours.
inline ThemeManager& AddThemeManager(Scene& scene, const std::string& contentDir) {
    ThemeManager& m = scene.CreateRoot("theme_manager").AddComponent<ThemeManager>();
    if (auto text = ReadTextFile(contentDir + "/game.json"); text.ok())
        if (auto json = JsonNode::Parse(*text); json.ok()) ReadThemes(*json, m, contentDir + "/game.json");
    if (m.Themes().empty()) m.themesEnabled = false;
    // The player's choice sticks from one launch to the next.
    m.restoreSavedTheme = true;
    Palette& p = CurrentPalette();
    p = Palette{};
    if (m.Enabled()) {
        p.active = true;
        for (const std::string& slot : TaggedSlots()) {
            for (std::size_t i = 0; i < m.ids.size(); ++i)
                if (m.ids[i].id == slot && m.ids[i].type == ThemeManager::Type::Color)
                    p.tagged.emplace_back(slot, m.Themes()[0].themeItems[i].color);
        }
    }
    return m;
}

/// Calls apply now and whenever the theme changes, for colours a component keeps itself.
class ThemeFollower : public Component, public IThemeBehaviour {
public:
    std::function<void()> apply;
    void Start() override {
        ThemeManager* m = ThemeManager::Exists() ? ThemeManager::Instance() : nullptr;
        if (!m || !m->Enabled()) return;
        m->Register(*this);
        if (apply) apply();
    }
    void NotifyThemeChanged() override {
        if (apply) apply();
    }
};

}  // namespace lg::theme_setup
