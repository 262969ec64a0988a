#pragma once
// The small drawings the menus are made of, from the procedural sprites: coins, keys, padlocks,
// checks and chevrons, pill buttons with soft shadows, and popup cards over a dimmed backdrop.
#include <string>

#include "app/menu_settings.h"
#include "app/scene_parts.h"
#include "app/sound_content.h"
#include "engine/ui/button.h"
#include "engine/ui/scale_to_fit.h"
#include "engine/ui/shadow.h"
#include "src/audio/button_sound.h"

namespace lg::menu_parts {

/// Every button of the game clicks audibly: a Button with the button sound beside it.
inline Button& SoundingButton(GameObject& g) {
    Button& button = g.AddComponent<Button>();
    g.AddComponent<ButtonSound>().soundId = SoundContent::kButtonSoundId;
    return button;
}

using namespace scene_parts;

/// A soft shadow under a rectangle of the given size (placed first, so it draws below).
inline GameObject& ShadowUnder(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
                               Color color, float drop = 12, float spread = 40) {
    GameObject& s = Place(parent, (name + "_shadow").c_str(), anchor, {0.5f, 0.5f}, {position.x, position.y - drop},
                          {size.x + spread, size.y + spread});
    theme_setup::ThemedPicture(Picture(s, "shadow", color), "shadowPicture");
    return s;
}

/// A gold coin with a darker rim and a shine.
inline GameObject& Coin(GameObject& parent, const MenuSettings& m, Vec2 anchor, Vec2 position, float size) {
    GameObject& rim = Place(parent, "coin", anchor, {0.5f, 0.5f}, position, {size, size});
    Picture(rim, "circle", m.coinRim);
    GameObject& face = Place(rim, "coin_face", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, size * 0.04f}, {size * 0.8f, size * 0.8f});
    Picture(face, "circle", m.coin);
    GameObject& shine = Place(face, "coin_shine", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {size * 0.5f, size * 0.5f});
    Picture(shine, "ring", Color(1, 1, 1, 0.55f));
    return rim;
}

/// A key: a ring bow, a shaft and two teeth, tilted.
inline GameObject& Key(GameObject& parent, const MenuSettings& m, Vec2 anchor, Vec2 position, float size,
                       Color color = Color(0, 0, 0, 0)) {
    const Color c = color.a > 0 ? color : m.key;
    GameObject& root = Place(parent, "key", anchor, {0.5f, 0.5f}, position, {size, size});
    root.rect().SetLocalRotation(-45);
    GameObject& bow = Place(root, "key_bow", {0.5f, 0.5f}, {0.5f, 0.5f}, {-size * 0.26f, 0}, {size * 0.46f, size * 0.46f});
    Picture(bow, "circle", c);
    GameObject& hole = Place(bow, "key_bow_hole", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {size * 0.18f, size * 0.18f});
    Picture(hole, "circle", Color::White());
    GameObject& shaft = Place(root, "key_shaft", {0.5f, 0.5f}, {0, 0.5f}, {-size * 0.05f, 0}, {size * 0.55f, size * 0.13f});
    Picture(shaft, "pill", c);
    for (int i = 0; i < 2; ++i) {
        GameObject& tooth = Place(root, i == 0 ? "key_tooth_a" : "key_tooth_b", {0.5f, 0.5f}, {0.5f, 1},
                                  {size * (0.3f + 0.14f * static_cast<float>(i)), -size * 0.02f}, {size * 0.09f, size * 0.17f});
        Picture(tooth, "pill", c);
    }
    return root;
}

/// A padlock: a ring shackle behind a rounded body.
inline GameObject& Padlock(GameObject& parent, Vec2 anchor, Vec2 position, float size, Color color) {
    GameObject& root = Place(parent, "padlock", anchor, {0.5f, 0.5f}, position, {size, size});
    GameObject& shackle = Place(root, "padlock_shackle", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, size * 0.16f}, {size * 0.56f, size * 0.62f});
    Picture(shackle, "ring", color);
    GameObject& body = Place(root, "padlock_body", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -size * 0.16f}, {size * 0.78f, size * 0.56f});
    Picture(body, "round", color);
    GameObject& hole = Place(body, "padlock_hole", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {size * 0.14f, size * 0.24f});
    Picture(hole, "pill", Color(1, 1, 1, 0.7f));
    return root;
}

/// A check mark of two bars.
inline GameObject& Check(GameObject& parent, Vec2 anchor, Vec2 position, float size, Color color) {
    GameObject& root = Place(parent, "check", anchor, {0.5f, 0.5f}, position, {size, size});
    GameObject& a = Place(root, "check_short", {0.5f, 0.5f}, {0.5f, 0.5f}, {-size * 0.2f, -size * 0.06f}, {size * 0.42f, size * 0.16f});
    a.rect().SetLocalRotation(-45);
    Picture(a, "pill", color);
    GameObject& b = Place(root, "check_long", {0.5f, 0.5f}, {0.5f, 0.5f}, {size * 0.1f, size * 0.05f}, {size * 0.7f, size * 0.16f});
    b.rect().SetLocalRotation(50);
    Picture(b, "pill", color);
    return root;
}

