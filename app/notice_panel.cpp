#include "app/notice_panel.h"

#include <vector>

#include "app/menu_parts.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

namespace lg {
namespace {

using namespace menu_parts;

constexpr Vec2 kCardSize{900, 1000};
// The server's pictures are 4:3; others fit inside, keeping their shape.
constexpr Vec2 kPictureSize{780, 585};
constexpr float kPictureTop = -110;
constexpr Vec2 kButtonSize{560, 150};

}  // namespace

NoticePanel::Built NoticePanel::Build(GameObject& canvas, const MenuSettings& look) {
    GameObject& root = canvas.CreateChild(kObjectName);
    const Card card = PopupCard(root, texts::kNotice, kCardSize, look.accent, look);

    // Until the picture arrives (or when it cannot be had) the frame shows the game's name.
    GameObject& frame = Place(*card.card, "notice_frame", {0.5f, 1}, {0.5f, 1}, {0, kPictureTop}, kPictureSize);
    Picture(frame, "round", Soft(look.accent, 0.14f));
    GameObject& name = frame.CreateChild("notice_placeholder");
    Stretch(name);
    Words(name, look.font, 96, {"ink", look.ink}, "Lumigrid");

    GameObject& pictureObject = frame.CreateChild(kPictureName);
    Stretch(pictureObject);
    Image& picture = pictureObject.AddComponent<Image>();
    // A clear pixel under the downloaded picture: without one the frame's placeholder shows.
    picture.SetSprite(Sprite::FromPixels("notice_none", 1, 1, std::vector<std::uint8_t>(4, 0)));
    picture.SetPreserveAspect(true);
    picture.SetRaycastTarget(false);

    Text* caption = nullptr;
    Button& button = PillButton(*card.card, kButtonName, texts::kOkay, {0, -kCardSize.y / 2 + 130}, kButtonSize, look.accent,
                                Color::White(), look, 60, &caption);

    root.SetActive(false);
    Built built;
    built.panel = &root;
    built.picture = &picture;
    built.caption = caption;
    built.button = &button;
    return built;
}

}  // namespace lg
