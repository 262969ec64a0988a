/*
 * Turns the "menus" object of game.json into a MenuSettings value. Load reads the file and passes
 * its root to FromJson, which starts from the struct's defaults and has ReadSettings overwrite
 * fields through a key table. The "transitions" object is keyed by screen id, so FromJson walks it
 * itself and reads each screen's "show" and "hide" with a second table. One report goes through
 * all these reads and is logged at the end. A file that cannot be read, or one with no "menus"
 * object, gives a warning and the defaults.
 */
#include "app/menu_settings.h"

#include <array>
#include <limits>
#include <string>
#include <utility>

#include "app/json_fields.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "src/support/settings_table.h"

namespace lg {
namespace {

constexpr const char* kTag = "[MenuSettings] ";

using S = MenuSettings;
// Upper bound for the table entries whose numbers are limited only from below, at 0.
constexpr double kNoLimit = std::numeric_limits<double>::infinity();

/// A name out of a list, into an enum field.
template <class T, class E, std::size_t N>
typename SettingField<T>::Custom Named(E T::*field, const std::array<std::pair<const char*, E>, N>& names, const char* should) {
    // The list is captured by value because callers pass temporaries while the reader lives as
    // long as its table. Matching is exact: "Swipe" sets the field, but "swipe" runs through the
    // list and fails. A null settings checks the value without storing it, whereas why must point
    // to a string, since a failed match writes to it.
    return [field, names, should](const JsonNode& v, T* settings, std::string* why) {
        for (const auto& [name, value] : names) {
            if (v.IsString() && v.AsString() == name) {
                if (settings) settings->*field = value;
                return true;
            }
        }
        *why = should;
        // On failure the field has not been touched, so it keeps the value it had before the read.
        return false;
    };
}

template <class T>
typename SettingField<T>::Custom Curve(AnimationCurve T::*field) {
    // Reports success for whatever value it gets, so the meaning of an odd curve is left to
    // AnimationCurve::FromJson. As in Named, a null settings stores nothing.
    return [field](const JsonNode& v, T* settings, std::string*) {
        if (settings) settings->*field = AnimationCurve::FromJson(v);
        return true;
    };
}

// A new style needs its pair here, a larger array size and its name in the "should be" text of the
// "style" entry, which spells the list out by hand.
constexpr std::array<std::pair<const char*, UIAnimation::Style>, 4> kStyles{{{"Linear", UIAnimation::Style::Linear},
                                                                               {"EaseIn", UIAnimation::Style::EaseIn},
                                                                               {"EaseOut", UIAnimation::Style::EaseOut},
                                                                               {"Custom", UIAnimation::Style::Custom}}};

const SettingsTable<MenuSettings::Transition>& TransitionTable() {
    using T = MenuSettings::Transition;
    // Built on the first call and shared afterwards; both "show" and "hide" of every screen are
    // read through it.
    static const SettingsTable<T> table = {
        {"animate", &T::animate},
        {"type", Named<T>(&T::type,
                          std::array<std::pair<const char*, TransitionInfo::Type>, 2>{
                              {{"Fade", TransitionInfo::Type::Fade}, {"Swipe", TransitionInfo::Type::Swipe}}},
                          "should be Fade or Swipe")},
        {"duration", &T::duration, 0, kNoLimit},
        {"style", Named<T>(&T::style, kStyles, "should be Linear, EaseIn, EaseOut or Custom")},
        {"curve", Curve<T>(&T::curve)},
    };
    return table;
}

// A screen's entry holds its two transitions, read by the table above.
const SettingsTable<MenuSettings::ScreenTransitions> kScreenTransitionKeys = {
    {"show", SettingField<MenuSettings::ScreenTransitions>::ReadElsewhere{}},
    {"hide", SettingField<MenuSettings::ScreenTransitions>::ReadElsewhere{}},
};

}  // namespace

// A field is filled from the content only if it has an entry here. "levelList.columns" carries no
// range because FromJson raises it to 1 itself, and "transitions" is bound to no field because its
// keys are screen ids rather than fixed names.
const SettingsTable<MenuSettings>& MenuSettings::Table() {
    static const SettingsTable<MenuSettings> table = {
        {"background", &S::background},
        {"ink", &S::ink},
        {"accent", &S::accent},
        {"good", &S::good},
        {"coin", &S::coin},
        {"coinRim", &S::coinRim},
        {"key", &S::key},
        {"shadow", &S::shadow},
        {"backdrop", &S::backdrop},
        {"font", &S::font},
        {"developerPageUrl", &S::developerPageUrl},
        {"topBar.height", &S::topBarHeight, 0, kNoLimit},
        {"topBar.title", &S::title},
        {"topBar.titleFontSize", &S::titleFontSize, 0, kNoLimit},
        {"topBar.categoryFontSize", &S::categoryFontSize, 0, kNoLimit},
        {"topBar.levelFontSize", &S::levelFontSize, 0, kNoLimit},
        {"topBar.fadeDuration", &S::topBarFadeDuration, 0, kNoLimit},
        {"categoryList.width", &S::listWidth, 0, kNoLimit},
        {"categoryList.continueHeight", &S::continueHeight, 0, kNoLimit},
        {"categoryList.continueColor", &S::continueColor},
        {"categoryList.rowHeight", &S::rowHeight, 0, kNoLimit},
        {"categoryList.rowSpacing", &S::rowSpacing, 0, kNoLimit},
        {"categoryList.nameFontSize", &S::rowNameFontSize, 0, kNoLimit},
        {"levelList.columns", &S::levelColumns},
        {"levelList.tileSize", &S::tileSize, 0, kNoLimit},
        {"levelList.spacing", &S::tileSpacing, 0, kNoLimit},
        {"levelList.playableColor", &S::tilePlayable},
        {"levelList.completedColor", &S::tileCompleted},
        {"levelList.lockedColor", &S::tileLocked},
        {"popups.animType", Named<S>(&S::popupAnimType,
                                     std::array<std::pair<const char*, Popup::AnimType>, 2>{
                                         {{"Fade", Popup::AnimType::Fade}, {"Zoom", Popup::AnimType::Zoom}}},
                                     "should be Fade or Zoom")},
        {"popups.animDuration", &S::popupAnimDuration, 0, kNoLimit},
        {"popups.animCurve", Curve<S>(&S::popupAnimCurve)},
        {"transitions", SettingField<MenuSettings>::ReadElsewhere{}},
    };
    return table;
}

// Writes these five members and leaves the rest of info alone, so listeners already bound to it
// stay in place.
void MenuSettings::Transition::ApplyTo(TransitionInfo& info) const {
    info.animate = animate;
    info.animationType = type;
    info.animationDuration = duration;
    info.animationStyle = style;
    info.animationCurve = curve;
}

// Looks up with find, so asking for an unknown id adds nothing to the map. Such an id gets an
// animated Swipe of 0.35 seconds with EaseOut, both ways.
MenuSettings::ScreenTransitions MenuSettings::TransitionsOf(const std::string& screenId) const {
    auto it = transitions.find(screenId);
    return it == transitions.end() ? ScreenTransitions{} : it->second;
}

MenuSettings MenuSettings::FromJson(const JsonNode& gameJson, const std::string& file) {
    MenuSettings s;
    // A zoom that overshoots a little and settles.
    s.popupAnimCurve = AnimationCurve({{0, 0, 0, 3.2f}, {0.7f, 1.06f, 0, 0}, {1, 1, 0, 0}});
    // The popup curve is set before this check because the struct leaves it default-constructed;
    // the early return below has to carry it too.
    const JsonNode root = gameJson["menus"];
    if (!root.IsObject()) {
        Log::Warning(std::string(kTag) + "game.json has no \"menus\" section; using the defaults");
        return s;
    }
    SettingsReport report(file);
    ReadSettings(root, "menus", Table(), &s, report);
    // At least one column, whatever the content says.
    if (s.levelColumns < 1) s.levelColumns = 1;

    const JsonNode screens = root["transitions"];
    for (const std::string& id : screens.Keys()) {
        const std::string path = "menus.transitions." + id;
        // With a null target this pass stores nothing: it only holds the entry's own keys against
        // "show" and "hide". The values inside them are read by the two calls below.
        ReadSettings<ScreenTransitions>(screens[id], path, kScreenTransitionKeys, nullptr, report);
        // A fresh pair for each screen, so an entry that states only "show" gets the default
        // "hide" and not the one of the screen before it. For the id "main" the paths are
        // "menus.transitions.main.show" and ".hide".
        ScreenTransitions t;
        ReadSettings(screens[id]["show"], path + ".show", TransitionTable(), &t.show, report);
        ReadSettings(screens[id]["hide"], path + ".hide", TransitionTable(), &t.hide, report);
        s.transitions[id] = t;
    }
    // Logged after the last read, so that the report covers the transitions as well as the flat
    // keys.
    report.LogAll("MenuSettings");
    return s;
}

MenuSettings MenuSettings::Load(const std::string& contentDir) {
    Result<JsonNode> root = json_fields::ReadGameJson(contentDir);
    if (!root.ok()) {
        Log::Warning(std::string(kTag) + root.error());
        // An empty node takes the same route as a missing section, so the defaults here include
        // the popup curve.
        return FromJson(JsonNode());
    }
    // The full path replaces the default "game.json" in the report, so that it names the file that
    // was read.
    return FromJson(*root, json_fields::ContentPath(contentDir, "game.json"));
}

}  // namespace lg
