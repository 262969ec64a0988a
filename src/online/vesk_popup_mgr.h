#pragma once
// The online flow's message popup: one text and one button, in a small scene of its own
// ("VeskPopupScene") loaded on top of the running one and unloaded by its button. The title is not
// shown; it picks the button: "ERROR" offers one that quits the game, any other title one that
// closes the popup. Also the popup's own loading mark (nothing in the game starts it).
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace lg {

class Button;
class GameObject;
class Image;
class Text;

/// The rotating loading mark's step and rate: 10 degrees every 0.1 seconds, 100 degrees a second.
struct LoadingMark {
    static constexpr float kStepDegrees = 10.0f;
    static constexpr float kRepeatSeconds = 0.1f;
    /// One step of a mark, counter-clockwise in its own plane.
    static void Rotate(Image* mark);
};

class VeskPopupMgr : public Component {
public:
    static constexpr const char* kSceneName = "VeskPopupScene";
    static constexpr const char* kManagerObjectName = "VeskPopup Manager Object";
    static constexpr const char* kErrorTitle = "ERROR";
    static constexpr const char* kCenterOkName = "Button CenterOk";
    static constexpr const char* kCenterErrorName = "Button CenterError";
    static constexpr const char* kOkName = "Button Ok";
    static constexpr const char* kCancelName = "Button Cancel";

    Ref<Text> m_ContentsText;
    Ref<Button> m_btnCenterOk;
    Ref<Button> m_btnCenterError;
    Ref<Button> m_btnOk;
    Ref<Button> m_btnCancel;
    Ref<GameObject> m_LoadingPanel;
    Ref<Image> m_ImageLoadingMark;

    /// Fills the text and shows the one button the title asks for.
    void ShowPopup(const std::string& contents, const std::string& title);
    /// The handler of every popup button, by the pressed object's name.
    void ClickButton(const GameObject& pressed);
    /// Unloads this copy of the popup scene (the one this manager came with).
    void ClosePopup();
    void CloseLoadingPanel();
    void RotateLoadingMark();

    /// Binds each popup button's click to ClickButton with its own object.
    void BindButtons();

private:
    static void SetShown(const Ref<Button>& button, bool shown);
};

}  // namespace lg
