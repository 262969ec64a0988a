#pragma once
// Small builders the game's screens are put together with: stretch a child over its parent, place
// a child at an anchor, give it a picture or a label that never takes the pointer (unless asked).
#include <string>

#include "app/game_screen_settings.h"
#include "app/theme_setup.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "src/support/texts.h"
#include "src/support/translated_text.h"

namespace lg::scene_parts {

/// The game's canvases fit a window wider than tall to this: as tall as an upright phone's
/// canvas is wide, so text keeps its size when the phone turns, and wide enough for two columns.
constexpr Vec2 kLandscapeReference{2100, 1080};

inline Canvas& GameCanvas(GameObject& g) {
    Canvas& canvas = g.AddComponent<Canvas>();
    canvas.SetLandscapeReferenceResolution(kLandscapeReference);
    return canvas;
}

/// Fills the parent's rectangle, inset by the offsets.
inline void Stretch(GameObject& g, Vec2 offsetMin = {0, 0}, Vec2 offsetMax = {0, 0}) {
    RectTransform& r = g.rect();
    r.SetAnchors({0, 0}, {1, 1});
    r.SetPivot({0.5f, 0.5f});
    r.SetOffsetMin(offsetMin);
    r.SetOffsetMax(offsetMax);
}

/// A child of a fixed size at one anchor point of its parent.
inline GameObject& Place(GameObject& parent, const char* name, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
    GameObject& g = parent.CreateChild(name);
    RectTransform& r = g.rect();
    r.SetAnchors(anchor, anchor);
    r.SetPivot(pivot);
    r.SetAnchoredPosition(position);
    r.SetSizeDelta(size);
    return g;
}

/// A picture by sprite name (nine-sliced when the sprite has borders).
inline Image& Picture(GameObject& g, const std::string& sprite, theme_setup::Paint paint, bool raycast = false) {
    Image& image = g.AddComponent<Image>();
    image.SetSprite(GameScreenSettings::ResolveSprite(sprite));
    if (image.sprite() && image.sprite()->hasBorder()) image.SetType(Image::Type::Sliced);
    image.SetColor(paint.color);
    image.SetRaycastTarget(raycast);
    theme_setup::Tag(image, paint);
    return image;
}

/// A one-line label that follows the player's text size.
inline Text& Words(GameObject& g, const std::string& font, int size, theme_setup::Paint paint, const Label& text = Label(),
                   TextAnchor align = TextAnchor::MiddleCenter) {
    Text& t = g.AddComponent<Text>();
    t.SetFont(font);
    t.SetFontSize(size);
    t.SetColor(paint.color);
    t.SetAlignment(align);
    t.SetHorizontalOverflow(Text::HorizontalWrapMode::Overflow);
    t.SetRaycastTarget(false);
    // Every label grows with the player's text size, giving way to its box where that is tight.
    t.SetFollowsTextSize(true);
    ShowLabel(t, text);
    theme_setup::Tag(t, paint);
    return t;
}

/// Lets a label shrink (down to `least` of its size) where its words are longer than its box, as
/// a language with longer words needs; a text that fits keeps its size.
inline Text& Shrinking(Text& t, float least = 0.6f) {
    t.SetResizeTextMaxSize(t.fontSize());
    t.SetResizeTextMinSize(static_cast<int>(static_cast<float>(t.fontSize()) * least));
    t.SetResizeTextForBestFit(true);
    return t;
}

}  // namespace lg::scene_parts
