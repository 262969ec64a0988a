// Sound in the game scene as the program builds it, with the shipped sound files: one music track
// from the start that plays on across screens and pauses with the application, a click on every
// button, and the settings' two switches kept across a relaunch.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/menu_popups.h"
#include "app/sound_content.h"
#include "audio/sound_recorder.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "play_scene/play_scene_fixture.h"
#include "src/audio/button_sound.h"
#include "src/audio/sound_manager.h"
#include "src/game/game_manager.h"
#include "src/screens/main_screen.h"
#include "src/ui/popup_manager.h"
#include "src/ui/screen_manager.h"
#include "src/screens/settings_popup.h"
#include "src/ui/toggle_slider.h"

namespace lg {
namespace {

using test::PlaySceneFixture;

// Runs the whole game scene headless and checks its sound from two sides: the SoundManager the
// scene creates, and a recorder that counts plays by sound id. Launch starts the scene, looks the
// manager up again and steps it until it settles. SetUp makes the data folder before launching,
// and TearDown removes it after quitting. The relaunch test calls Quit and Launch itself in
// between, so the folder carries the switches from one run to the next.
class PlaySceneSoundTest : public PlaySceneFixture {
protected:
    // Built with the fixture, before SetUp launches the scene, so music that starts during the
    // launch is already counted.
    testing_audio::SoundRecorder recorder;
    SoundManager* sounds = nullptr;

    void SetUp() override {
        MakeDataFolder("lumigrid_play_sound_");
        Launch();
    }
    void TearDown() override {
        Quit();
        RemoveDataFolder();
    }
    void Launch() {
        StartScene();
        // Looked up after StartScene on each launch, because the manager of a run that has quit
        // must not be used.
        sounds = SoundManager::Instance();
        ASSERT_TRUE(sounds);
        Step(30);
    }
    // Finds the looping source whose id is "music". An empty Ref means that no music is playing,
    // which the switch tests rely on.
    Ref<AudioSource> Music() const {
        for (const auto& s : sounds->loopingAudioSources())
            if (s.soundInfo.id == "music") return s.audioSource;
        return {};
    }
    SettingsPopup* OpenSettings() {
        PopupManager::Instance()->Show(MenuPopups::kSettingsId);
        Step(30);
        return engine->FindObjectOfType<SettingsPopup>(true);
    }
};

TEST_F(PlaySceneSoundTest, EveryDeclaredSoundLoadsFromItsFile) {
    EXPECT_FALSE(log->Contains("[SoundContent]"));
    ASSERT_EQ(sounds->soundInfos.size(), 8u);
    for (const auto& info : sounds->soundInfos) {
        // Stops at a sound without a clip, before the next line reads the clip's length.
        ASSERT_TRUE(info.audioClip) << info.id;
        EXPECT_GT(info.audioClip->length(), 0.05f) << info.id;
    }
}

TEST_F(PlaySceneSoundTest, OneMusicTrackPlaysFromTheStartAcrossScreensAndPausesWithTheApplication) {
    const Ref<AudioSource> music = Music();
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->loop());

    MainScreen* home = engine->FindObjectOfType<MainScreen>(true);
    home->continueButton->Press();
    Step(60);
    ASSERT_EQ(ScreenManager::Instance()->CurrentScreenId(), "game");
    ScreenManager::Instance()->Back();
    Step(60);
    EXPECT_EQ(Music(), music) << "the same play goes on";
    // Together with the same source above, a count of 1 shows that changing screens neither
    // restarted the track nor laid a second one over it.
    EXPECT_EQ(recorder.Count("music"), 1);
    EXPECT_EQ(sounds->loopingAudioSources().size(), 1u);

    engine->SendApplicationPause(true);
    EXPECT_TRUE(recorder.audio().paused());
    engine->SendApplicationPause(false);
    EXPECT_FALSE(recorder.audio().paused());
    EXPECT_EQ(Music(), music);
}

TEST_F(PlaySceneSoundTest, EveryButtonClicksAudibly) {
    // The pooled rows, tiles and letters are made by now or by the screens below.
    MainScreen* home = engine->FindObjectOfType<MainScreen>(true);
    home->continueButton->Press();
    Step(60);
    GameManager::Instance()->HintHighlightLetter();
    Step(30);
    int buttons = 0;
    for (Button* b : engine->FindObjectsOfType<Button>(true)) {
        ++buttons;
        const ButtonSound* sound = b->gameObject().GetComponent<ButtonSound>();
        ASSERT_NE(sound, nullptr) << b->gameObject().name() << " is silent";
        EXPECT_EQ(sound->soundId, SoundContent::kButtonSoundId);
    }
    // Keeps the loop from passing because it found few buttons or none.
    EXPECT_GT(buttons, 20);
    EXPECT_GE(recorder.Count("button"), 1) << "the continue button";
}

TEST_F(PlaySceneSoundTest, TheSettingsSwitchesStopTheSoundAndAreKeptAcrossARelaunch) {
    SettingsPopup* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    settings->musicToggle->Toggle();
    settings->soundToggle->Toggle();
    EXPECT_FALSE(Music());
    // Counted after both switches are flipped, so the comparison below covers the close button's
    // press alone.
    const int clicks = recorder.Count("button");
    settings->closeButton->Press();
    EXPECT_EQ(recorder.Count("button"), clicks) << "effects are off";
    // Ends the run but leaves the data folder, from which the next launch gets the two switches.
    Quit();

    Launch();
    EXPECT_FALSE(sounds->IsMusicOn());
    EXPECT_FALSE(sounds->IsSoundEffectsOn());
    EXPECT_FALSE(Music()) << "music switched off does not start";
    settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->musicToggle->IsOn());
    EXPECT_FALSE(settings->soundToggle->IsOn());
    settings->musicToggle->Toggle();
    ASSERT_TRUE(Music());
    EXPECT_TRUE(Music()->isPlaying());
}

}  // namespace
}  // namespace lg
