/*
 * Connects the popup's switches and buttons to the settings behind them: stored preferences, the
 * sound and theme managers, the text size, the language and fullscreen. SyncToggles carries the
 * stored state to the switches, at the start and at each opening, and the value handlers carry a
 * player's change back. Each switch reports through a single OnValueChanged slot, which is emptied
 * while SyncToggles sets it, so showing a setting can't write it again. The fullscreen and
 * language labels can change while the popup is open, so Update compares them and sets them only
 * when they differ.
 */
#include "src/screens/settings_popup.h"

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "src/audio/sound_manager.h"
#include "src/game/game_manager.h"
#include "src/playfield/character_grid.h"
#include "src/persistence/save_manager.h"
#include "src/theme/theme_manager.h"
#include "src/ui/text_size.h"
#include "src/ui/toggle_slider.h"
#include "src/support/texts.h"
#include "src/support/translated_text.h"

namespace lg {

namespace {
// Compared exactly with the themes' names, both to place the switch and to find the theme it turns
// on.
constexpr const char* kDarkThemeName = "dark";
}  // namespace

void SettingsPopup::Start() {
    // Set before subscribing, so no change is announced; the toggles' own start (which sets their
    // default and announces it) has run or is skipped because they were set first.
    SyncToggles();
    // OnValueChanged is a plain function with no owning component, unlike the AddListener(*this,
    // ...) calls below, so each callback tests this Ref before it calls into the popup.
    Ref<SettingsPopup> self(this);
    if (!subscribed_) {
        subscribed_ = true;
        if (musicToggle) musicToggle->OnValueChanged = [self](bool on) {
            if (self) self->OnMusicValueChanged(on);
        };
        if (soundToggle) soundToggle->OnValueChanged = [self](bool on) {
            if (self) self->OnSoundEffectsValueChanged(on);
        };
        if (darkThemeToggle) darkThemeToggle->OnValueChanged = [self](bool on) {
            if (self) self->OnDarkThemeValueChanged(on);
        };
        if (showTimerToggle) showTimerToggle->OnValueChanged = [self](bool on) {
            if (self) self->OnShowTimerValueChanged(on);
        };
        if (outlinedMarksToggle) outlinedMarksToggle->OnValueChanged = [self](bool on) {
            if (self) self->OnOutlinedMarksValueChanged(on);
        };
        if (reduceMotionToggle) reduceMotionToggle->OnValueChanged = [self](bool on) {
            if (self) self->OnReduceMotionValueChanged(on);
        };
    }
    // The index is captured by value, so each button keeps its own. It becomes a TextSize::Level,
    // so the buttons must stand in the order of the levels.
    for (std::size_t i = 0; i < textSizeButtons.size(); ++i)
        if (textSizeButtons[i])
            textSizeButtons[i]->onClick().AddListener(*this, [this, i] { OnTextSizeChosen(static_cast<int>(i)); });
    if (moreGamesButton) moreGamesButton->onClick().AddListener(*this, [this] { OpenURL(); });
    if (languageButton) languageButton->onClick().AddListener(*this, [this] { ClickedLanguage(); });
    if (fullscreenButton) fullscreenButton->onClick().AddListener(*this, [this] { ToggleFullscreen(); });
    if (closeButton) closeButton->onClick().AddListener(*this, [this] { Hide(true); });
}

void SettingsPopup::SyncToggles() {
    // Quiet while set: opening the settings never switches anything.
    auto set = [](ToggleSlider* toggle, bool on) {
        if (!toggle) return;
        auto listener = std::move(toggle->OnValueChanged);
        // A moved-from std::function may still hold something, so the slot is emptied explicitly
        // before SetToggle runs.
        toggle->OnValueChanged = nullptr;
        toggle->SetToggle(on, false);
        toggle->OnValueChanged = std::move(listener);
    };
    // ActiveTheme is asked only once there is a theme to name; with no manager or an empty list
    // the switch stays as it is.
    if (ThemeManager* themes = ThemeManager::Exists() ? ThemeManager::Instance() : nullptr;
        themes && !themes->Themes().empty())
        set(darkThemeToggle.get(), themes->ActiveTheme().name == kDarkThemeName);
    set(reduceMotionToggle.get(), Preferences::GetInt(kReduceMotionKey, 0) != 0);
    set(showTimerToggle.get(), Preferences::GetInt(kShowTimerKey, 1) != 0);
    set(outlinedMarksToggle.get(), Preferences::GetInt(CharacterGrid::kOutlinedMarksKey, 0) != 0);
    SyncTextSizeMarks();
    const bool audio = Audio::OutputAvailable();
    if (noAudioNote) noAudioNote->SetActive(!audio);
    for (ToggleSlider* toggle : {musicToggle.get(), soundToggle.get()})
        if (toggle) toggle->SetInteractable(audio);
    set(showTimerToggle.get(), Preferences::GetInt(kShowTimerKey, 1) != 0);
    // The sound switches come last because of the early return: without a sound manager they keep
    // their position, and the switches above are already set.
    SoundManager* sounds = SoundManager::Exists() ? SoundManager::Instance() : nullptr;
    if (!sounds) return;
    set(musicToggle.get(), sounds->IsMusicOn());
    set(soundToggle.get(), sounds->IsSoundEffectsOn());
}

void SettingsPopup::OnShowing(const PopupData& /*inData*/) {
    SyncToggles();
    // A browser may withdraw fullscreen (a frame that forbids it): then the button goes.
    if (fullscreenButton) fullscreenButton->gameObject().SetActive(Application::CanToggleFullscreen());
    SyncFullscreenLabel();
}

void SettingsPopup::Update() {
    SyncFullscreenLabel();
    if (languageText && languageText->text() != TextTable::Current().name) languageText->SetText(TextTable::Current().name);
}

// Steps through the languages in their listed order and wraps round: with three of them, index 2
// gives (2 + 1) % 3 = 0. A current code that isn't listed leaves next at 0, the first language.
// The label isn't touched here; Update changes it once TextTable::Current() does.
void SettingsPopup::ClickedLanguage() {
    const auto& languages = TextTable::Languages();
    std::size_t next = 0;
    for (std::size_t i = 0; i < languages.size(); ++i)
        if (TextTable::Language() == languages[i].code) next = (i + 1) % languages.size();
    if (onLanguageChosen) onLanguageChosen(languages[next].code);
}

// shownFullscreen_ starts at -1, which matches neither 0 nor 1, so the first call with a label
// always binds its text. After that a new text is bound only when the state flips, which makes
// this cheap enough for every frame.
void SettingsPopup::SyncFullscreenLabel() {
    if (!fullscreenText) return;
    const int on = Application::IsFullscreen() ? 1 : 0;
    if (on == shownFullscreen_) return;
    shownFullscreen_ = on;
    TranslatedText::Bind(*fullscreenText, on ? texts::kExitFullscreen : texts::kFullscreen);
}

void SettingsPopup::ToggleFullscreen() {
    // Asked again at the tap, because the permission can go while the button is already on screen.
    if (!Application::CanToggleFullscreen()) return;
    Application::SetFullscreen(!Application::IsFullscreen());
    SyncFullscreenLabel();
}

void SettingsPopup::OnMusicValueChanged(bool isOn) {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->SetSoundTypeOnOff(SoundManager::SoundType::Music, isOn);
}

void SettingsPopup::OnSoundEffectsValueChanged(bool isOn) {
    if (SoundManager* sounds = SoundManager::Instance())
        sounds->SetSoundTypeOnOff(SoundManager::SoundType::SoundEffect, isOn);
}

// Off means index 0, whatever that theme is called. On searches by name, and a locked theme counts
// as not found: target then stays -1 and the active theme is kept.
void SettingsPopup::OnDarkThemeValueChanged(bool isOn) {
    ThemeManager* themes = ThemeManager::Exists() ? ThemeManager::Instance() : nullptr;
    if (!themes) return;
    int target = 0;
    if (isOn) {
        target = -1;
        for (std::size_t i = 0; i < themes->Themes().size(); ++i)
            if (themes->Themes()[i].name == kDarkThemeName && !themes->IsThemeLocked(static_cast<int>(i)))
                target = static_cast<int>(i);
        if (target < 0) {
            Log::Warning("SettingsPopup", std::string("There is no theme named ") + kDarkThemeName);
            return;
        }
    }
    // Choosing the theme already in use costs neither a switch nor a save.
    if (target == themes->ActiveThemeIndex()) return;
    themes->SetActiveTheme(target);
    // Written now rather than at the next pause, so the choice survives a crash as well as a quit.
    if (SaveManager* saves = SaveManager::Exists() ? SaveManager::Instance() : nullptr) (void)saves->Save();
}

void SettingsPopup::OnShowTimerValueChanged(bool isOn) { Preferences::SetInt(kShowTimerKey, isOn ? 1 : 0); }

// The preference is stored whether or not there is a board; the grid is told only when the game
// manager has one.
void SettingsPopup::OnOutlinedMarksValueChanged(bool isOn) {
    Preferences::SetInt(CharacterGrid::kOutlinedMarksKey, isOn ? 1 : 0);
    (void)Preferences::Save();
    // The board on the play field follows at once.
    if (GameManager* gm = GameManager::Exists() ? GameManager::Instance() : nullptr)
        if (gm->characterGrid) gm->characterGrid->SetOutlinedBars(isOn);
}

// The marks are read back from the saved size, so one at most is shown: level 1 shows the second
// mark and hides the others.
void SettingsPopup::SyncTextSizeMarks() {
    const int chosen = static_cast<int>(TextSize::Saved());
    for (std::size_t i = 0; i < textSizeMarks.size(); ++i)
        if (textSizeMarks[i]) textSizeMarks[i]->SetActive(static_cast<int>(i) == chosen);
}

void SettingsPopup::OnTextSizeChosen(int level) {
    // Checked before the cast, so a button beyond the last level does nothing. The marks are
    // synced after Choose because they follow the saved size.
    if (level < 0 || level >= TextSize::kLevelCount) return;
    TextSize::Choose(static_cast<TextSize::Level>(level));
    SyncTextSizeMarks();
}

void SettingsPopup::OnReduceMotionValueChanged(bool isOn) {
    Preferences::SetInt(kReduceMotionKey, isOn ? 1 : 0);
    (void)Preferences::Save();
}

void SettingsPopup::OpenURL() {
    if (developerPageUrl.empty()) {
        Log::Warning("SettingsPopup", "No developer page address is set");
        return;
    }
    Application::OpenURL(developerPageUrl);
}

}  // namespace lg
