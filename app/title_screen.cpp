/*
 * Builds the title screen's object tree in code and returns references to the parts its owner
 * needs. Build creates the root, then adds background, decorations, title row, menu and footer
 * through the small helpers above it. Creation order matters, since later siblings lie over
 * earlier ones. No click handlers are bound here.
 */
#include "app/title_screen.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/procedural_sprites.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace lg {
namespace {

constexpr Color kTile = Color::FromBytes(255, 255, 255);
constexpr Color kAccents[] = {Color::FromBytes(255, 153, 102), Color::FromBytes(255, 204, 92),
                              Color::FromBytes(102, 204, 170), Color::FromBytes(236, 110, 140)};

// Made once per Build and passed to the helpers by reference, so tiles and buttons share sprites
// instead of generating their own.
struct Sprites {
    SpriteRef round = ProceduralSprites::MakeSprite(ProceduralSprites::RoundedRect(28), "round");
    SpriteRef pill = ProceduralSprites::MakeSprite(ProceduralSprites::Pill(64), "pill");
    SpriteRef circle = ProceduralSprites::MakeSprite(ProceduralSprites::Circle(128), "circle");
    SpriteRef ring = ProceduralSprites::MakeSprite(ProceduralSprites::Ring(128, 14), "ring");
    SpriteRef shadow = ProceduralSprites::MakeSprite(ProceduralSprites::SoftShadow(28, 18, 0.35f), "shadow");
};

// Both anchors are the same point, so size is the real size and position runs from that point to
// the child's centre, with y upwards. Anchor {0.5, 1} with y -520 puts the centre 520 below the
// parent's top edge.
GameObject& Place(GameObject& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject& g = parent.CreateChild(name);
    RectTransform& r = g.rect();
    r.SetAnchors(anchor, anchor);
    r.SetPivot({0.5f, 0.5f});
    r.SetAnchoredPosition(position);
    r.SetSizeDelta(size);
    return g;
}

// The anchors span the parent, so a zero size delta means exactly the parent's size, and the child
// follows when the parent is resized.
void Stretch(GameObject& g) {
    g.rect().SetAnchors({0, 0}, {1, 1});
    g.rect().SetSizeDelta({0, 0});
    g.rect().SetAnchoredPosition({0, 0});
}

Image& AddImage(GameObject& g, const SpriteRef& sprite, Color color, bool sliced) {
    Image& img = g.AddComponent<Image>();
    img.SetSprite(sprite);
    img.SetColor(color);
    if (sliced) img.SetType(Image::Type::Sliced);
    return img;
}

Text& AddText(GameObject& g, const std::string& text, int size, Color color, TextAnchor align = TextAnchor::MiddleCenter) {
    Text& t = g.AddComponent<Text>();
    t.SetText(text);
    t.SetFontSize(size);
    t.SetColor(color);
    t.SetAlignment(align);
    return t;
}

Button& MenuButton(GameObject& parent, const Sprites& s, const char* name, const char* label, float y, Color fill,
                   Color ink) {
    // The shadow is a sibling made before the button so that it lies behind. At 190 high and 14
    // lower, it reaches 6 above the 150 high button and 34 below it.
    GameObject& shadow = Place(parent, (std::string(name) + "Shadow").c_str(), {0.5f, 0.5f}, {0, y - 14}, {700, 190});
    AddImage(shadow, s.shadow, Color::FromBytes(60, 50, 120), true);
    GameObject& b = Place(parent, name, {0.5f, 0.5f}, {0, y}, {660, 150});
    // The multiplier is the pill sprite's 64 over the button's height, about 0.43, which scales
    // the sliced ends to that height. Change the 150 here together with the one in the size above.
    AddImage(b, s.pill, fill, true).SetPixelsPerUnitMultiplier(64.0f / 150.0f);
    Button& button = b.AddComponent<Button>();
    GameObject& t = b.CreateChild("Label");
    Stretch(t);
    Text& text = AddText(t, label, 64, ink);
    text.SetFontStyle(FontStyle::Normal);
    // The label covers the whole button, so it is taken out of pointer hits and leaves them to the
    // button's own image.
    text.SetRaycastTarget(false);
    return button;
}

}  // namespace

