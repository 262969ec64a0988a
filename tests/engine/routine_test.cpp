#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace lg {
namespace {

class Host : public Component {};

struct Trace {
    std::vector<std::int64_t> frames;
    void Mark() { frames.push_back(Engine::Current().frameCount()); }
};

Routine WaitThenMark(Trace* t, float seconds) {
    t->Mark();
    co_await WaitSeconds(seconds);
    t->Mark();
}

Routine EveryFrame(Trace* t, int n) {
    for (int i = 0; i < n; ++i) {
        t->Mark();
        co_await NextFrame{};
    }
}

Routine UntilFlag(Trace* t, bool* flag) {
    co_await WaitUntil([flag] { return *flag; });
    t->Mark();
}

Routine Child(Trace* t) {
    co_await WaitSeconds(0.2f);
    t->Mark();
}

Routine Parent(Trace* t) {
    co_await Child(t);
    t->Mark();
}

class RoutineTest : public ::testing::Test {
protected:
    Engine engine;
    Host& host = engine.CreateObject("host").AddComponent<Host>();
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step(0.1f);
    }
};

TEST_F(RoutineTest, WaitSecondsCountsFrameTimeFromTheNextFrame) {
    Trace t;
    engine.Step(0.1f);  // frame 1
    host.StartRoutine(WaitThenMark(&t, 0.3f));
    Steps(5);
    EXPECT_EQ(t.frames, (std::vector<std::int64_t>{1, 4}));
}

TEST_F(RoutineTest, NextFrameAndWaitUntil) {
    Trace a, b;
    bool flag = false;
    host.StartRoutine(EveryFrame(&a, 3));
    host.StartRoutine(UntilFlag(&b, &flag));
    Steps(2);
    flag = true;
    Steps(2);
    EXPECT_EQ(a.frames, (std::vector<std::int64_t>{0, 1, 2}));
    EXPECT_EQ(b.frames, (std::vector<std::int64_t>{3}));
}

TEST_F(RoutineTest, AwaitingARoutineRunsItToItsEnd) {
    Trace t;
    host.StartRoutine(Parent(&t));
    Steps(4);
    ASSERT_EQ(t.frames.size(), 2u);
    EXPECT_EQ(t.frames[0], 2);
    EXPECT_EQ(t.frames[1], 3);
}

TEST_F(RoutineTest, StopsWithItsOwner) {
    Trace t;
    host.StartRoutine(EveryFrame(&t, 100));
    Steps(2);
    host.SetEnabled(false);
    Steps(2);
    host.SetEnabled(true);
    Steps(2);
    EXPECT_EQ(t.frames.size(), 3u) << "a disabled component's routines end for good";

    Trace d;
    host.StartRoutine(EveryFrame(&d, 100));
    GameObject::Destroy(&host.gameObject());
    Steps(3);
    EXPECT_EQ(d.frames.size(), 2u) << "it still runs in the frame that ends with the destruction";
}

TEST_F(RoutineTest, StartOnInactiveComponentIsRefused) {
    LogCapture log;
    host.gameObject().SetActive(false);
    Trace t;
    EXPECT_EQ(host.StartRoutine(EveryFrame(&t, 3)), 0u);
    EXPECT_TRUE(t.frames.empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(RoutineTest, StopRoutineById) {
    Trace t;
    RoutineId id = host.StartRoutine(EveryFrame(&t, 100));
    Steps(1);
    host.StopRoutine(id);
    Steps(3);
    EXPECT_EQ(t.frames.size(), 2u);
}

TEST_F(RoutineTest, InvokeAndRepeatingAndCancel) {
    std::vector<std::int64_t> once, rep;
    host.Invoke("once", 0.25f, [&] { once.push_back(engine.frameCount()); });
    host.InvokeRepeating("rep", 0.1f, 0.2f, [&] { rep.push_back(engine.frameCount()); });
    EXPECT_TRUE(host.IsInvoking("rep"));
    Steps(6);
    host.CancelInvoke("rep");
    Steps(4);
    EXPECT_EQ(once, (std::vector<std::int64_t>{3}));
    EXPECT_EQ(rep, (std::vector<std::int64_t>{1, 3, 5}));
    EXPECT_FALSE(host.IsInvoking());
}

TEST_F(RoutineTest, InvokesDieWithTheirOwner) {
    int calls = 0;
    host.InvokeRepeating("tick", 0.0f, 0.1f, [&] { ++calls; });
    Steps(2);
    GameObject::Destroy(&host.gameObject());
    Steps(3);
    EXPECT_EQ(calls, 3);  // frames 1, 2 and the frame of the Destroy call
}

}  // namespace
}  // namespace lg
