// When the next frame can differ: at once while something waits a frame, at the earliest due wait
// otherwise, never on a still scene; and waits that end on time when the clock jumps over a sleep.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/platform/headless/headless_http.h"
#include "engine/platform/http.h"

namespace lg {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class Host : public Component {};

Routine WaitThenCount(int* count, float seconds) {
    co_await WaitSeconds(seconds);
    ++*count;
}

Routine EveryFrame() {
    for (;;) co_await NextFrame{};
}

Routine UntilFlag(const bool* flag) {
    co_await WaitUntil([flag] { return *flag; });
}

class FrameDemandTest : public ::testing::Test {
protected:
    Engine engine;
    Host& host = engine.CreateObject("host").AddComponent<Host>();
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kDt);
    }
};

TEST_F(FrameDemandTest, AStillSceneWaitsForInputOnly) {
    Steps(2);  // the host starts
    EXPECT_EQ(engine.SecondsUntilNextFrame(), Engine::kNever);
}

TEST_F(FrameDemandTest, ARequestedFrameIsTheNextOneOnly) {
    Steps(2);
    engine.RequestFrame();
    EXPECT_EQ(engine.SecondsUntilNextFrame(), 0);
    Steps(1);
    EXPECT_EQ(engine.SecondsUntilNextFrame(), Engine::kNever);
}

struct DemandCase {
    std::string name;
    std::function<void(Host&)> start;
    double expected;  // seconds after the frame that started it
};

class FrameDemandCaseTest : public FrameDemandTest, public ::testing::WithParamInterface<DemandCase> {};

TEST_P(FrameDemandCaseTest, NextFrameIsDueWhenTheWaitEnds) {
    Steps(2);
    GetParam().start(host);
    Steps(1);  // the frame in which it was started counts as nothing yet
    EXPECT_NEAR(engine.SecondsUntilNextFrame(), GetParam().expected, 1e-4);
}

int g_count = 0;
bool g_flag = false;

INSTANTIATE_TEST_SUITE_P(
    Waits, FrameDemandCaseTest,
    ::testing::Values(
        DemandCase{"WaitSeconds", [](Host& h) { h.StartRoutine(WaitThenCount(&g_count, 2.0f)); }, 2.0 - kDt},
        DemandCase{"NextFrameLoop", [](Host& h) { h.StartRoutine(EveryFrame()); }, 0},
        DemandCase{"WaitUntil", [](Host& h) { h.StartRoutine(UntilFlag(&g_flag)); }, 0},
        DemandCase{"Invoke", [](Host& h) { h.Invoke("later", 1.5f, [] {}); }, 1.5 - kDt},
        DemandCase{"InvokeRepeating", [](Host& h) { h.InvokeRepeating("tick", 0.5f, 1.0f, [] {}); }, 0.5 - kDt},
        DemandCase{"RequestedTime", [](Host&) { Engine::Current().RequestFrameIn(1.0); }, 1.0 - kDt},
        // The earliest of several waits decides.
        DemandCase{"EarliestWins",
                   [](Host& h) {
                       h.Invoke("late", 5.0f, [] {});
                       Engine::Current().RequestFrameIn(0.25);
                       h.StartRoutine(WaitThenCount(&g_count, 3.0f));
                   },
                   0.25 - kDt}),
    [](const ::testing::TestParamInfo<DemandCase>& info) { return info.param.name; });

TEST_F(FrameDemandTest, AStoppedRoutineDemandsNothing) {
    Steps(2);
    const RoutineId id = host.StartRoutine(EveryFrame());
    Steps(1);
    EXPECT_EQ(engine.SecondsUntilNextFrame(), 0);
    host.StopRoutine(id);
    EXPECT_EQ(engine.SecondsUntilNextFrame(), Engine::kNever);
}

// The loop sleeps until the due time, moves the clock on by what it slept and steps one ordinary
// frame: the wait ends in that frame, not a frame late, not early.
TEST_F(FrameDemandTest, ARoutineEndsOnTimeAcrossASleep) {
    Steps(2);
    int count = 0;
    host.StartRoutine(WaitThenCount(&count, 3.0f));
    const double started = engine.time();
    Steps(1);
    const double due = engine.SecondsUntilNextFrame();
    engine.AdvanceClock(due - kDt - 0.1);  // woken early, by input
    Steps(1);
    EXPECT_EQ(count, 0);
    EXPECT_NEAR(engine.SecondsUntilNextFrame(), 0.1, 1e-4);
    engine.AdvanceClock(engine.SecondsUntilNextFrame() - kDt);
    Steps(1);
    EXPECT_EQ(count, 1);
    EXPECT_NEAR(engine.time() - started, 3.0, 1e-4);
    EXPECT_EQ(engine.SecondsUntilNextFrame(), Engine::kNever);
}

TEST_F(FrameDemandTest, RepeatingCallsKeepTheirBeatAcrossSleeps) {
    Steps(2);
    int ticks = 0;
    host.InvokeRepeating("tick", 1.0f, 1.0f, [&ticks] { ++ticks; });
    const double started = engine.time();
    for (int i = 0; i < 5; ++i) {
        Steps(1);
        const double due = engine.SecondsUntilNextFrame();
        ASSERT_GT(due, 0.9);
        engine.AdvanceClock(due - kDt);
        Steps(1);
        EXPECT_EQ(ticks, i + 1);
        EXPECT_NEAR(engine.time() - started, i + 1.0, 1e-3) << "tick " << i;
    }
}

TEST_F(FrameDemandTest, ARequestTimesOutOnTheGameClockAcrossASleep) {
    auto backend = std::make_unique<HeadlessHttp>();
    backend->hold = true;  // a server that never answers
    Http::SetBackend(std::move(backend));
    Http::SetBaseUrl("http://127.0.0.1:9");
    Steps(2);
    HttpRequest r = Http::Get("/slow");
    Steps(1);
    // An answer may come any frame: a transfer in flight keeps the frames coming.
    EXPECT_EQ(engine.SecondsUntilNextFrame(), 0);
    engine.AdvanceClock(9.0);
    Steps(1);
    EXPECT_FALSE(r.isDone());
    engine.AdvanceClock(1.0);
    Steps(1);
    ASSERT_TRUE(r.isDone());
    EXPECT_EQ(r.error(), "timed out after 10 s");
    Steps(1);
    EXPECT_EQ(engine.SecondsUntilNextFrame(), Engine::kNever);
    Http::ResetBackend();
    Http::SetBaseUrl("");
}

}  // namespace
}  // namespace lg
