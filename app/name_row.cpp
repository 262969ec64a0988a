/*
 * Builds the name row as a tree of objects on the home screen, passes six of its parts to the game
 * manager and binds their events to it. From left to right come the picture disc, the name area
 * and the two buttons. The name, the loading label and the entry share the name area, so they are
 * meant to show in turn. The parts that wait for the manager are built inactive.
 */
#include "app/name_row.h"

#include "app/menu_parts.h"
#include "app/theme_setup.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "src/game/game_manager.h"
#include "src/ui/loading_text_animation.h"

namespace lg {

namespace {

using namespace menu_parts;

/// A pencil, tilted: a long body, a pale band and a dark tip.
void Pencil(GameObject& parent, float size, Color color) {
    // The parts hang under one rotated root, so a single turn tilts them all. Offsets are
    // fractions of size: the body's left end is at 0.08 - 0.31 = -0.23, just where the tip's right
    // edge falls (-0.3 + 0.07).
    GameObject& root = Place(parent, "pencil", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {size, size});
    root.rect().SetLocalRotation(45);
    GameObject& body = Place(root, "pencil_body", {0.5f, 0.5f}, {0.5f, 0.5f}, {size * 0.08f, 0}, {size * 0.62f, size * 0.2f});
    Picture(body, "pill", color);
    GameObject& band = Place(root, "pencil_band", {0.5f, 0.5f}, {0.5f, 0.5f}, {size * 0.3f, 0}, {size * 0.06f, size * 0.2f});
    Picture(band, "none", Color(1, 1, 1, 0.6f));
    GameObject& tip = Place(root, "pencil_tip", {0.5f, 0.5f}, {0.5f, 0.5f}, {-size * 0.3f, 0}, {size * 0.14f, size * 0.14f});
    Picture(tip, "circle", color);
}

/// A drawn face for a player with no picture: a head over shoulders in a disc.
void Avatar(GameObject& disc, float size, const MenuSettings& m) {
    // The head ends at -0.08 of size and the shoulders begin at -0.11, which leaves a thin gap of
    // disc colour as the neck.
    Picture(disc, "circle", Soft(m.accent, 0.85f));
    GameObject& head = Place(disc, "avatar_head", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, size * 0.1f}, {size * 0.36f, size * 0.36f});
    Picture(head, "circle", Color::White());
    GameObject& shoulders = Place(disc, "avatar_shoulders", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -size * 0.26f}, {size * 0.62f, size * 0.3f});
    Picture(shoulders, "pill", Color::White());
}

}  // namespace

