/*
 * Builds the message popup's object tree in code: a backdrop over the whole canvas, a centred card
 * with wrapped text and four buttons, and a hidden loading panel above them. Register only stores
 * a builder; Build does the work when that builder is called, then hands the text, buttons and
 * loading parts to a VeskPopupMgr on a root object of its own. BuildLoadingPanel takes its parent
 * and caption as arguments, so the same panel can also be built outside this scene.
 */
#include "app/vesk_popup_scene.h"

#include <cmath>
#include <string>

#include "app/menu_parts.h"
#include "app/menu_settings.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "src/online/vesk_popup_mgr.h"

namespace lg {

namespace {

using namespace menu_parts;

constexpr int kPopupSortingOrder = 100;
constexpr Vec2 kCardSize{900, 620};
constexpr Vec2 kButtonSize{420, 140};
constexpr int kMarkDots = 8;

/// A ring of dots that fade round the circle, so that turning it reads as a spinner.
Image& LoadingMarkImage(GameObject& parent, Vec2 position, float size, Color color) {
    GameObject& mark = Place(parent, "loading_mark", {0.5f, 0.5f}, {0.5f, 0.5f}, position, {size, size});
    Image& image = Picture(mark, "none", Color(0, 0, 0, 0));
    const float dot = size * 0.2f;
    // Keeps the dots' outer edges inside the mark: for size 160 a dot is 32 wide and its centre
    // sits 64 out, so it reaches 64 + 16 = 80, half the size.
    const float radius = (size - dot) / 2;
    for (int i = 0; i < kMarkDots; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / kMarkDots;
        GameObject& d = Place(mark, ("dot_" + std::to_string(i)).c_str(), {0.5f, 0.5f}, {0.5f, 0.5f},
                              {radius * std::cos(a), radius * std::sin(a)}, {dot, dot});
        Color c = color;
        // Alpha climbs with the angle from 0.3 for the first dot to 1.0 for the eighth; none is
        // fully clear.
        c.a = 0.2f + 0.8f * static_cast<float>(i + 1) / kMarkDots;
        Picture(d, "circle", c);
    }
    return image;
}

}  // namespace

void VeskPopupScene::Register(SceneManager& scenes, const MenuSettings& look) {
    // The settings are captured by copy because the builder can run long after the caller's
    // reference is gone.
    scenes.Register(VeskPopupMgr::kSceneName, [look](Scene& scene) { Build(scene, look); });
}

void VeskPopupScene::Build(Scene& scene, const MenuSettings& look) {
    GameObject& canvasObject = scene.CreateRoot("VeskPopup Canvas");
    GameCanvas(canvasObject).SetSortingOrder(kPopupSortingOrder);
    GameObject& root = canvasObject.CreateChild("VeskPopup");
    Stretch(root);
    // The backdrop takes every touch, so the game under the message waits for its button.
    Picture(root, "none", look.backdrop, true);
    GameObject& panel = Place(root, "panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kCardSize);
    FitOnScreen(root, panel);
    ShadowUnder(panel, "card", {0.5f, 0.5f}, {0, 0}, kCardSize, Color::FromBytes(20, 16, 60), 30, 50);
    GameObject& card = Place(panel, "card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kCardSize);
    theme_setup::Themed(Picture(card, "round", Color::White(), true), "card");

    // The text box ends 70 + 320 = 390 below the card's top, 30 above the buttons, whose upper
    // edge is at 420.
    GameObject& contents = Place(card, "Text Contents", {0.5f, 1}, {0.5f, 1}, {0, -70}, {kCardSize.x - 120, 320});
    Text& text = Words(contents, look.font, 50, {"ink", look.ink});
    text.SetHorizontalOverflow(Text::HorizontalWrapMode::Wrap);

    // The manager's object holds none of the visible parts: switching it off (which marks this
    // copy as taken) leaves the popup on screen.
    GameObject& managerObject = scene.CreateRoot(VeskPopupMgr::kManagerObjectName);
    VeskPopupMgr& manager = managerObject.AddComponent<VeskPopupMgr>();
    manager.m_ContentsText = &text;
    // Measured from the card's centre: -310 + 130 = -180.
    const float y = -kCardSize.y / 2 + 130;
    manager.m_btnCenterOk = &PillButton(card, VeskPopupMgr::kCenterOkName, texts::kOk, {0, y}, kButtonSize, look.accent,
                                        Color::White(), look);
    manager.m_btnCenterError = &PillButton(card, VeskPopupMgr::kCenterErrorName, texts::kQuit, {0, y}, kButtonSize,
                                           Color::FromBytes(229, 57, 53), Color::White(), look);
    manager.m_btnOk = &PillButton(card, VeskPopupMgr::kOkName, texts::kOk, {-230, y}, kButtonSize, look.accent,
                                  Color::White(), look);
    manager.m_btnCancel = &PillButton(card, VeskPopupMgr::kCancelName, texts::kCancelCaps, {230, y}, kButtonSize,
                                      look.shadow, Color::White(), look);
    // This pair spans -440 to -20 and 20 to 440, overlapping the centre buttons' -210 to 210, so
    // it starts hidden.
    manager.m_btnOk->gameObject().SetActive(false);
    manager.m_btnCancel->gameObject().SetActive(false);
    // Takes no arguments, so the button fields are filled in first.
    manager.BindButtons();

    const LoadingPanel loading = BuildLoadingPanel(root, look, Label());
    manager.m_LoadingPanel = loading.panel;
    manager.m_ImageLoadingMark = loading.mark;
}

VeskPopupScene::LoadingPanel VeskPopupScene::BuildLoadingPanel(GameObject& parent, const MenuSettings& look,
                                                               const Label& caption) {
    GameObject& panel = parent.CreateChild("loading_panel");
    Stretch(panel);
    // Clear but taking every touch: the home screen stays in sight while the server answers, and
    // nothing on it can be used before its progress arrives.
    Picture(panel, "none", Color(0, 0, 0, 0), true);
    GameObject& chip = Place(panel, "loading_chip", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -200}, {380, 340});
    ShadowUnder(panel, "loading_chip", {0.5f, 0.5f}, {0, -200}, {380, 340}, look.shadow, 12, 40);
    // The shadow was added after the chip, so the chip moves to the end of the sibling order to be
    // drawn over it.
    chip.SetAsLastSibling();
    theme_setup::Themed(Picture(chip, "round", Color::White()), "card");
    LoadingPanel built;
    built.panel = &panel;
    built.mark = &LoadingMarkImage(chip, {0, 40}, 160, look.accent);
    GameObject& label = Place(chip, "loading_label", {0.5f, 0}, {0.5f, 0}, {0, 40}, {360, 70});
    Words(label, look.font, 48, {"ink", look.ink}, caption);
    // Only the panel is switched off; its children stay active, so activating it alone brings back
    // chip, mark and caption.
    panel.SetActive(false);
    return built;
}

}  // namespace lg
