#pragma once
// ScreenBackButton: a button that goes back one screen. Invisible on the home screen; it fades in
// when the player leaves home and out when they return (it stays clickable either way).
#include "src/ui/ui_base.h"

namespace lg {

class ScreenBackButton : public UIBase {
public:
    /// Seconds of the fades.
    float fadeDuration = 0.5f;

    void OnSwitchingScreens(const std::string& fromScreenId, const std::string& toScreenId);

    void Start() override;
    void OnDestroy() override;

private:
    void Fade(float from, float to);
    int listener_ = -1;
};

}  // namespace lg
