#pragma once
// SettingsPopup: music and sound effects on or off, the theme, motion, the text size, fullscreen
// where the platform allows it, and a link to the maker's other games.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "src/ui/popup.h"

namespace lg {

class Button;
class GameObject;
class Text;
class ToggleSlider;

class SettingsPopup : public Popup {
public:
    Ref<ToggleSlider> musicToggle;
    Ref<ToggleSlider> soundToggle;
    /// On: the theme named "dark"; off: the first theme. Kept in the save file at once.
    Ref<ToggleSlider> darkThemeToggle;
    /// On: no moving decorations behind the play field. A preference, kept at once.
    Ref<ToggleSlider> reduceMotionToggle;
    static constexpr const char* kReduceMotionKey = "reduce_motion";
    /// Shown (and the music and sound switches greyed) when there is no sound device: the
    /// switches keep their setting, which applies once the game has a device again.
    Ref<GameObject> noAudioNote;
    /// On (the default): the game screen shows the time on the board. Off for the players who
    /// play to relax. A preference, kept at once.
    Ref<ToggleSlider> showTimerToggle;
    static constexpr const char* kShowTimerKey = "show_timer";
    /// On: every found bar gets an outline (CharacterGrid::kOutlinedMarksKey). Kept at once.
    Ref<ToggleSlider> outlinedMarksToggle;
    /// Normal, large and largest text (TextSize), smallest first. The chosen one shows its mark
    /// (a filled face over the plain one); a press applies and keeps the size at once.
    std::vector<Ref<Button>> textSizeButtons;
    std::vector<Ref<GameObject>> textSizeMarks;
    Ref<Button> moreGamesButton;
    /// "Move progress to another device" and "I have a code"; app/ binds them to the game
    /// manager's transfer and to the code entry.
    Ref<Button> moveProgressButton;
    Ref<Button> haveCodeButton;
    /// Built where the platform can switch to fullscreen; its label says what a tap does.
    Ref<Button> fullscreenButton;
    Ref<Text> fullscreenText;
    static constexpr const char* kEnterFullscreenLabel = "Fullscreen";
    static constexpr const char* kLeaveFullscreenLabel = "Exit fullscreen";
    /// Shows the language in its own name ("Deutsch"); a tap goes on to the next language.
    Ref<Button> languageButton;
    Ref<Text> languageText;
    /// Told the language a tap chose; app/ switches the game to it.
    std::function<void(const std::string&)> onLanguageChosen;
    Ref<Button> closeButton;
    /// The app store page of the game's maker.
    std::string developerPageUrl;

    void OnMusicValueChanged(bool isOn);
    void OnSoundEffectsValueChanged(bool isOn);
    void OnDarkThemeValueChanged(bool isOn);
    void OnReduceMotionValueChanged(bool isOn);
    void OnShowTimerValueChanged(bool isOn);
    void OnOutlinedMarksValueChanged(bool isOn);
    /// level: 0 normal, 1 large, 2 largest; anything else is ignored.
    void OnTextSizeChosen(int level);
    void OpenURL();
    void ToggleFullscreen();
    /// The language after the current one, in the game's order, told to onLanguageChosen.
    void ClickedLanguage();

    void Start() override;
    /// A browser enters and leaves fullscreen a moment after it is asked (or when the player
    /// presses Escape): the label follows while the popup is open.
    void Update() override;

protected:
    /// The switches follow the sound manager each time the popup opens.
    void OnShowing(const PopupData& inData) override;

private:
    void SyncToggles();
    void SyncFullscreenLabel();
    void SyncTextSizeMarks();
    bool subscribed_ = false;
    int shownFullscreen_ = -1;
};

}  // namespace lg
