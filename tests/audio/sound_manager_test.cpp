// The sound manager over the headless output: every play its own source (so a sound overlaps
// itself), finished plays cleaned up on the next frame, the two switches with their save record,
// play-on-start music, stopping by id and by type, the pause hook and the button sound.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "audio/sound_recorder.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/ui/button.h"
#include "src/audio/button_sound.h"
#include "src/audio/sound_manager.h"
#include "src/persistence/save_manager.h"

namespace lg {
namespace {

using testing_audio::SoundRecorder;
using Type = SoundManager::SoundType;

// One frame in seconds; 20 frames make one second of sound.
constexpr float kDt = 0.05f;

class SoundManagerTest : public ::testing::Test {
protected:
    // Declared before the engine and so destroyed after it: the audio output outlives the sources
    // that play through it.
    SoundRecorder recorder;
    Engine engine;
    LogCapture log;
    SaveManager* saves = nullptr;
    SoundManager* sounds = nullptr;
    std::filesystem::path dataDir;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep parallel runs apart, so one test cannot read the
        // switches another has saved.
        dataDir = std::filesystem::temp_directory_path() /
                  ("lumigrid_sound_" + std::to_string(::getpid()) + "_" + info->name());
        // A save.json left by an earlier run with the same name would set the switches before the
        // test begins.
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        Application::SetPersistentDataPath(dataDir.string());
    }
    void TearDown() override {
        engine.DestroyAll();
        std::filesystem::remove_all(dataDir);
    }

    static SoundManager::SoundInfo Info(const char* id, Type type, float seconds, bool onStart = false, float volume = 1) {
        SoundManager::SoundInfo info;
        info.id = id;
        // The clip carries the id as its name, which is what lets the recorder count plays by id.
        // It is silent, but its length still decides when a play ends.
        info.audioClip = AudioClip::Silent(id, seconds);
        info.type = type;
        info.playAndLoopOnStart = onStart;
        info.clipVolume = volume;
        return info;
    }

    /// A save manager and a sound manager declaring a click, a highlight and two music tracks (one
    /// that starts on its own), then the first frame.
    void Launch() {
        GameObject& root = engine.CreateObject("managers");
        saves = &root.CreateChild("save_manager").AddComponent<SaveManager>();
        sounds = &root.CreateChild("sound_manager").AddComponent<SoundManager>();
        // The sounds are declared before the first step because the on-start music begins during
        // that step; a list filled later would miss it.
        sounds->soundInfos = {Info("highlight", Type::SoundEffect, 0.2f, false, 0.6f), Info("click", Type::SoundEffect, 0.1f),
                              Info("music", Type::Music, 30, true, 0.4f), Info("jingle", Type::Music, 1)};
        engine.Step(kDt);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kDt);
    }
    // Counts the live child objects of the manager, one per play. A destroyed child can still be
    // in the list until the frame ends, so it is skipped.
    int SourceObjects() const {
        int n = 0;
        for (const auto& c : sounds->gameObject().children()) n += c->IsDestroyed() ? 0 : 1;
        return n;
    }
    // Looks through the one-shot and the looping plays alike. The source is tested before use
    // because its object may already be gone while the entry is still listed.
    int Playing(const std::string& id) const {
        int n = 0;
        for (const auto& list : {sounds->playingAudioSources(), sounds->loopingAudioSources()})
            for (const auto& s : list)
                if (s.soundInfo.id == id && s.audioSource && s.audioSource->isPlaying()) ++n;
        return n;
    }
};

TEST_F(SoundManagerTest, WithoutARecordBothSwitchesAreOnAndTheOnStartMusicLoops) {
    Launch();
    EXPECT_TRUE(sounds->IsMusicOn());
    EXPECT_TRUE(sounds->IsSoundEffectsOn());
    // The jingle is music too but is not marked to play on start, so the launch starts exactly one
    // sound.
    EXPECT_EQ(recorder.played(), std::vector<std::string>{"music"});
    ASSERT_EQ(sounds->loopingAudioSources().size(), 1u);
    const auto& music = sounds->loopingAudioSources()[0];
    EXPECT_EQ(music.audioSource->gameObject().name(), "sound_music");
    EXPECT_TRUE(music.audioSource->loop());
    EXPECT_FLOAT_EQ(music.audioSource->volume(), 0.4f);
    Steps(1000);  // 50 s, longer than the clip: a loop is never cleaned up
    EXPECT_EQ(Playing("music"), 1);
    EXPECT_EQ(sounds->loopingAudioSources().size(), 1u);
}

