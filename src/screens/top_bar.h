#pragma once
// TopBar: the bar above every screen. On the home screen it shows the home content; elsewhere the
// back button and the active category's name, and on the game screen "LEVEL n" in progress mode
// and the time on the board (unless the player hid it in the settings).
// Coins and keys are always shown and follow the game manager each frame.
#include <map>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "src/support/text_table.h"

namespace lg {

class CanvasGroup;
class GameManager;
class Text;

class TopBar : public Component {
public:
    Ref<CanvasGroup> backButton;
    /// Shown on the home screen.
    Ref<CanvasGroup> mainScreenContainer;
    /// Shown on every other screen.
    Ref<CanvasGroup> categoryContainer;
    Ref<Text> categoryNameText;
    Ref<Text> levelNumberText;
    /// The time on the board ("1:05"), on the game screen; hidden by the "show_timer" setting.
    Ref<Text> timerText;
    /// The timer's text for the game manager's board, or empty when it is hidden.
    static std::string TimerLine(const GameManager& gm);
    Ref<Text> coinAmountText;
    Ref<Text> keyAmountText;
    /// Seconds of the container fades.
    float fadeDuration = 0.5f;
    /// Screens that show a title of their own in place of the category's name (the leaderboard).
    std::map<std::string, TextId> screenTitles;

    void OnSwitchingScreens(const std::string& fromScreenId, const std::string& toScreenId);
    /// Alpha fades; a group faded out stops taking taps at once, one faded in takes them again.
    void FadeIn(CanvasGroup& group);
    void FadeOut(CanvasGroup& group);

    void Start() override;
    void Update() override;
    /// Clear of a notch, again whenever the window changes size (a turned phone moves it).
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Fade(CanvasGroup& group, float from, float to);
    void SetIfChanged(Text* text, int value, int* shown);

    int listener_ = -1;
    void KeepInSafeArea();
    Vec2 safeAreaFor_{-1, -1};
    bool onGameScreen_ = false;
    std::string shownTimer_;
    int shownCoins_ = -1, shownKeys_ = -1, shownLevel_ = -2;
    unsigned shownGeneration_ = 0;  // the language the texts were set in
    std::string shownCategory_;
    bool showingTitle_ = false;
};

}  // namespace lg
