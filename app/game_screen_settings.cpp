#include "app/game_screen_settings.h"

#include <map>

#include "app/json_fields.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/ui/procedural_sprites.h"

namespace lg {
namespace {

constexpr const char* kTag = "[GameScreenSettings] ";

using json_fields::ReadFloat;
using json_fields::ReadInt;
using json_fields::ReadString;

void ReadColorOrWarn(const JsonNode& n, const char* key, Color* out) {
    if (!json_fields::ReadColor(n, key, out))
        Log::Warning(std::string(kTag) + "Bad colour for " + key + ": " + n[key].AsString());
}
void ReadColors(const JsonNode& n, const char* key, std::vector<Color>* out) {
    if (!n.Has(key)) return;
    out->clear();
    const JsonNode list = n[key];
    for (int i = 0; i < list.Count(); ++i) {
        Color c;
        if (Color::Parse(list[i].AsString(), &c)) out->push_back(c);
        else Log::Warning(std::string(kTag) + "Bad colour in " + key + ": " + list[i].AsString());
    }
}
void ReadVec2(const JsonNode& n, const char* key, Vec2* out) {
    if (!n.Has(key)) return;
    const JsonNode v = n[key];
    *out = {v[0].AsFloat(out->x), v[1].AsFloat(out->y)};
}
/// [left, right, top, bottom].
void ReadMargins(const JsonNode& n, const char* key, GameScreenSettings::Margins* out) {
    if (!n.Has(key)) return;
    const JsonNode v = n[key];
    *out = {v[0].AsInt(out->left), v[1].AsInt(out->right), v[2].AsInt(out->top), v[3].AsInt(out->bottom)};
}

}  // namespace

GameScreenSettings GameScreenSettings::FromJson(const JsonNode& gameJson) {
    GameScreenSettings s;
    // Deep enough for white letters on top.
    s.highlightColors = {Color::FromBytes(218, 52, 0), Color::FromBytes(169, 101, 0),
                         Color::FromBytes(52, 128, 120), Color::FromBytes(12, 119, 204)};
    const JsonNode root = gameJson["game_screen"];
    if (!root.IsObject()) {
        Log::Warning(std::string(kTag) + "game.json has no \"game_screen\" section; using the defaults");
        return s;
    }
    ReadColorOrWarn(root, "background", &s.background);
    ReadColorOrWarn(root, "ink", &s.ink);

    const JsonNode header = root["header"];
    ReadFloat(header, "height", &s.headerHeight);
    ReadString(header, "font", &s.titleFont);
    ReadInt(header, "titleFontSize", &s.titleFontSize);
    ReadInt(header, "counterFontSize", &s.counterFontSize);

    const JsonNode sel = root["selectedWord"];
    ReadString(sel, "font", &s.selectedWordFont);
    ReadInt(sel, "fontSize", &s.selectedWordFontSize);
    ReadColorOrWarn(sel, "textColor", &s.selectedWordTextColor);
    ReadString(sel, "image", &s.selectedWordImage);
    ReadFloat(sel, "top", &s.selectedWordTop);
    ReadFloat(sel, "height", &s.selectedWordHeight);
    ReadInt(sel, "padding", &s.selectedWordPadding);

    const JsonNode grid = root["grid"];
    ReadString(grid, "panelImage", &s.panelImage);
    ReadString(grid, "panelShadowImage", &s.panelShadowImage);
    ReadColorOrWarn(grid, "panelColor", &s.panelColor);
    ReadFloat(grid, "panelSize", &s.panelSize);
    ReadFloat(grid, "panelPadding", &s.panelPadding);
    ReadFloat(grid, "maxCellSize", &s.maxCellSize);
    ReadString(grid, "letterFont", &s.letterFont);
    ReadInt(grid, "letterFontSize", &s.letterFontSize);
    ReadColorOrWarn(grid, "letterColor", &s.letterColor);
    ReadColorOrWarn(grid, "letterHighlightedColor", &s.letterHighlightedColor);
    ReadVec2(grid, "letterOffsetInCell", &s.letterOffsetInCell);
    if (grid.Has("highlightPosition")) {
        const std::string where = grid["highlightPosition"].AsString();
        if (where == "BelowLetters") s.highlightBelowLetters = true;
        else if (where == "AboveLetters") s.highlightBelowLetters = false;
        else Log::Warning(std::string(kTag) + "Bad highlightPosition: " + where);
    }
    ReadString(grid, "highlightImage", &s.highlightImage);
    ReadFloat(grid, "highlightExtraSize", &s.highlightExtraSize);
    ReadColors(grid, "highlightColors", &s.highlightColors);
    ReadString(grid, "highlightLetterImage", &s.highlightLetterImage);
    ReadFloat(grid, "highlightLetterSize", &s.highlightLetterSize);
    ReadColorOrWarn(grid, "highlightLetterColor", &s.highlightLetterColor);

    const JsonNode list = root["wordList"];
    ReadFloat(list, "height", &s.wordListHeight);
    ReadFloat(list, "bottom", &s.wordListBottom);
    ReadFloat(list, "width", &s.wordListWidth);
    ReadString(list, "panelImage", &s.wordListPanelImage);
    ReadColorOrWarn(list, "panelColor", &s.wordListPanelColor);
    ReadString(list, "coverImage", &s.coverImage);
    ReadInt(list, "rows", &s.wordListRows);
    ReadInt(list, "spacing", &s.wordListSpacing);
    ReadMargins(list, "padding", &s.wordListPadding);
    ReadString(list, "itemImage", &s.wordItemImage);
    ReadColorOrWarn(list, "itemColor", &s.wordItemColor);
    ReadMargins(list, "itemPadding", &s.wordItemPadding);
    ReadString(list, "font", &s.wordFont);
    ReadInt(list, "fontSize", &s.wordFontSize);
    ReadColorOrWarn(list, "textColor", &s.wordTextColor);
    ReadColorOrWarn(list, "foundIndicatorColor", &s.foundIndicatorColor);
    ReadFloat(list, "foundIndicatorThickness", &s.foundIndicatorThickness);

    const JsonNode done = root["complete"];
    ReadString(done, "text", &s.completeText);
    ReadInt(done, "fontSize", &s.completeFontSize);
    ReadColorOrWarn(done, "color", &s.completeColor);
    json_fields::ReadFloat(done, "celebrationSeconds", &s.celebrationSeconds);
    return s;
}

GameScreenSettings GameScreenSettings::Load(const std::string& contentDir) {
    Result<JsonNode> root = json_fields::ReadGameJson(contentDir);
    if (!root.ok()) {
        Log::Warning(std::string(kTag) + root.error());
        return FromJson(JsonNode());
    }
    return FromJson(*root);
}

SpriteRef GameScreenSettings::ResolveSprite(const std::string& name) {
    static std::map<std::string, SpriteRef> made;
    if (name.empty() || name == "none") return nullptr;
    if (auto it = made.find(name); it != made.end()) return it->second;
    SpriteRef sprite;
    if (name == "round") sprite = ProceduralSprites::MakeSprite(ProceduralSprites::RoundedRect(28), name);
    else if (name == "pill") sprite = ProceduralSprites::MakeSprite(ProceduralSprites::Pill(64), name);
    else if (name == "circle") sprite = ProceduralSprites::MakeSprite(ProceduralSprites::Circle(128), name);
    else if (name == "bubble") sprite = ProceduralSprites::MakeSprite(ProceduralSprites::Bubble(128), name);
    else if (name == "ring") sprite = ProceduralSprites::MakeSprite(ProceduralSprites::Ring(128, 14), name);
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
        Log::Warning(std::string(kTag) + "Unknown sprite: " + name);
        return nullptr;
    }
    made[name] = sprite;
    return sprite;
}

}  // namespace lg
