/*
 * Each switch the screen manager announces reaches a listener that starts at most one alpha fade;
 * a click asks the manager to go back, and the switch that follows drives the fade.
 */
#include "src/ui/screen_back_button.h"

#include "engine/ui/button.h"
#include "src/ui/screen_manager.h"
#include "src/ui/ui_animation.h"

namespace lg {

void ScreenBackButton::Start() {
    if (Button* button = GetComponent<Button>())
        button->onClick().AddListener([] {
            if (ScreenManager* screens = ScreenManager::Instance()) screens->Back();
        });
    // The manager's first show replaces no screen and so announces no switch, which is why the
    // starting alpha is set here.
    CG().SetAlpha(0);
    if (ScreenManager* screens = ScreenManager::Instance())
        listener_ = screens->OnSwitchingScreens.AddListener(*this, [this](const std::string& from, const std::string& to) {
            OnSwitchingScreens(from, to);
        });
}

void ScreenBackButton::OnDestroy() {
    if (listener_ >= 0 && ScreenManager::Exists()) ScreenManager::Instance()->OnSwitchingScreens.RemoveListener(listener_);
}

void ScreenBackButton::OnSwitchingScreens(const std::string& fromScreenId, const std::string& toScreenId) {
    ScreenManager* screens = ScreenManager::Instance();
    if (!screens) return;
    // A move between two screens that are both not home matches neither branch, so the button
    // keeps its alpha.
    if (toScreenId == screens->HomeScreenId()) Fade(1, 0);
    else if (fromScreenId == screens->HomeScreenId()) Fade(0, 1);
}

void ScreenBackButton::Fade(float from, float to) {
    UIAnimation& a = UIAnimation::Alpha(CG(), from, to, fadeDuration);
    a.style = UIAnimation::Style::EaseOut;
    a.startOnFirstFrame = true;
    a.Play();
}

}  // namespace lg
