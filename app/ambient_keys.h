#pragma once
// The keys each decoration kind's settings may hold in game.json's "ambient" "kinds" entry, with
// their kinds and ranges, so that a typo ("spawnRte") or a value of the wrong kind is told at
// start-up with the key path instead of passing silently as the builder's own value.
#include <string>

#include "engine/core/json.h"
#include "src/support/settings_table.h"

namespace lg::ambient_setup {

/// Stands in for a kind's settings when they are only checked: the builders read the values
/// themselves, each into the component it sets up.
struct KindKeys {
    float number = 0;
    int whole = 0;
    std::string text;
};
using KindTable = SettingsTable<KindKeys>;

namespace keys_detail {

inline bool IsColour(const JsonNode& v) {
    Color c;
    return v.IsString() && Color::Parse(v.AsString(), &c);
}

inline bool IsColourList(const JsonNode& v) {
    if (!v.IsArray()) return false;
    for (int i = 0; i < v.Count(); ++i)
        if (!IsColour(v[i])) return false;
    return true;
}

/// A colour, or an object of colours by theme name.
inline bool ThemedColour(const JsonNode& v, KindKeys*, std::string* why) {
    bool ok = IsColour(v);
    if (v.IsObject()) {
        ok = true;
        for (const std::string& theme : v.Keys()) ok = ok && IsColour(v[theme.c_str()]);
    }
    if (!ok) *why = "should be a colour or an object of colours by theme";
    return ok;
}

/// A list of colours, or an object of such lists by theme name.
inline bool ThemedPalette(const JsonNode& v, KindKeys*, std::string* why) {
    bool ok = IsColourList(v);
    if (v.IsObject()) {
        ok = true;
        for (const std::string& theme : v.Keys()) ok = ok && IsColourList(v[theme.c_str()]);
    }
    if (!ok) *why = "should be a list of colours or an object of such lists by theme";
    return ok;
}

/// A curve's keys: a list of [time, value, in, out] or of objects with those names.
inline bool Curve(const JsonNode& v, KindKeys*, std::string* why) {
    bool ok = v.IsArray();
    for (int i = 0; ok && i < v.Count(); ++i) ok = v[i].IsArray() || v[i].IsObject();
    if (!ok) *why = "should be a list of curve keys";
    return ok;
}

inline bool PictureNames(const JsonNode& v, KindKeys*, std::string* why) {
    bool ok = v.IsArray();
    for (int i = 0; ok && i < v.Count(); ++i) ok = v[i].IsString();
    if (!ok) *why = "should be a list of picture names";
    return ok;
}

/// A [low, high] pair of numbers.
inline bool NumberPair(const JsonNode& v, KindKeys*, std::string* why) {
    const bool ok = v.IsArray() && v.Count() == 2 && v[0].IsNumber() && v[1].IsNumber();
    if (!ok) *why = "should be a pair of numbers";
    return ok;
}

}  // namespace keys_detail

namespace kind_keys {

using F = SettingField<KindKeys>;
constexpr double kNoMax = std::numeric_limits<double>::infinity();

/// What every kind takes: how often it spawns and its colour for each theme.
inline KindTable With(KindTable own) {
    own.push_back({"spawnRate", &KindKeys::number, 0});
    own.push_back({"color", F::Custom(keys_detail::ThemedColour)});
    own.push_back({"colors", F::Custom(keys_detail::ThemedColour)});
    return own;
}

inline F Size(std::string_view key) { return {key, &KindKeys::number, 0, kNoMax}; }
inline F Any(std::string_view key) { return {key, &KindKeys::number}; }

inline const KindTable& Snow() {
    static const KindTable t = With({Size("minSize"), Size("maxSize"), Size("minDuration"), Size("maxDuration"),
                                     Size("minSwayAmount"), Size("maxSwayAmount"), Size("minSwayDuration"),
                                     Size("maxSwayDuration"), {"swayAnimCurve", F::Custom(keys_detail::Curve)}});
    return t;
}

inline const KindTable& Stars() {
    static const KindTable t = With({Size("minSize"), Size("maxSize"), Size("minDuration"), Size("maxDuration")});
    return t;
}

inline const KindTable& Bubbles() {
    static const KindTable t = With({{"minBubbleGroupSize", &KindKeys::whole, 0, kNoMax},
                                     {"maxBubbleGroupSize", &KindKeys::whole, 0, kNoMax},
                                     Any("minBubbleOffset"), Any("maxBubbleOffset"), Size("minSize"), Size("maxSize"),
                                     Size("minDuration"), Size("maxDuration"),
                                     {"floatAnimCurve", F::Custom(keys_detail::Curve)},
                                     {"swayAnimCurve", F::Custom(keys_detail::Curve)}});
    return t;
}

inline const KindTable& Connections() {
    static const KindTable t = With({Size("dotLineThreshold1"), Size("dotLineThreshold2"), Any("speed"),
                                     Size("fadeDuration"), Size("dotSize"), Size("lineThickness"),
                                     Size("lineRoundness")});
    return t;
}

inline const KindTable& Leaves() {
    static const KindTable t = With({Size("minScale"), Size("maxScale"), Any("rotationAmount"), Size("rotationDuration"),
                                     Size("fallDuration"), Any("fallOffset"),
                                     {"rotationAnimCurve", F::Custom(keys_detail::Curve)},
                                     {"pictures", F::Custom(keys_detail::PictureNames)}});
    return t;
}

inline const KindTable& Rain() {
    static const KindTable t = With({Size("minDuration"), Size("maxDuration"), Size("minScale"), Size("maxScale"),
                                     {"picture", &KindKeys::text}});
    return t;
}

inline const KindTable& Raindrops() {
    static const KindTable t = With({Size("minSize"), Size("maxSize"), Size("minDuration"), Size("maxDuration"),
                                     Size("shrinkRate"), Size("minShrinkSize"), Size("rainDropStayDuration"),
                                     Size("rainDropFadeDuration"), Size("rainDropSpacing"), Size("rainDropScaleDown"),
                                     Any("rainDropOffset")});
    return t;
}

inline const KindTable& Clouds() {
    static const KindTable t = With({Size("minDuration"), Size("maxDuration"),
                                     {"pictures", F::Custom(keys_detail::PictureNames)}});
    return t;
}

inline const KindTable& Circles() {
    static const KindTable t = With({{"picture", &KindKeys::text},
                                     {"color1", F::Custom(keys_detail::ThemedColour)},
                                     {"color2", F::Custom(keys_detail::ThemedColour)},
                                     {"sizeRange", F::Custom(keys_detail::NumberPair)},
                                     {"speedRange", F::Custom(keys_detail::NumberPair)},
                                     {"durationRange", F::Custom(keys_detail::NumberPair)}});
    return t;
}

inline const KindTable& Phase() {
    static const KindTable t = With({Size("stayDuration"), Size("phaseDuration"), Size("glowSize"), Size("dotSize"),
                                     Size("lineThickness"), Size("minWidth"), Size("maxWidth"), Any("spacing"),
                                     Any("leftYOffset"), {"lineColors", F::Custom(keys_detail::ThemedPalette)},
                                     {"panelColors", F::Custom(keys_detail::ThemedPalette)}});
    return t;
}

}  // namespace kind_keys

}  // namespace lg::ambient_setup
