/*
 * Turns the "game_screen" section of the game's JSON into a filled settings struct, and turns
 * sprite names from those settings into shared generated sprites. Load reads the file and passes
 * the result to FromJson, which starts from the defaults and lets ReadSettings lay the section
 * over them, guided by Table. A file that cannot be read takes the same path with an empty node,
 * so both cases end in the same defaults. Sprites are not made during loading: the settings keep
 * names, and ResolveSprite builds each shape when it is first asked for.
 */
#include "app/game_screen_settings.h"

#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/json_fields.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/ui/procedural_sprites.h"
#include "src/support/settings_table.h"

namespace lg {
namespace {

constexpr const char* kTag = "[GameScreenSettings] ";

using S = GameScreenSettings;
using F = SettingField<GameScreenSettings>;
// Used as the upper bound where just the lower one matters: such sizes may not be negative but
// have no maximum.
constexpr double kNoLimit = std::numeric_limits<double>::infinity();

/// [x, y].
F::Custom Pair(Vec2 S::*field) {
    // Like the other custom readers here, this one checks the value in full before it writes, so a
    // refused value leaves the field alone. A null s means that the value is checked without being
    // stored, so the verdict must not depend on s.
    return [field](const JsonNode& v, S* s, std::string* why) {
        if (!v.IsArray() || v.Count() != 2 || !v[0].IsNumber() || !v[1].IsNumber()) {
            *why = "should be two numbers, [x, y]";
            return false;
        }
        if (s) s->*field = {v[0].AsFloat(), v[1].AsFloat()};
        return true;
    };
}
/// [left, right, top, bottom].
F::Custom FourMargins(GameScreenSettings::Margins S::*field) {
    return [field](const JsonNode& v, S* s, std::string* why) {
        bool whole = v.IsArray() && v.Count() == 4;
        // Comparing the number with its integer form refuses fractions: 24.0 passes, 24.5 does
        // not. The loop condition tests whole first, so a value that is not an array of four is
        // never indexed. Negative margins are accepted.
        for (int i = 0; whole && i < 4; ++i) whole = v[i].IsNumber() && v[i].AsDouble() == v[i].AsInt();
        if (!whole) {
            *why = "should be four whole numbers, [left, right, top, bottom]";
            return false;
        }
        if (s) s->*field = {v[0].AsInt(), v[1].AsInt(), v[2].AsInt(), v[3].AsInt()};
        return true;
    };
}
/// A list of colours; one that is not a colour refuses the list.
F::Custom ColorList(std::vector<Color> S::*field) {
    return [field](const JsonNode& v, S* s, std::string* why) {
        // Collected in a local list so that the field keeps its old colours if a later entry turns
        // out to be bad.
        std::vector<Color> colors;
        for (int i = 0; v.IsArray() && i < v.Count(); ++i) {
            Color c;
            if (!v[i].IsString() || !Color::Parse(v[i].AsString(), &c)) break;
            colors.push_back(c);
        }
        // The loop stops at the first bad entry, which leaves fewer colours than entries. With
        // three entries and a bad second one, one colour is compared with a count of three and the
        // list is refused. An empty array passes and replaces the default colours with none.
        if (!v.IsArray() || static_cast<int>(colors.size()) != v.Count()) {
            *why = "should be a list of colours";
            return false;
        }
        if (s) s->*field = std::move(colors);
        return true;
    };
}

}  // namespace

// Built on the first call and shared afterwards. Each row ties a dotted key to a field, with an
// optional lowest and highest value or a custom reader. Positions and offsets such as
// selectedWord.top and grid.highlightExtraSize carry no range, since they may be negative; the
// latter is -30 by default. A new field needs a row here, or the JSON cannot set it.
const SettingsTable<GameScreenSettings>& GameScreenSettings::Table() {
    static const SettingsTable<GameScreenSettings> table = {
        {"background", &S::background},
        {"ink", &S::ink},
        {"header.height", &S::headerHeight, 0, kNoLimit},
        {"header.font", &S::titleFont},
        {"header.titleFontSize", &S::titleFontSize, 0, kNoLimit},
        {"header.counterFontSize", &S::counterFontSize, 0, kNoLimit},
        {"selectedWord.font", &S::selectedWordFont},
        {"selectedWord.fontSize", &S::selectedWordFontSize, 0, kNoLimit},
        {"selectedWord.textColor", &S::selectedWordTextColor},
        {"selectedWord.image", &S::selectedWordImage},
        {"selectedWord.top", &S::selectedWordTop},
        {"selectedWord.height", &S::selectedWordHeight, 0, kNoLimit},
        {"selectedWord.padding", &S::selectedWordPadding, 0, kNoLimit},
        {"grid.panelImage", &S::panelImage},
        {"grid.panelShadowImage", &S::panelShadowImage},
        {"grid.panelColor", &S::panelColor},
        {"grid.panelSize", &S::panelSize, 0, kNoLimit},
        {"grid.panelPadding", &S::panelPadding, 0, kNoLimit},
        {"grid.maxCellSize", &S::maxCellSize, 0, kNoLimit},
        {"grid.letterFont", &S::letterFont},
        {"grid.letterFontSize", &S::letterFontSize, 0, kNoLimit},
        {"grid.letterColor", &S::letterColor},
        {"grid.letterHighlightedColor", &S::letterHighlightedColor},
        {"grid.letterOffsetInCell", Pair(&S::letterOffsetInCell)},
        {"grid.highlightPosition", F::Custom([](const JsonNode& v, S* s, std::string* why) {
             // A value that is not a string becomes an empty one, which matches neither name, so
             // the test below refuses it with the same message. The names are case-sensitive.
             const std::string where = v.IsString() ? v.AsString() : std::string();
             if (where != "BelowLetters" && where != "AboveLetters") {
                 *why = "should be BelowLetters or AboveLetters";
                 return false;
             }
             if (s) s->highlightBelowLetters = where == "BelowLetters";
             return true;
         })},
        {"grid.highlightImage", &S::highlightImage},
        {"grid.highlightExtraSize", &S::highlightExtraSize},
        {"grid.highlightColors", ColorList(&S::highlightColors)},
        {"grid.highlightLetterImage", &S::highlightLetterImage},
        {"grid.highlightLetterSize", &S::highlightLetterSize, 0, kNoLimit},
        {"grid.highlightLetterColor", &S::highlightLetterColor},
        {"wordList.height", &S::wordListHeight, 0, kNoLimit},
        {"wordList.bottom", &S::wordListBottom},
        {"wordList.width", &S::wordListWidth, 0, kNoLimit},
        {"wordList.panelImage", &S::wordListPanelImage},
        {"wordList.panelColor", &S::wordListPanelColor},
        {"wordList.coverImage", &S::coverImage},
        {"wordList.rows", &S::wordListRows, 0, kNoLimit},
        {"wordList.spacing", &S::wordListSpacing, 0, kNoLimit},
        {"wordList.padding", FourMargins(&S::wordListPadding)},
        {"wordList.itemImage", &S::wordItemImage},
        {"wordList.itemColor", &S::wordItemColor},
        {"wordList.itemPadding", FourMargins(&S::wordItemPadding)},
        {"wordList.font", &S::wordFont},
        {"wordList.fontSize", &S::wordFontSize, 0, kNoLimit},
        {"wordList.textColor", &S::wordTextColor},
        {"wordList.foundIndicatorColor", &S::foundIndicatorColor},
        {"wordList.foundIndicatorThickness", &S::foundIndicatorThickness, 0, kNoLimit},
        {"complete.text", &S::completeText},
        {"complete.fontSize", &S::completeFontSize, 0, kNoLimit},
        {"complete.color", &S::completeColor},
        {"complete.celebrationSeconds", &S::celebrationSeconds, 0, 60},
    };
    return table;
}

namespace {
}  // namespace

GameScreenSettings GameScreenSettings::FromJson(const JsonNode& gameJson, const std::string& file) {
    // The member initialisers supply every default but the highlight colours, which are filled in
    // below. A struct made without FromJson therefore has an empty colour list. They are set
    // before the section is looked up, so the early return hands them out as well.
    GameScreenSettings s;
    // Deep enough for white letters on top, and each told from the next under every kind of
    // colour blindness.
    s.highlightColors = {Color::FromBytes(165, 60, 75), Color::FromBytes(45, 90, 180), Color::FromBytes(225, 30, 0),
                         Color::FromBytes(60, 120, 135)};
    const JsonNode root = gameJson["game_screen"];
    if (!root.IsObject()) {
        Log::Warning(std::string(kTag) + "game.json has no \"game_screen\" section; using the defaults");
        return s;
    }
    // Problems are gathered in the report during reading and logged together afterwards. One bad
    // key does not stop the rest, so the result is usable either way.
    SettingsReport report(file);
    ReadSettings(root, "game_screen", Table(), &s, report);
    report.LogAll("GameScreenSettings");
    return s;
}

GameScreenSettings GameScreenSettings::Load(const std::string& contentDir) {
    Result<JsonNode> root = json_fields::ReadGameJson(contentDir);
    if (!root.ok()) {
        Log::Warning(std::string(kTag) + root.error());
        // The empty node has no "game_screen" section, so FromJson logs its own warning after this
        // one and returns the defaults.
        return FromJson(JsonNode());
    }
    return FromJson(*root, json_fields::ContentPath(contentDir, "game.json"));
}

SpriteRef GameScreenSettings::ResolveSprite(const std::string& name) {
    // Lives as long as the program, so asking for a name again returns the sprite made the first
    // time.
    static std::map<std::string, SpriteRef> made;
    // Checked before the lookup so that a deliberate "no sprite" is neither logged nor stored.
    if (name.empty() || name == "none") return nullptr;
    if (auto it = made.find(name); it != made.end()) return it->second;
    SpriteRef sprite;
    if (name == "round") sprite = ProceduralSprites::MakeSprite(ProceduralSprites::RoundedRect(28), name);
    else if (name == "pill") sprite = ProceduralSprites::MakeSprite(ProceduralSprites::Pill(64), name);
    else if (name == "circle") sprite = ProceduralSprites::MakeSprite(ProceduralSprites::Circle(128), name);
    else if (name == "bubble") sprite = ProceduralSprites::MakeSprite(ProceduralSprites::Bubble(128), name);
    else if (name == "ring") sprite = ProceduralSprites::MakeSprite(ProceduralSprites::Ring(128, 14), name);
    // The outline of a pill: a ring's ends kept round while its middle stretches.
    else if (name == "pill_outline") {
        GeneratedSprite ring = ProceduralSprites::Ring(64, 7);
        // The fixed borders of 32 are half of the ring's size of 64, so each half of the ring
        // becomes one end cap. If the ring's size changes, the borders must change with it, or the
        // ends will no longer be true half circles.
        ring.border = {32, 0, 32, 0};
        sprite = ProceduralSprites::MakeSprite(ring, name);
    }
    // The ambient decorations' pictures, at the natural sizes they are drawn at.
    else if (name == "leaf") sprite = ProceduralSprites::MakeSprite(ProceduralSprites::Leaf(84, 0), name);
    else if (name == "leaf_round") sprite = ProceduralSprites::MakeSprite(ProceduralSprites::Leaf(68, 1), name);
    else if (name == "cloud") sprite = ProceduralSprites::MakeSprite(ProceduralSprites::Cloud(340, 0), name);
    else if (name == "cloud_small") sprite = ProceduralSprites::MakeSprite(ProceduralSprites::Cloud(230, 1), name);
    else if (name == "raindrop") sprite = ProceduralSprites::MakeSprite(ProceduralSprites::RainDrop(48), name);
    else if (name == "streak") sprite = ProceduralSprites::MakeSprite(ProceduralSprites::Streak(130, 8), name);
    else if (name == "glow") sprite = ProceduralSprites::MakeSprite(ProceduralSprites::Glow(256), name);
    else if (name == "shadow")
        sprite = ProceduralSprites::MakeSprite(ProceduralSprites::SoftShadow(28, 18, 0.35f), name);
    // A tighter, denser shadow: what still parts a panel from a dark background.
    else if (name == "shadow_deep")
        sprite = ProceduralSprites::MakeSprite(ProceduralSprites::SoftShadow(28, 12, 0.75f), name);
    // A backdrop that darkens towards the bottom of the screen.
    else if (name == "fade") sprite = ProceduralSprites::MakeSprite(ProceduralSprites::VerticalFade(64), name);
    else if (name == "shade") sprite = ProceduralSprites::MakeSprite(ProceduralSprites::VerticalShade(256, 0.6f), name);
    else {
        // Returns without storing anything, so an unknown name is logged again each time it is
        // asked for.
        Log::Warning(std::string(kTag) + "Unknown sprite: " + name);
        return nullptr;
    }
    made[name] = sprite;
    return sprite;
}

}  // namespace lg