/// A chevron of two bars pointing left (or right).
inline GameObject& Chevron(GameObject& parent, Vec2 anchor, Vec2 position, float size, Color color, bool right = false) {
    GameObject& root = Place(parent, "chevron", anchor, {0.5f, 0.5f}, position, {size, size});
    const float dir = right ? -1.0f : 1.0f;
    for (int i = 0; i < 2; ++i) {
        GameObject& bar = Place(root, i == 0 ? "chevron_upper" : "chevron_lower", {0.5f, 0.5f}, {0.5f, 0.5f},
                                {-dir * size * 0.04f, i == 0 ? size * 0.16f : -size * 0.16f}, {size * 0.62f, size * 0.17f});
        bar.rect().SetLocalRotation(dir * (i == 0 ? 45.0f : -45.0f));
        Picture(bar, "pill", color);
    }
    return root;
}

inline constexpr float kPillLabelInset = 16;

/// A pill button with a soft shadow and a centred label. The shadow and the face are children of
/// the button's object, so hiding the button hides its shadow too.
inline Button& PillButton(GameObject& parent, const char* name, const Label& label, Vec2 position, Vec2 size,
                          Color fill, Color ink, const MenuSettings& m, int fontSize = 56, Text** labelOut = nullptr) {
    GameObject& b = Place(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    ShadowUnder(b, "button", {0.5f, 0.5f}, {0, 0}, size, m.shadow);
    GameObject& face = b.CreateChild("face");
    Stretch(face);
    Picture(face, "pill", fill, true);
    Button& button = SoundingButton(b);
    GameObject& text = face.CreateChild("label");
    // Kept off the rounded ends, so that a label grown with the text size gives way before it
    // reaches them.
    Stretch(text, {kPillLabelInset, 0}, {-kPillLabelInset, 0});
    Text& t = Shrinking(Words(text, m.font, fontSize, ink, label));
    if (labelOut) *labelOut = &t;
    return button;
}

/// A round icon button (a disc with a shadow); draw the icon on its "face" child.
inline Button& RoundButton(GameObject& parent, const char* name, Vec2 anchor, Vec2 position, float size, Color fill,
                           const MenuSettings& m) {
    GameObject& b = Place(parent, name, anchor, {0.5f, 0.5f}, position, {size, size});
    ShadowUnder(b, "button", {0.5f, 0.5f}, {0, 0}, {size, size}, m.shadow, 8, 36);
    GameObject& face = b.CreateChild("face");
    Stretch(face);
    Picture(face, "circle", fill, true);
    return SoundingButton(b);
}

/// Where a round button's icon goes.
inline GameObject& FaceOf(Button& button) { return *button.gameObject().FindChild("face"); }

/// A popup's parts: the backdrop that takes every touch over the whole canvas, and a white card
/// with a coloured ribbon on its top edge holding the title.
struct Card {
    Ref<GameObject> card;
    Ref<Image> ribbon;
    Ref<Text> ribbonText;
    Ref<GameObject> shadow;
};

/// Keeps a popup's card whole on a short window (a phone on its side): the root scales down, its
/// backdrop still covering the screen. The margin leaves room for the ribbon over the top edge.
inline void FitOnScreen(GameObject& root, GameObject& panel) {
    ScaleToFit& fit = root.AddComponent<ScaleToFit>();
    fit.content = &panel.rect();
    fit.margin = 70;
}

inline Card PopupCard(GameObject& root, const Label& ribbonText, Vec2 size, Color ribbonColor, const MenuSettings& m) {
    Stretch(root);
    Picture(root, "none", m.backdrop, true);
    GameObject& panel = Place(root, "panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    FitOnScreen(root, panel);
    GameObject& shadow = ShadowUnder(panel, "card", {0.5f, 0.5f}, {0, 0}, size, Color::FromBytes(20, 16, 60), 30, 50);
    GameObject& card = Place(panel, "card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    theme_setup::Themed(Picture(card, "round", Color::White(), true), "card");
    Card c;
    c.card = &card;
    c.shadow = &shadow;
    GameObject& ribbon = Place(card, "ribbon", {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {std::min(660.0f, size.x - 120), 130});
    c.ribbon = &Picture(ribbon, "pill", ribbonColor);
    ribbon.AddComponent<Shadow>().SetEffectDistance({0, -8});
    GameObject& label = ribbon.CreateChild("ribbon_text");
    Stretch(label);
    c.ribbonText = &Words(label, m.font, 60, Color::White(), ribbonText);
    // A long title (a category's name) shrinks before it runs off the ribbon.
    c.ribbonText->SetResizeTextForBestFit(true);
    c.ribbonText->SetResizeTextMaxSize(60);
    c.ribbonText->SetResizeTextMinSize(30);
    return c;
}

/// The card's scaling panel (the zoom's animContainer).
inline RectTransform& PanelOf(GameObject& popupRoot) { return popupRoot.FindChild("panel")->rect(); }

/// A softer version of a colour.
inline Color Soft(Color c, float alpha) {
    c.a = alpha;
    return c;
}

}  // namespace lg::menu_parts
