/*
 * Drives the SDL platform's run loop with window events, quit requests and real process signals,
 * and checks which lifecycle hooks run and when the loop ends. A Recorder component writes the
 * hooks into a list owned by the fixture; events are pushed before Run or RunFrames, which reads
 * them while stepping the engine. The watchdog tests run the loop in a child process instead,
 * since success there means that the process is ended.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <utility>

#include "engine/core/engine.h"
#include "engine/platform/application.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "platform/offscreen_config.h"

namespace lg {
namespace {

class Recorder : public Component {
public:
    // Must be set before a pause or quit hook can run, as the hooks write through it without a
    // null check.
    std::vector<std::string>* events = nullptr;
    int updates = 0;
    void Update() override { ++updates; }
    void OnApplicationPause(bool p) override { events->push_back(p ? "pause" : "resume"); }
    void OnApplicationQuit() override { events->push_back("quit"); }
};

class SdlLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto p = SdlPlatform::Create(testing_platform::OffscreenConfig(64, 64));
        ASSERT_TRUE(p.ok()) << p.error();
        platform = std::move(*p);
        recorder = &engine.CreateObject("recorder").AddComponent<Recorder>();
        recorder->events = &events;
    }
    void TearDown() override { platform.reset(); }

    static void PushWindowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        SDL_PushEvent(&e);
    }

    Engine engine;
    std::unique_ptr<SdlPlatform> platform;
    Recorder* recorder = nullptr;
    std::vector<std::string> events;
};

TEST_F(SdlLifecycleTest, MinimiseAndFocusLossPauseUntilBothReturn) {
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    platform->Run(engine, 1);
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    platform->Run(engine, 1);
    // Two Run calls give one pause and one quit: the restore alone brings no resume, and the quit
    // hook does not run again.
    EXPECT_EQ(events, (std::vector<std::string>{"pause", "quit"})) << "still unfocused after the restore";
    events.clear();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    platform->Run(engine, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"resume"}));
}

TEST_F(SdlLifecycleTest, WindowCloseRunsQuitHooksAndEndsTheLoop) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    EXPECT_EQ(platform->Run(engine), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"quit"}));
    EXPECT_EQ(recorder->updates, 1) << "the frame that saw the close still ran";
}

TEST_F(SdlLifecycleTest, SigtermAndSigintQuitCleanly) {
    for (int sig : {SIGTERM, SIGINT}) {
        std::raise(sig);
        // raise returns only after the handler has run, so the flag can be read at once.
        EXPECT_TRUE(SdlPlatform::QuitSignalled());
    }
    EXPECT_EQ(platform->Run(engine), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"quit"}));
    // alarm(0) cancels a pending alarm and returns the seconds it had left, so 0 means that none
    // was pending.
    EXPECT_EQ(::alarm(0), 0u) << "a quit done in time leaves no watchdog armed to end the process later";
}

// The child of the watchdog test: a quit signal arrives during a step that then does not end for
// 30 s, far past the one-second grace time. Only the watchdog ends the process early, with the
// signal's status; without it the step returns and the loop quits with status 0.
[[noreturn]] void SignalDuringAStuckStep(int sig) {
    auto config = testing_platform::OffscreenConfig(64, 64);
    config.quitGraceSeconds = 1;
    auto p = SdlPlatform::Create(config);
    // Status 3 keeps a failed setup apart from the expected 143 and 130.
    if (!p.ok()) std::_Exit(3);
    Engine engine;
    bool stuck = false;
    engine.AddHook(FramePhase::Layout, [sig, &stuck] {
        // Only the first frame gets stuck; later ones return here at once.
        if (std::exchange(stuck, true)) return;
        std::raise(sig);
        // A signal can cut poll short, so the loop checks a fixed deadline instead of counting
        // sleeps.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < until) ::poll(nullptr, 0, 1000);
    });
    std::_Exit((*p)->Run(engine));
}

class QuitWatchdogTest : public ::testing::TestWithParam<int> {};

TEST_P(QuitWatchdogTest, EndsAStepThatOutlastsTheGraceTimeWithTheSignalsStatus) {
    // This style starts the test program afresh for the child, so the child does not inherit a
    // half-copied state from a process that may have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int sig = GetParam();
    // 128 + 15 gives 143 for SIGTERM, and 128 + 2 gives 130 for SIGINT.
    EXPECT_EXIT(SignalDuringAStuckStep(sig), ::testing::ExitedWithCode(128 + sig), "");
}

INSTANTIATE_TEST_SUITE_P(QuitSignals, QuitWatchdogTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGTERM ? "Sigterm" : "Sigint");
                         });

TEST_F(SdlLifecycleTest, ApplicationQuitEndsTheLoopAfterTheFrame) {
    // The second recorder needs the list too, since its quit hook also writes to it.
    engine.CreateObject("quitter").AddComponent<Recorder>().events = &events;
    int frames = 0;
    engine.AddHook(FramePhase::Layout, [&] {
        // Quit only asks for the end: the third frame finishes and no fourth one begins.
        if (++frames == 3) Application::Quit();
    });
    EXPECT_EQ(platform->Run(engine), 0);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(recorder->updates, 3);
}

TEST_F(SdlLifecycleTest, BackKeyIsDownForOneFrame) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&e);
    std::vector<bool> seen;
    engine.AddHook(FramePhase::Layout, [&] { seen.push_back(Application::backKeyDown()); });
    platform->RunFrames(engine, 3, 1.0f / 60);
    // The press shows in the first frame and is gone in the next, although no key-up event was
    // sent.
    EXPECT_EQ(seen, (std::vector<bool>{true, false, false}));
}

}  // namespace
}  // namespace lg