void NameRow::Build(GameObject& screen, float top, const MenuSettings& m, GameManager& manager) {
    const Vec2 size{m.listWidth, kHeight};
    // Anchored to the screen's top edge with y pointing up, and placed by its centre: a top of 250
    // gives -(250 + 65) = -315.
    const float y = -(top + kHeight / 2);
    // Made before the row so that it is drawn beneath it.
    ShadowUnder(screen, "name_row", {0.5f, 1}, {0, y}, size, m.shadow, 8, 30);
    GameObject& row = Place(screen, "name_row", {0.5f, 1}, {0.5f, 0.5f}, {0, y}, size);
    theme_setup::Themed(Picture(row, "pill", Color::White()), "card");

    // 130 - 24 = 106, which leaves 12 units above and below the disc, the same as the margin on
    // its left.
    const float disc = kHeight - 24;
    GameObject& face = Place(row, "avatar", {0, 0.5f}, {0.5f, 0.5f}, {12 + disc / 2, 0}, {disc, disc});
    Avatar(face, disc, m);
    // Same size as the disc and created after the drawn face, so once active it covers that face.
    GameObject& picture = Place(face, "fb_ProfilePic", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {disc, disc});
    RawImage& pic = picture.AddComponent<RawImage>();
    pic.SetRaycastTarget(false);
    picture.SetActive(false);

    // The name area, between the picture and the buttons.
    const float nameX = 36 + disc;
    // Room kept at the right end for both buttons: change-name takes 24 to 124 from the edge and
    // login 129 to 299. With a row of 980 the name gets 980 - 142 - 300 = 538.
    const float buttons = 300;
    const Vec2 nameSize{m.listWidth - nameX - buttons, kHeight - 30};
    GameObject& nameObject = Place(row, "m_TextName", {0, 0.5f}, {0, 0.5f}, {nameX, 0}, nameSize);
    Text& name = Words(nameObject, m.font, 54, {"ink", m.ink}, "", TextAnchor::MiddleLeft);
    // Names are plain text: a tag in one is shown as typed.
    name.SetSupportRichText(false);
    // A long name shrinks from 54 down to 30 to fit the area.
    name.SetResizeTextForBestFit(true);
    name.SetResizeTextMinSize(30);
    name.SetResizeTextMaxSize(54);
    nameObject.SetActive(false);

    GameObject& loading = Place(row, "LoadingText", {0, 0.5f}, {0, 0.5f}, {nameX, 0}, nameSize);
    Words(loading, m.font, 46, {"ink", Soft(m.ink, 0.6f)}, TextTable::Get(texts::kLoading) + ".", TextAnchor::MiddleLeft);
    // This label stays active, while the name in the same place waits inactive.
    loading.AddComponent<LoadingTextAnimation>();

    // The entry: a pale field over the name area.
    GameObject& entry = Place(row, "m_InputFieldName", {0, 0.5f}, {0, 0.5f}, {nameX - 12, 0},
                              {nameSize.x + 24 + 130, kHeight - 28});
    // In a row of 980 the field runs from 130 to 822. It covers the login button's place (681 to
    // 851) but stops short of the change-name button at 856.
    Picture(entry, "pill", Soft(m.accent, 0.14f), true);
    InputField& field = entry.AddComponent<InputField>();
    field.SetContentType(InputField::ContentType::Name);
    field.SetCharacterLimit(kEntryCharacterLimit);
    // The name is selected when the edit starts, so that typing replaces it.
    GameObject& band = Place(entry, "selection", {0, 0.5f}, {0, 0.5f}, {20, 0}, {0, kHeight - 60});
    // Created before the typed text so that it lies behind the letters; its width starts at zero.
    Image& bandImage = Picture(band, "round", Soft(m.accent, 0.35f));
    bandImage.SetRaycastTarget(false);
    field.SetSelectionGraphic(&bandImage);
    GameObject& typed = entry.CreateChild("text");
    Stretch(typed, {28, 0}, {-28, 0});
    Text& typedText = Words(typed, m.font, 50, {"ink", m.ink}, "", TextAnchor::MiddleLeft);
    typedText.SetSupportRichText(false);
    typedText.SetResizeTextForBestFit(true);
    typedText.SetResizeTextMinSize(28);
    typedText.SetResizeTextMaxSize(50);
    field.SetTextComponent(&typedText);
    GameObject& hint = entry.CreateChild("placeholder");
    Stretch(hint, {28, 0}, {-28, 0});
    // The hint has the same insets as the typed text, so both start at the same left edge.
    field.SetPlaceholder(&Words(hint, m.font, 46, {"ink", Soft(m.ink, 0.45f)}, texts::kYourNickname, TextAnchor::MiddleLeft));
    entry.SetActive(false);

    Button& change = RoundButton(row, "m_ChangeNameButton", {1, 0.5f}, {-24 - 50, 0}, 100, m.accent, m);
    Pencil(FaceOf(change), 64, Color::White());
    change.gameObject().SetActive(false);

    // The offset counts from the row's centre: 490 - 124 - 90 = 276 in a row of 980, just left of
    // the change-name button.
    Button& login = PillButton(row, "fb_LoginButton", texts::kLogIn, {size.x / 2 - 124 - 90, 0}, {170, 90}, m.accent,
                               Color::White(), m, 42);
    login.gameObject().SetActive(false);

    manager.m_TextName = &name;
    manager.LoadingText = &loading;
    manager.m_InputFieldName = &field;
    manager.m_ChangeNameButton = &change;
    manager.fb_LoginButton = &login;
    manager.fb_ProfilePic = &pic;

    // The listeners outlive this call, so they hold a Ref by value instead of the manager
    // parameter. Each tests it first, and an event after the manager is gone does nothing.
    Ref<GameManager> gm(&manager);
    change.onClick().AddListener([gm] {
        if (gm) gm->ClickedChangeName();
    });
    login.onClick().AddListener([gm] {
        if (gm) gm->OnLoginClick();
    });
    // Return, a press elsewhere or the back key: the entry applies what it holds.
    field.onEndEdit().AddListener([gm](const std::string&) {
        // The text passed by the event is ignored, as the manager already holds the field. Despite
        // its name, OnMouseEnter is called here for the end of an edit.
        if (gm) gm->OnMouseEnter();
    });
}

}  // namespace lg