TEST_F(SoundManagerTest, OverlappingPlaysEachHaveASourceAndAreCleanedUpAfterTheyEnd) {
    Launch();
    sounds->Play("highlight");
    // Two frames put the second play 0.1 s behind the first. With a clip of 0.2 s the two overlap,
    // and a shared source would show up as one play instead of two.
    Steps(2);
    sounds->Play("highlight");
    EXPECT_EQ(Playing("highlight"), 2);
    EXPECT_EQ(sounds->playingAudioSources().size(), 2u);
    EXPECT_FLOAT_EQ(sounds->playingAudioSources()[0].audioSource->volume(), 0.6f);
    EXPECT_EQ(SourceObjects(), 3);  // music and the two highlights
    Steps(3);                       // the first has ended (0.2 s), the second has 0.05 s to go
    EXPECT_EQ(sounds->playingAudioSources().size(), 1u);
    // One frame brings the second play to its end at 0.2 s; the other leaves room for the
    // clean-up.
    Steps(2);
    EXPECT_TRUE(sounds->playingAudioSources().empty());
    EXPECT_EQ(SourceObjects(), 1);
}

TEST_F(SoundManagerTest, MusicOffStopsEveryMusicPlayAndOnRestartsTheOnStartMusicFromItsBeginning) {
    Launch();
    sounds->Play("jingle");
    sounds->Play("click");
    Steps(20);  // a second into the music
    // Kept as a reference of its own, since the list entry disappears when the music stops and the
    // object's end is checked later.
    const Ref<AudioSource> first = sounds->loopingAudioSources()[0].audioSource;
    EXPECT_GT(first->time(), 0.9f);

    sounds->SetSoundTypeOnOff(Type::Music, false);
    EXPECT_FALSE(sounds->IsMusicOn());
    EXPECT_TRUE(sounds->loopingAudioSources().empty());
    EXPECT_EQ(Playing("jingle"), 0);
    EXPECT_EQ(recorder.audio().PlayingCount(), 0);  // the click has ended too; nothing sounds
    sounds->Play("jingle");
    EXPECT_EQ(Playing("jingle"), 0) << "music is off";
    // Stopping empties the list at once, but the object itself goes with the next frame. Only then
    // does the reference test false.
    Steps(1);
    EXPECT_FALSE(first) << "the stopped source's object is gone";

    sounds->SetSoundTypeOnOff(Type::Music, true);
    ASSERT_EQ(sounds->loopingAudioSources().size(), 1u);
    EXPECT_EQ(sounds->loopingAudioSources()[0].soundInfo.id, "music");
    // Time 0 on a new source shows a restart, not a resume: the old source had reached about one
    // second.
    EXPECT_FLOAT_EQ(sounds->loopingAudioSources()[0].audioSource->time(), 0.0f);
    // On while on: nothing more starts.
    sounds->SetSoundTypeOnOff(Type::Music, true);
    EXPECT_EQ(sounds->loopingAudioSources().size(), 1u);
    // One play from the launch and one from switching back on. The repeated switch-on adds none.
    EXPECT_EQ(recorder.Count("music"), 2);
}

TEST_F(SoundManagerTest, EffectsOffLeavesTheMusicAndAnEffectPlayedThenCreatesNothing) {
    Launch();
    sounds->Play("highlight");
    sounds->SetSoundTypeOnOff(Type::SoundEffect, false);
    EXPECT_TRUE(sounds->playingAudioSources().empty()) << "the effect playing stops";
    EXPECT_EQ(Playing("music"), 1);
    Steps(1);
    // Counted after a frame, once the stopped highlight is out of the way, so that a new object
    // from the calls below cannot hide behind it.
    const int objects = SourceObjects();
    sounds->Play("click");
    // A delayed play is refused at the call as well; it is not kept waiting until effects are on
    // again.
    sounds->Play("highlight", false, 0.5f);
    EXPECT_EQ(SourceObjects(), objects);
    EXPECT_TRUE(sounds->playingAudioSources().empty());
    // Turned back on, effects play again; no effect starts by itself.
    sounds->SetSoundTypeOnOff(Type::SoundEffect, true);
    EXPECT_TRUE(sounds->playingAudioSources().empty());
    sounds->Play("click");
    EXPECT_EQ(Playing("click"), 1);
}

