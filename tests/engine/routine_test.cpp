/*
 * Checks when coroutines resume and that they give back what they hold. StartRoutine runs a
 * routine at once up to its first wait; after that Engine::Step resumes it, and it lives no longer
 * than its owning component stays enabled. The first tests log frame numbers through Trace with
 * steps of 0.1 seconds, so waits turn into exact frame counts. The later ones loop over several
 * kinds of wait with a shared_ptr and read its use count after each pass, where a missing or extra
 * release shows as a wrong number.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace lg {
namespace {

// Routines need a component as their owner; this one adds no behaviour of its own.
class Host : public Component {};

struct Trace {
    std::vector<std::int64_t> frames;
    // Reads the frame from the current engine, so an Engine must exist whenever a routine marks.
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
    // The flag belongs to the caller and is read at each poll, so it must outlive the wait.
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
    // Initialised through engine, so it has to stay declared after it.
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
    // The first mark falls in frame 1, inside the StartRoutine call. Frames 2, 3 and 4 add up to
    // 0.3 seconds, so the second falls in frame 4.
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
    // The flag is set between frames 2 and 3, so the poll in frame 3 is the first to see it.
    EXPECT_EQ(b.frames, (std::vector<std::int64_t>{3}));
}

TEST_F(RoutineTest, AwaitingARoutineRunsItToItsEnd) {
    Trace t;
    host.StartRoutine(Parent(&t));
    Steps(4);
    ASSERT_EQ(t.frames.size(), 2u);
    // The child's 0.2 seconds end in frame 2; the parent resumes one frame later, in frame 3.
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
    // The marks are from frames 0, 1 and 2; enabling the component again adds none.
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
    // A refused start returns id 0, and the body does not run even to its first mark.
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
    // One mark from the start call in frame 0 and one from frame 1.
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
    // 0.25 seconds is first reached in frame 3, at 0.3. The repeating call starts at 0.1 and then
    // comes every 0.2 seconds, in frames 1, 3 and 5.
    EXPECT_EQ(once, (std::vector<std::int64_t>{3}));
    EXPECT_EQ(rep, (std::vector<std::int64_t>{1, 3, 5}));
    EXPECT_FALSE(host.IsInvoking());
}

TEST_F(RoutineTest, InvokesDieWithTheirOwner) {
    int calls = 0;
    // A delay of zero still waits for the next frame; nothing is called from here directly.
    host.InvokeRepeating("tick", 0.0f, 0.1f, [&] { ++calls; });
    Steps(2);
    GameObject::Destroy(&host.gameObject());
    Steps(3);
    EXPECT_EQ(calls, 3);  // frames 1, 2 and the frame of the Destroy call
}


// A routine's awaitable must give back what it holds exactly once: a temporary in a `co_await`
// operand destroyed twice (as GCC 12 can do) shows as a shared_ptr losing one owner per wait.
struct Owned {
    int value = 0;
};

// A poll awaitable that owns a share of the object, like an HTTP request handle.
class PollHolder {
public:
    // Having a constructor keeps the class from being an aggregate, unlike AggregateHolder below.
    explicit PollHolder(std::shared_ptr<Owned> p) : held_(std::move(p)) {}
    bool Ready() const { return held_ != nullptr; }
    int Take() { return held_->value; }

private:
    std::shared_ptr<Owned> held_;
};

PollHolder MakeHolder(std::shared_ptr<Owned> p) { return PollHolder(std::move(p)); }

// Brace-built, so it would be destroyed twice in an operand: refused as an awaitable.
struct AggregateHolder {
    std::shared_ptr<Owned> held;
    bool Ready() const { return true; }
    void Take() {}
};
static_assert(!detail::PollAwaitable<AggregateHolder>);
static_assert(detail::PollAwaitable<PollHolder>);

// A predicate that owns a share is refused; one that refers to the routine's locals is taken.
inline auto g_owningPredicate = [p = std::shared_ptr<Owned>()] { return p != nullptr; };
inline auto g_refPredicate = [](const std::shared_ptr<Owned>& p) { return [&p] { return p != nullptr; }; };
// Turns the refusal into a compile-time answer. This works because WaitUntil rejects the type in
// its declaration; an error inside its body would stop the build instead of giving false.
template <class F>
concept CanWaitUntil = requires(F f) { WaitUntil(f); };
static_assert(!CanWaitUntil<decltype(g_owningPredicate)>);
// decltype does not evaluate the call, so no reference to the temporary pointer is ever formed.
static_assert(CanWaitUntil<decltype(g_refPredicate(nullptr))>);

constexpr int kAwaitLoops = 1000;

// p is a parameter, so it lives in the coroutine frame across waits and the predicate may refer to
// it. With the test's own pointer that makes two owners after each wait.
Routine LoopWaitUntil(std::shared_ptr<Owned> p, std::vector<long>* counts) {
    for (int i = 0; i < kAwaitLoops; ++i) {
        co_await WaitUntil([&p] { return p->value >= 0; });
        counts->push_back(p.use_count());
    }
}

Routine LoopWaitUntilMutable(std::shared_ptr<Owned> p, std::vector<long>* counts) {
    for (int i = 0; i < kAwaitLoops; ++i) {
        int polls = 0;
        // The first poll raises polls to 1 and answers false, the second raises it to 2 and
        // answers true. The count survives only if the same predicate object is kept between
        // polls.
        co_await WaitUntil([&p, polls]() mutable { return ++polls > 1 && p->value >= 0; });
        counts->push_back(p.use_count());
    }
}

Routine LoopNextFrame(std::shared_ptr<Owned> p, std::vector<long>* counts) {
    for (int i = 0; i < kAwaitLoops; ++i) {
        // Lives across the wait, so three owners exist when the count is read; subtracting one
        // gives the expected 2.
        std::shared_ptr<Owned> local = p;
        co_await NextFrame{};
        counts->push_back(p.use_count() - 1);  // not counting local
    }
}

Routine LoopWaitSeconds(std::shared_ptr<Owned> p, std::vector<long>* counts) {
    for (int i = 0; i < kAwaitLoops; ++i) {
        std::shared_ptr<Owned> local = p;
        co_await WaitSeconds(0.0f);
        counts->push_back(p.use_count() - 1);  // not counting local
    }
}

Routine HoldForAFrame(std::shared_ptr<Owned> p) {
    co_await NextFrame{};
    p->value += 1;
}

Routine LoopChildRoutine(std::shared_ptr<Owned> p, std::vector<long>* counts) {
    for (int i = 0; i < kAwaitLoops; ++i) {
        // The child holds its own copy of p until it ends. The count is back at 2 only if that
        // copy is gone when the parent resumes.
        co_await HoldForAFrame(p);
        counts->push_back(p.use_count());
    }
}

Routine LoopPollAwaitable(std::shared_ptr<Owned> p, std::vector<long>* counts) {
    for (int i = 0; i < kAwaitLoops; ++i) {
        // Two temporaries per pass, one built in place and one returned by a function. Both must
        // have released their share before the count is read.
        int v = co_await PollHolder(p);
        v += co_await MakeHolder(p);
        (void)v;
        counts->push_back(p.use_count());
    }
}

Routine LoopPollAwaitableLvalue(std::shared_ptr<Owned> p, std::vector<long>* counts) {
    for (int i = 0; i < kAwaitLoops; ++i) {
        PollHolder h{p};
        // Awaiting a named object leaves it alive until the end of the pass, so its share is still
        // in the count.
        co_await h;
        counts->push_back(p.use_count() - 1);  // not counting h
    }
}

struct AwaitCase {
    const char* name;
    Routine (*make)(std::shared_ptr<Owned>, std::vector<long>*);
};

class AwaitableOwnership : public ::testing::TestWithParam<AwaitCase> {};

TEST_P(AwaitableOwnership, CapturedSharedPtrKeepsItsUseCountOverAThousandWaits) {
    Engine engine;
    Host& host = engine.CreateObject("host").AddComponent<Host>();
    auto p = std::make_shared<Owned>();
    std::vector<long> counts;
    host.StartRoutine(GetParam().make(p, &counts));
    // Allows three frames per pass plus ten, since a pass can take more than one frame, and stops
    // once all counts are in. A stuck routine then fails the size check below instead of looping
    // forever.
    for (int i = 0; i < 3 * kAwaitLoops + 10 && counts.size() < std::size_t(kAwaitLoops); ++i) engine.Step(0.1f);
    ASSERT_EQ(counts.size(), std::size_t(kAwaitLoops));
    // The test's own reference and the routine's parameter; nothing left in a finished wait.
    for (int i = 0; i < kAwaitLoops; ++i) ASSERT_EQ(counts[i], 2) << "after wait " << i;
    // The last count is read while p is still in the routine's frame, so its release is checked
    // one frame later.
    engine.Step(0.1f);
    EXPECT_EQ(p.use_count(), 1) << "the finished routine gave every share back";
}

INSTANTIATE_TEST_SUITE_P(Routine, AwaitableOwnership,
                         ::testing::Values(AwaitCase{"WaitUntil", LoopWaitUntil},
                                           AwaitCase{"WaitUntilMutable", LoopWaitUntilMutable},
                                           AwaitCase{"NextFrame", LoopNextFrame},
                                           AwaitCase{"WaitSeconds", LoopWaitSeconds},
                                           AwaitCase{"ChildRoutine", LoopChildRoutine},
                                           AwaitCase{"PollAwaitable", LoopPollAwaitable},
                                           AwaitCase{"PollAwaitableLvalue", LoopPollAwaitableLvalue}),
                         [](const ::testing::TestParamInfo<AwaitCase>& i) { return std::string(i.param.name); });

TEST(AwaitableOwnershipOnStop, StoppedRoutineReleasesItsPendingPredicate) {
    Engine engine;
    Host& host = engine.CreateObject("host").AddComponent<Host>();
    auto p = std::make_shared<Owned>();
    std::vector<long> counts;
    RoutineId id = host.StartRoutine(LoopWaitUntilMutable(p, &counts));
    engine.Step(0.1f);
    // The loop is far from its 1000 passes, so it is stopped while waiting. Its coroutine frame
    // must still be destroyed to leave the test as the only owner.
    host.StopRoutine(id);
    engine.Step(0.1f);
    EXPECT_EQ(p.use_count(), 1);
}

}  // namespace
}  // namespace lg
