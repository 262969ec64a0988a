/*
 * Builds a MenuSettings by laying the "menus" section of game.json over the defaults of the
 * struct. Load reads the file and passes its root to FromJson; when the read fails it passes an
 * empty node instead, so a missing file and a missing section both end in the same defaults.
 * Problems in the values are logged as warnings and loading goes on. Later a screen's motion is
 * looked up with TransitionsOf and copied onto its TransitionInfo with ApplyTo.
 */
#include "app/menu_settings.h"

#include "app/json_fields.h"
#include "engine/core/files.h"
#include "engine/core/log.h"

namespace lg {
namespace {

constexpr const char* kTag = "[MenuSettings] ";

using json_fields::ReadBool;
using json_fields::ReadFloat;
using json_fields::ReadInt;
using json_fields::ReadString;

// A false result from json_fields becomes a warning that names the key and the text found there,
// and the remaining fields are still read.
void ReadColor(const JsonNode& n, const char* key, Color* out) {
    if (!json_fields::ReadColor(n, key, out))
        Log::Warning(std::string(kTag) + "Bad colour for " + key + ": " + n[key].AsString());
}

// An absent key or an unknown name leaves *out as it was; only the unknown name is logged. The
// match is case-sensitive, so "easeOut" is refused while "EaseOut" is taken.
void ReadStyle(const JsonNode& n, const char* key, UIAnimation::Style* out) {
    if (!n.Has(key)) return;
    const std::string v = n[key].AsString();
    if (v == "Linear") *out = UIAnimation::Style::Linear;
    else if (v == "EaseIn") *out = UIAnimation::Style::EaseIn;
    else if (v == "EaseOut") *out = UIAnimation::Style::EaseOut;
    else if (v == "Custom") *out = UIAnimation::Style::Custom;
    else Log::Warning(std::string(kTag) + "Unknown animation style " + v);
}

// t comes in holding the defaults and is returned with the stated fields replaced. An object with
// just "duration": 0.2 therefore still swipes with EaseOut.
MenuSettings::Transition ReadTransition(const JsonNode& n, MenuSettings::Transition t) {
    if (!n.IsObject()) return t;
    ReadBool(n, "animate", &t.animate);
    if (n.Has("type")) {
        const std::string v = n["type"].AsString();
        if (v == "Fade") t.type = TransitionInfo::Type::Fade;
        else if (v == "Swipe") t.type = TransitionInfo::Type::Swipe;
        else Log::Warning(std::string(kTag) + "Unknown transition type " + v);
    }
    ReadFloat(n, "duration", &t.duration);
    ReadStyle(n, "style", &t.style);
    if (n.Has("curve")) t.curve = AnimationCurve::FromJson(n["curve"]);
    return t;
}

}  // namespace

// Writes the five motion fields and nothing else, so event listeners already bound on info are
// kept.
void MenuSettings::Transition::ApplyTo(TransitionInfo& info) const {
    info.animate = animate;
    info.animationType = type;
    info.animationDuration = duration;
    info.animationStyle = style;
    info.animationCurve = curve;
}

// Uses find because the method is const and an unknown id must not add an entry. Such an id gets a
// 0.35 second EaseOut swipe for both show and hide.
MenuSettings::ScreenTransitions MenuSettings::TransitionsOf(const std::string& screenId) const {
    auto it = transitions.find(screenId);
    return it == transitions.end() ? ScreenTransitions{} : it->second;
}

MenuSettings MenuSettings::FromJson(const JsonNode& gameJson) {
    // The popup curve is set ahead of the early return below, so settings without a "menus"
    // section get it too.
    MenuSettings s;
    // A zoom that overshoots a little and settles.
    s.popupAnimCurve = AnimationCurve({{0, 0, 0, 3.2f}, {0.7f, 1.06f, 0, 0}, {1, 1, 0, 0}});
    const JsonNode root = gameJson["menus"];
    if (!root.IsObject()) {
        Log::Warning(std::string(kTag) + "game.json has no \"menus\" section; using the defaults");
        return s;
    }
    ReadColor(root, "background", &s.background);
    ReadColor(root, "ink", &s.ink);
    ReadColor(root, "accent", &s.accent);
    ReadColor(root, "good", &s.good);
    ReadColor(root, "coin", &s.coin);
    ReadColor(root, "coinRim", &s.coinRim);
    ReadColor(root, "key", &s.key);
    ReadColor(root, "shadow", &s.shadow);
    ReadColor(root, "backdrop", &s.backdrop);
    ReadString(root, "font", &s.font);
    ReadString(root, "developerPageUrl", &s.developerPageUrl);

    const JsonNode bar = root["topBar"];
    ReadFloat(bar, "height", &s.topBarHeight);
    ReadString(bar, "title", &s.title);
    ReadInt(bar, "titleFontSize", &s.titleFontSize);
    ReadInt(bar, "categoryFontSize", &s.categoryFontSize);
    ReadInt(bar, "levelFontSize", &s.levelFontSize);
    ReadFloat(bar, "fadeDuration", &s.topBarFadeDuration);

    const JsonNode home = root["categoryList"];
    ReadFloat(home, "width", &s.listWidth);
    ReadFloat(home, "continueHeight", &s.continueHeight);
    ReadColor(home, "continueColor", &s.continueColor);
    ReadFloat(home, "rowHeight", &s.rowHeight);
    ReadFloat(home, "rowSpacing", &s.rowSpacing);
    ReadInt(home, "nameFontSize", &s.rowNameFontSize);

    const JsonNode levels = root["levelList"];
    ReadInt(levels, "columns", &s.levelColumns);
    // Zero or a negative count becomes 1, so users of levelColumns can divide by it.
    if (s.levelColumns < 1) s.levelColumns = 1;
    ReadFloat(levels, "tileSize", &s.tileSize);
    ReadFloat(levels, "spacing", &s.tileSpacing);
    ReadColor(levels, "playableColor", &s.tilePlayable);
    ReadColor(levels, "completedColor", &s.tileCompleted);
    ReadColor(levels, "lockedColor", &s.tileLocked);

    const JsonNode popups = root["popups"];
    if (popups.Has("animType")) {
        const std::string v = popups["animType"].AsString();
        if (v == "Fade") s.popupAnimType = Popup::AnimType::Fade;
        else if (v == "Zoom") s.popupAnimType = Popup::AnimType::Zoom;
        else Log::Warning(std::string(kTag) + "Unknown popup animation " + v);
    }
    ReadFloat(popups, "animDuration", &s.popupAnimDuration);
    // A stated curve replaces the overshooting one from above as a whole; their points are not
    // merged.
    if (popups.Has("animCurve")) s.popupAnimCurve = AnimationCurve::FromJson(popups["animCurve"]);

    const JsonNode screens = root["transitions"];
    for (const std::string& id : screens.Keys()) {
        // A fresh pair for each id keeps one screen's values from leaking into the next. A screen
        // that states only "show" keeps the default hide.
        ScreenTransitions t;
        t.show = ReadTransition(screens[id]["show"], t.show);
        t.hide = ReadTransition(screens[id]["hide"], t.hide);
        s.transitions[id] = t;
    }
    return s;
}

// The caller gets usable settings even when the read fails. That case logs the read error first
// and then FromJson's warning about the missing section.
MenuSettings MenuSettings::Load(const std::string& contentDir) {
    Result<JsonNode> root = json_fields::ReadGameJson(contentDir);
    if (!root.ok()) {
        Log::Warning(std::string(kTag) + root.error());
        return FromJson(JsonNode());
    }
    return FromJson(*root);
}

}  // namespace lg