TEST_F(SoundManagerTest, AnUnknownIdIsAnErrorOnEveryCallAndMakesNothing) {
    Launch();
    const int objects = SourceObjects();
    sounds->Play("trumpet");
    sounds->Play("Highlight");  // ids are case-sensitive
    // Looping and delayed plays go through the same id check, so this is the second trumpet error.
    // With the one for "Highlight" that makes three.
    sounds->Play("trumpet", true, 0);
    int trumpet = 0, capital = 0;
    for (const LogLine& line : log.Lines()) {
        if (line.level != LogLevel::Error) continue;
        trumpet += line.message == "[SoundManager] There is no Sound Info with the given id: trumpet";
        capital += line.message == "[SoundManager] There is no Sound Info with the given id: Highlight";
    }
    EXPECT_EQ(trumpet, 2);
    EXPECT_EQ(capital, 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_EQ(SourceObjects(), objects);
}

TEST_F(SoundManagerTest, ADelayedPlayCountsAsPlayingWhileItWaitsAndEndsAfterItsClip) {
    Launch();
    // The third argument is a delay in seconds. The click sounds from 0.5 s to 0.6 s, which is
    // frame 10 to 12; the checks at frames 8, 11 and 13 stay clear of both limits.
    sounds->Play("click", false, 0.5f);
    Steps(8);  // 0.4 s: still waiting
    EXPECT_EQ(Playing("click"), 1);
    EXPECT_FLOAT_EQ(sounds->playingAudioSources()[0].audioSource->time(), 0.0f);
    Steps(3);  // 0.55 s: sounding
    EXPECT_EQ(Playing("click"), 1);
    Steps(2);  // 0.65 s: ended and cleaned up
    EXPECT_TRUE(sounds->playingAudioSources().empty());
}

TEST_F(SoundManagerTest, StopByIdAndByTypeReachBothLists) {
    Launch();
    sounds->Play("highlight");
    // The looping play lands in the other list, so Stop has to search both to silence the id.
    sounds->Play("highlight", true, 0);
    sounds->Play("click");
    sounds->Stop("highlight");
    EXPECT_EQ(Playing("highlight"), 0);
    EXPECT_EQ(Playing("click"), 1);
    EXPECT_EQ(Playing("music"), 1);
    sounds->Play("jingle");
    // By type, this reaches the jingle among the one-shots and the on-start track among the loops,
    // and leaves the click alone.
    sounds->Stop(Type::Music);
    EXPECT_EQ(Playing("music") + Playing("jingle"), 0);
    EXPECT_EQ(Playing("click"), 1);
    EXPECT_TRUE(sounds->IsMusicOn()) << "stopping is not switching";
}

TEST_F(SoundManagerTest, TheSwitchesAreSavedAndReadBackAtTheNextLaunch) {
    Launch();
    sounds->SetSoundTypeOnOff(Type::Music, false);
    // The exact text pins the key names, because saves already on disk are read back by them.
    EXPECT_EQ(sounds->Save().Dump(), R"({"is_music_on":false,"is_sound_effects_on":true})");
    ASSERT_TRUE(saves->Save().ok());
    engine.DestroyAll();
    // This frame lets the first managers go. A second sound manager next to a living one is turned
    // away and plays nothing, so the new launch would not be tested.
    engine.Step(kDt);

    Launch();
    EXPECT_FALSE(sounds->IsMusicOn());
    EXPECT_TRUE(sounds->IsSoundEffectsOn());
    EXPECT_TRUE(sounds->loopingAudioSources().empty()) << "music switched off does not start";
    EXPECT_EQ(recorder.Count("music"), 1);  // the first launch's only
}

TEST_F(SoundManagerTest, APartialRecordReadsTheMissingSwitchAsOn) {
    // Written before Launch, which is when the record is read. The temporary stream closes at the
    // end of the statement, so the file is complete by then.
    std::ofstream(dataDir / "save.json") << R"({"sound_manager":{"is_sound_effects_on":false}})";
    Launch();
    EXPECT_TRUE(sounds->IsMusicOn());
    EXPECT_FALSE(sounds->IsSoundEffectsOn());
}

TEST_F(SoundManagerTest, TheMusicPausesWithTheApplicationAndGoesOnWhereItWas) {
    Launch();
    Steps(20);
    const Ref<AudioSource> music = sounds->loopingAudioSources()[0].audioSource;
    engine.SendApplicationPause(true);
    // The pause applies to the whole output, not to single sources, so the plays keep their place
    // and their entries.
    EXPECT_TRUE(recorder.audio().paused());
    engine.SendApplicationPause(false);
    EXPECT_FALSE(recorder.audio().paused());
    EXPECT_EQ(sounds->loopingAudioSources()[0].audioSource, music) << "the same play goes on, not a new one";
    EXPECT_EQ(recorder.Count("music"), 1);
}

TEST_F(SoundManagerTest, ASecondManagerWarnsAndPlaysNothing) {
    Launch();
    GameObject& other = engine.CreateObject("other_sound_manager");
    SoundManager& second = other.AddComponent<SoundManager>();
    // Its track is marked to play on start and would sound in the next step if the second manager
    // took part.
    second.soundInfos = {Info("music2", Type::Music, 5, true)};
    engine.Step(kDt);
    EXPECT_TRUE(log.Contains("[SingletonComponent] Instance already set for type"));
    EXPECT_EQ(recorder.Count("music2"), 0);
    EXPECT_EQ(SoundManager::Instance(), sounds);
}

TEST_F(SoundManagerTest, AButtonSoundPlaysItsIdOnEveryClickAndIsSilentWithoutAManager) {
    GameObject& b = engine.CreateObject("button");
    Button& button = b.AddComponent<Button>();
    b.AddComponent<ButtonSound>().soundId = "click";
    button.onClick().Invoke();
    EXPECT_TRUE(recorder.played().empty());

    Launch();
    // The same button was silent before the launch and works now, so it looks for the manager at
    // the click and not once when it is created.
    button.onClick().Invoke();
    button.onClick().Invoke();
    EXPECT_EQ(recorder.Count("click"), 2);
    EXPECT_EQ(Playing("click"), 2);
}

}  // namespace
}  // namespace lg