TitleScreenParts TitleScreen::Build(GameObject& parent) {
    const Sprites s;
    TitleScreenParts parts;
    GameObject& root = parent.CreateChild("title_screen");
    Stretch(root);
    parts.root = &root;

    GameObject& bg = root.CreateChild("Background");
    Stretch(bg);
    AddImage(bg, nullptr, kBackground, false);

    // Soft decorations behind everything.
    const struct { Vec2 anchor, pos; float size; int accent; bool ring; } decor[] = {
        {{0, 1}, {120, -260}, 300, 0, false}, {{1, 0.5f}, {-40, -560}, 220, 2, true}, {{0, 0}, {160, 300}, 260, 1, true},
        {{1, 0}, {-140, 180}, 340, 3, false}, {{0.5f, 1}, {330, -140}, 120, 1, false}, {{0, 0.5f}, {60, -60}, 110, 3, true},
    };
    // The bound must match the number of decor entries, and each accent must be a valid index into
    // kAccents.
    for (int i = 0; i < 6; ++i) {
        const auto& d = decor[i];
        GameObject& g = Place(root, ("Decor" + std::to_string(i)).c_str(), d.anchor, d.pos, {d.size, d.size});
        Color c = kAccents[d.accent];
        c.a = d.ring ? 0.55f : 0.3f;
        AddImage(g, d.ring ? s.ring : s.circle, c, false);
    }

    // The title: letter tiles spelling the name, a word-found bar across them, and a tag line.
    const std::string title = "LUMIGRID";
    // One gap is taken off because none follows the last tile: 8 letters give 8 * 130 - 12 = 1028.
    const float tile = 118, gap = 12, width = title.size() * (tile + gap) - gap;
    GameObject& row = Place(root, "TitleTiles", {0.5f, 1}, {0, -520}, {width, tile});
    GameObject& tilesShadow = Place(row, "Shadow", {0.5f, 0.5f}, {0, -10}, {width + 60, tile + 70});
    AddImage(tilesShadow, s.shadow, Color::FromBytes(60, 50, 120), true);
    for (std::size_t i = 0; i < title.size(); ++i) {
        // Tiles are placed from the row's left edge by their centres. The first sits at 59 and the
        // last at 59 + 7 * 130 = 969, so its right side ends at 1028, the row's width.
        GameObject& cell = Place(row, ("Tile" + std::to_string(i)).c_str(), {0, 0.5f},
                                 {tile / 2 + i * (tile + gap), 0}, {tile, tile});
        AddImage(cell, s.round, kTile, true).SetPixelsPerUnitMultiplier(28.0f / 30.0f);
        GameObject& letter = cell.CreateChild("Letter");
        Stretch(letter);
        AddText(letter, std::string(1, title[i]), 76, kInk);
    }
    // Added after the tiles so that it lies across them, with an alpha that lets the letters show
    // through. It sticks out 5 beyond the row at each end.
    GameObject& bar = Place(row, "FoundBar", {0.5f, 0.5f}, {0, 0}, {width + 10, tile * 0.78f});
    Color barColor = kAccents[1];
    barColor.a = 0.45f;
    AddImage(bar, s.pill, barColor, true).SetPixelsPerUnitMultiplier(64.0f / (tile * 0.78f));

    GameObject& tag = Place(root, "TagLine", {0.5f, 1}, {0, -700}, {900, 90});
    AddText(tag, "Find every hidden word", 56, kInk);

    // Menu buttons.
    GameObject& menu = Place(root, "Menu", {0.5f, 0.5f}, {0, -120}, {800, 800});
    // Heights are measured from the menu's centre and lie 200 apart, which leaves 50 between
    // buttons. A shadow ends 109 below its button's centre, 16 short of the next button's top.
    parts.play = &MenuButton(menu, s, "PlayButton", "Play", 220, kPrimary, Color::White());
    parts.categories = &MenuButton(menu, s, "CategoriesButton", "Categories", 20, Color::White(), kInk);
    parts.leaderboard = &MenuButton(menu, s, "LeaderboardButton", "Leaderboard", -180, Color::White(), kInk);

    GameObject& footer = Place(root, "Footer", {0.5f, 0}, {0, 90}, {900, 60});
    Color soft = kInk;
    soft.a = 0.55f;
    parts.footer = &AddText(footer, "Tap Play to start", 40, soft);
    return parts;
}

}  // namespace lg
