#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>

#include "engine/core/engine.h"
#include "engine/platform/application.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "platform/offscreen_config.h"

namespace lg {
namespace {

class Recorder : public Component {
public:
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
        EXPECT_TRUE(SdlPlatform::QuitSignalled());
    }
    EXPECT_EQ(platform->Run(engine), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"quit"}));
}

TEST_F(SdlLifecycleTest, ApplicationQuitEndsTheLoopAfterTheFrame) {
    engine.CreateObject("quitter").AddComponent<Recorder>().events = &events;
    int frames = 0;
    engine.AddHook(FramePhase::Layout, [&] {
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
    EXPECT_EQ(seen, (std::vector<bool>{true, false, false}));
}

}  // namespace
}  // namespace lg
