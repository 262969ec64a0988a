#pragma once
// The notice panel over the home screen: a popup card with the server's notice picture (a
// placeholder shows until one arrives, and stays when none can be had) and one button whose
// caption the notice type sets. It starts hidden; the game manager opens and closes it.
#include "engine/core/object.h"

namespace lg {

class Button;
class GameObject;
class Image;
class Text;
struct MenuSettings;

class NoticePanel {
public:
    static constexpr const char* kObjectName = "WebNoticePanel";
    static constexpr const char* kPictureName = "ImageWebNotice";
    static constexpr const char* kButtonName = "Button WebNoticeGo";

    struct Built {
        Ref<GameObject> panel;
        Ref<Image> picture;
        Ref<Text> caption;
        Ref<Button> button;
    };
    static Built Build(GameObject& canvas, const MenuSettings& look);
};

}  // namespace lg
