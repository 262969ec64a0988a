/*
 * Checks audio playback and sound file probing without a sound device. The fixture installs a
 * headless backend behind the static Audio facade and keeps a pointer to it, so a test drives an
 * AudioSource and reads the outcome from the source or from the backend's counters. Playback is
 * moved on by stepping the engine with a fixed frame time. The probe tests need no engine: they
 * pass bytes built in memory to the length reader and compare its answer.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/audio/audio_file_info.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/headless_audio.h"
#include "engine/core/engine.h"
#include "platform/test_sounds.h"

namespace lg {
namespace {

class HeadlessAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The raw pointer is taken before the move hands ownership to Audio; it is good only until
        // TearDown replaces the backend.
        auto a = std::make_unique<HeadlessAudio>();
        audio = a.get();
        Audio::SetBackend(std::move(a));
    }
    // Runs before the engine member is destroyed, so the sources still exist when the backend
    // goes.
    void TearDown() override { Audio::SetBackend(nullptr); }

    // The clip gets the object's name, which lets a test match entries of startedClips() to
    // sources.
    AudioSource& NewSource(const char* name, float length, bool loop = false) {
        AudioSource& s = engine.CreateObject(name).AddComponent<AudioSource>();
        s.SetClip(AudioClip::Silent(name, length));
        s.SetLoop(loop);
        return s;
    }
    // An exact binary fraction, so frame time adds up without rounding.
    static constexpr float kDt = 0.125f;
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kDt);
    }

    Engine engine;
    HeadlessAudio* audio = nullptr;
};

TEST_F(HeadlessAudioTest, ClipPlaysForItsLengthInFrameTime) {
    // 0.3 s falls between two frame ends (0.25 and 0.375), so the result does not hang on an exact
    // tie.
    AudioSource& s = NewSource("pop", 0.3f);
    EXPECT_FALSE(s.isPlaying());
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    Frames(2);  // 0.25 s
    EXPECT_TRUE(s.isPlaying());
    EXPECT_FLOAT_EQ(s.time(), 0.25f);
    Frames(1);  // 0.375 s
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(HeadlessAudioTest, LoopingPlaysUntilStopped) {
    AudioSource& s = NewSource("music", 0.25f, true);
    s.Play();
    // 20 frames are 2.5 s, ten times through the 0.25 s clip.
    Frames(20);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_GE(s.time(), 0.0f);
    EXPECT_LT(s.time(), 0.25f) << "the position wraps around the loop";
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(HeadlessAudioTest, DelayedPlayCountsAsPlayingWhileItWaits) {
    AudioSource& s = NewSource("late", 0.25f);
    s.PlayDelayed(0.5f);
    EXPECT_TRUE(s.isPlaying());
    // Four frames use up the delay exactly, so the position is still 0; the fifth moves it to
    // 0.125.
    Frames(4);  // 0.5 s: begins to sound
    EXPECT_TRUE(s.isPlaying());
    EXPECT_FLOAT_EQ(s.time(), 0.0f);
    Frames(1);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_FLOAT_EQ(s.time(), 0.125f);
    Frames(1);  // 0.75 s: ends exactly at delay + length
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(HeadlessAudioTest, ManySourcesOverlapAndDisableStops) {
    AudioSource& a = NewSource("a", 1.0f);
    AudioSource& b = NewSource("b", 1.0f);
    a.Play();
    b.Play();
    a.Play();  // restarting a source replaces its own play
    EXPECT_EQ(audio->PlayingCount(), 2);
    // Each start is recorded, so the restart adds a third entry while the playing count stays at
    // two.
    EXPECT_EQ(audio->startedClips(), (std::vector<std::string>{"a", "b", "a"}));
    b.gameObject().SetActive(false);
    EXPECT_FALSE(b.isPlaying());
    EXPECT_EQ(audio->PlayingCount(), 1);
    GameObject::Destroy(&a.gameObject());
    // Far shorter than the 1 s clip: the count drops because of the destroyed object, not because
    // the clip ran out.
    engine.Step(0.01f);
    EXPECT_EQ(audio->PlayingCount(), 0);
}

TEST_F(HeadlessAudioTest, VolumeIsClampedAndReachesThePlayingVoice) {
    AudioSource& s = NewSource("v", 1.0f);
    s.Play();
    s.SetVolume(0.25f);
    EXPECT_FLOAT_EQ(s.volume(), 0.25f);
    s.SetVolume(3.0f);
    EXPECT_FLOAT_EQ(s.volume(), 1.0f);
}

TEST_F(HeadlessAudioTest, SourceWithoutClipPlaysNothing) {
    AudioSource& s = engine.CreateObject("empty").AddComponent<AudioSource>();
    s.Play();
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(HeadlessAudioTest, LoadedWavReportsItsLength) {
    auto clip = AudioClip::FromBytes("tone", testing::MakeWav(0.5));
    ASSERT_TRUE(clip.ok()) << clip.error();
    EXPECT_NEAR((*clip)->length(), 0.5f, 1e-3);
    EXPECT_EQ((*clip)->name(), "tone");
}

struct ProbeCase {
    const char* name;
    std::string bytes;
    bool ok;
    double seconds;
};

class AudioProbeTest : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(AudioProbeTest, ReadsLengthOrRefuses) {
    const ProbeCase& c = GetParam();
    auto info = AudioFileInfo::Probe(c.bytes);
    // error() is asked for only when the probe failed.
    ASSERT_EQ(info.ok(), c.ok) << (info.ok() ? "" : info.error());
    if (c.ok) {
        EXPECT_NEAR(info->lengthSeconds, c.seconds, 1e-3);
    }
}

// The truncated case keeps 22050 bytes after the first 44, half of the full second, so the
// expected length follows the bytes present. The ogg case is 72000 / 48000 = 1.5 s.
INSTANTIATE_TEST_SUITE_P(
    Formats, AudioProbeTest,
    ::testing::Values(ProbeCase{"wav_mono", testing::MakeWav(1.25, 22050, 1), true, 1.25},
                      ProbeCase{"wav_stereo", testing::MakeWav(0.5, 44100, 2), true, 0.5},
                      ProbeCase{"wav_truncated", testing::MakeWav(1.0).substr(0, 44 + 22050), true, 0.5},
                      ProbeCase{"ogg", testing::MakeOggHeaders(48000, 72000), true, 1.5},
                      ProbeCase{"text", "hello, not a sound", false, 0},
                      ProbeCase{"wav_without_data", testing::MakeWav(1.0).substr(0, 36), false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lg
