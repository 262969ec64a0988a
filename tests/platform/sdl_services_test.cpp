/*
 * Exercises the SDL-backed services against real files, processes and decoders: PNG and JPEG
 * loading, link opening with its failure reports, and audio playback. The link handler and the
 * audio backend are installed globally, so their fixtures remove them after each test. Nothing
 * here blocks on a finished result: the application learns that an opener has ended through Poll,
 * and the audio tests advance the engine and pump the backend by hand.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/audio/audio.h"
#include "engine/audio/audio_file_info.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/platform/sdl/sdl_application.h"
#include "engine/platform/sdl/sdl_audio.h"
#include "engine/platform/sdl/sdl_image_loader.h"
#include "platform/test_sounds.h"

namespace lg {
namespace {

// The process id keeps test processes that run at the same time from writing to each other's
// files.
std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("lumigrid_" + std::to_string(::getpid()) + "_" + name)).string();
}

TEST(SdlImageLoaderTest, PngRoundTripKeepsPixels) {
    RgbaPixels img(3, 2);
    // The partly and fully transparent pixels matter most: premultiplying by alpha, or clearing
    // the colour where alpha is 0, would change their bytes and fail the exact comparison.
    const std::uint8_t colours[6][4] = {{255, 0, 0, 255}, {0, 255, 0, 255},   {0, 0, 255, 255},
                                        {10, 20, 30, 40}, {255, 255, 255, 0}, {1, 2, 3, 255}};
    // Fills row by row: index 4 lands at x 1, y 1 of the 3 by 2 picture.
    for (int i = 0; i < 6; ++i) std::copy(colours[i], colours[i] + 4, img.At(i % 3, i / 3));
    const std::string path = TempPath("roundtrip.png");
    ASSERT_TRUE(SdlImageLoader::SavePng(path, img).ok());
    auto back = SdlImageLoader::LoadFile(path);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    EXPECT_EQ(back->pixels, img.pixels);
    // The same file as downloaded bytes.
    auto bytes = ReadTextFile(path);
    ASSERT_TRUE(bytes.ok());
    auto fromBytes = SdlImageLoader::LoadBytes(*bytes);
    ASSERT_TRUE(fromBytes.ok()) << fromBytes.error();
    EXPECT_EQ(fromBytes->pixels, img.pixels);
    std::filesystem::remove(path);
}

TEST(SdlImageLoaderTest, LoadsJpegFromContentAndRefusesGarbage) {
    auto jpg = SdlImageLoader::LoadFile(std::string(LUMIGRID_CONTENT_DIR) + "/images/image2_notice.jpg");
    ASSERT_TRUE(jpg.ok()) << jpg.error();
    EXPECT_GT(jpg->width, 0);
    EXPECT_GT(jpg->height, 0);
    EXPECT_FALSE(SdlImageLoader::LoadBytes("definitely not a picture").ok());
    EXPECT_FALSE(SdlImageLoader::LoadBytes("").ok());
    EXPECT_FALSE(SdlImageLoader::LoadFile("/nonexistent/picture.png").ok());
}

TEST(SdlApplicationTest, RefusesNonWebAddressesAndReportsWholeWindowAsSafe) {
    SdlApplication app(nullptr, {540, 960});
    // With launching turned off an accepted address is still recorded in openedUrls, so the test
    // can check it without a browser appearing.
    app.SetLaunchBrowser(false);
    EXPECT_TRUE(app.OpenURL("https://example.com/lumigrid"));
    EXPECT_FALSE(app.OpenURL("file:///etc/passwd"));
    EXPECT_FALSE(app.OpenURL("sh -c 'rm -rf /'"));
    // Refused addresses leave no entry: three were tried and one is listed.
    EXPECT_EQ(app.openedUrls(), (std::vector<std::string>{"https://example.com/lumigrid"}));
    EXPECT_EQ(app.screenSize(), Vec2(540, 960));
    EXPECT_EQ(app.safeArea(), Rect(0, 0, 540, 960));
    // A loopback server counts as reachable over the local network, so the result does not depend
    // on the machine having an internet connection.
    app.SetServerUrl("http://127.0.0.1:8765");
    EXPECT_EQ(app.internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
}

// A link whose opener fails (as a browser that refuses to run as root does) is reported, once
// the opener has ended; one that opens is not; one with no opener at all is reported at once.
struct OpenerCase {
    const char* name;
    std::vector<std::string> command;
    // What OpenURL returns: whether the opener process could be started, not whether it went on to
    // succeed.
    bool started;
    // Whether the link-not-opened handler is called with the address, either by OpenURL itself or
    // by a later Poll.
    bool reported;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of its raw bytes.
void PrintTo(const OpenerCase& c, std::ostream* os) { *os << c.name; }

class SdlApplicationOpenerTest : public ::testing::TestWithParam<OpenerCase> {
protected:
    // The handler is static and captures a vector local to the test body, so it must not stay
    // installed once the test has returned.
    void TearDown() override { Application::SetLinkNotOpenedHandler(nullptr); }
};

TEST_P(SdlApplicationOpenerTest, AFailedOpenerIsReportedForThePlayer) {
    const OpenerCase& c = GetParam();
    std::vector<std::string> reported;
    Application::SetLinkNotOpenedHandler([&](const std::string& url) { reported.push_back(url); });
    SdlApplication app(nullptr, {540, 960});
    app.SetOpenerCommand(c.command);
    EXPECT_EQ(app.OpenURL("https://example.com/more"), c.started);
    // Waits for the opener process to end (what is awaited is a process, not a time).
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Poll is what notices an ended opener and lowers the count. The deadline only stops a hung
    // process from blocking the run; the check after the loop then fails.
    while (app.pendingOpeners() > 0 && std::chrono::steady_clock::now() < giveUp) {
        app.Poll();
        std::this_thread::yield();
    }
    EXPECT_EQ(app.pendingOpeners(), 0u);
    EXPECT_EQ(reported, c.reported ? std::vector<std::string>{"https://example.com/more"} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Openers, SdlApplicationOpenerTest,
                         ::testing::Values(OpenerCase{"Opens", {"true"}, true, false},
                                           OpenerCase{"FailsOnceStarted", {"false"}, true, true},
                                           OpenerCase{"NoOpenerAtAll", {"lumigrid-no-such-opener"}, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// SDL_mixer with SDL's dummy audio driver: real decoding and channels, no sound card needed.
class SdlAudioTest : public ::testing::Test {
protected:
    // The driver variable has to be set before Open, because SDL reads it when it initialises
    // audio. The raw pointer is taken before ownership moves to Audio, and stays valid until
    // TearDown replaces the backend.
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        auto a = SdlAudio::Open();
        ASSERT_TRUE(a.ok()) << a.error();
        audio = a->get();
        Audio::SetBackend(std::move(*a));
    }
    void TearDown() override { Audio::SetBackend(nullptr); }
    Engine engine;
    SdlAudio* audio = nullptr;
};

TEST_F(SdlAudioTest, DecodesWavPlaysOverlappingStopsAndDelays) {
    auto clip = AudioClip::FromBytes("tone", testing::MakeWav(2.0));
    ASSERT_TRUE(clip.ok()) << clip.error();
    EXPECT_NEAR((*clip)->length(), 2.0f, 0.01f);
    AudioSource& a = engine.CreateObject("a").AddComponent<AudioSource>();
    AudioSource& b = engine.CreateObject("b").AddComponent<AudioSource>();
    a.SetClip(*clip);
    b.SetClip(*clip);
    a.Play();
    b.PlayDelayed(0.5f);
    EXPECT_TRUE(a.isPlaying());
    EXPECT_TRUE(b.isPlaying()) << "waiting counts as playing";
    a.SetVolume(0.5f);
    a.Stop();
    EXPECT_FALSE(a.isPlaying());
    // Six steps of 0.1 s carry b past its 0.5 s delay. The clip lasts 2 s, so b should now be
    // sounding and not merely waiting, and isPlaying must remain true across that change.
    for (int i = 0; i < 6; ++i) {
        engine.Step(0.1f);
        audio->Pump();
    }
    EXPECT_TRUE(b.isPlaying());
    b.Stop();
    EXPECT_FALSE(b.isPlaying());
    // Bytes that cannot be decoded give an error result instead of an empty clip.
    EXPECT_FALSE(AudioClip::FromBytes("bad", "not a sound").ok());
}

TEST_F(SdlAudioTest, OggFileDecodesWithItsLengthAndHeadlessAgrees) {
    const std::string path = std::string(LUMIGRID_TEST_DATA_DIR) + "/sounds/tone.ogg";
    auto clip = AudioClip::Load(path);
    ASSERT_TRUE(clip.ok()) << clip.error();
    EXPECT_EQ((*clip)->name(), "tone");
    EXPECT_NEAR((*clip)->length(), 0.75f, 0.02f);
    auto bytes = ReadTextFile(path);
    ASSERT_TRUE(bytes.ok());
    // Probe works out the length from the file's bytes alone, without the mixer, and is held to a
    // tighter tolerance than the decoded clip.
    auto probed = AudioFileInfo::Probe(*bytes);
    ASSERT_TRUE(probed.ok()) << probed.error();
    EXPECT_NEAR(probed->lengthSeconds, 0.75, 0.001) << "the headless backend times the same clip alike";
    EXPECT_EQ(probed->sampleRate, 22050);
}

}  // namespace
}  // namespace lg
