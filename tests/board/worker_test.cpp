/*
 * Checks the life cycle of a background job using a small worker that counts its calls and can
 * stop itself or throw. The tests drive it in three ways: directly with Run, on its own thread
 * with StartWorker, and inline on the caller's thread. Through all of them the job must end in the
 * stopped state, also after a throw. The inline switch and the thread count are static, so they
 * are shared between tests and a changed switch has to be put back.
 */
#include "src/board/worker.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <stdexcept>
#include <thread>

namespace lg {
namespace {

// A job that counts its calls and stops itself after `rounds` DoWork calls (never, if 0).
class CountingWorker : public Worker {
public:
    explicit CountingWorker(int rounds, bool throwInBegin = false, bool throwInWork = false)
        : rounds_(rounds), throwInBegin_(throwInBegin), throwInWork_(throwInWork) {}
    int begins = 0;
    int works = 0;

protected:
    void Begin() override {
        ++begins;
        if (throwInBegin_) throw std::runtime_error("begin");
    }
    void DoWork() override {
        ++works;
        // The count goes up before the throw, so a test can tell that DoWork was entered.
        if (throwInWork_) throw std::runtime_error("work");
        if (rounds_ && works >= rounds_) Stop();
    }

private:
    int rounds_;
    bool throwInBegin_, throwInWork_;
};

TEST(Worker, RunCallsBeginOnceThenWorksUntilStopped) {
    CountingWorker w(3);
    int stoppedCalls = 0;
    w.OnStopped = [&] {
        ++stoppedCalls;
        EXPECT_TRUE(w.Stopped()) << "set before the callback";
    };
    EXPECT_FALSE(w.Stopping());
    EXPECT_FALSE(w.Stopped());
    w.Run();
    EXPECT_EQ(w.begins, 1);
    EXPECT_EQ(w.works, 3);
    EXPECT_TRUE(w.Stopping());
    EXPECT_TRUE(w.Stopped());
    EXPECT_EQ(stoppedCalls, 1);
}

TEST(Worker, AThrowStillEndsInStopped) {
    CountingWorker inBegin(1, true, false);
    inBegin.Run();
    EXPECT_EQ(inBegin.works, 0);
    EXPECT_TRUE(inBegin.Stopped());
    CountingWorker inWork(1, false, true);
    inWork.Run();
    EXPECT_EQ(inWork.works, 1);
    EXPECT_TRUE(inWork.Stopped());
}

TEST(Worker, ProgressReadsWhatWasWritten) {
    CountingWorker w(1);
    EXPECT_EQ(w.Progress(), 0.0f);
    w.SetProgress(0.5f);
    EXPECT_EQ(w.Progress(), 0.5f);
}

TEST(Worker, StartWorkerRunsTheJobOnAThreadOfItsOwn) {
    auto w = std::make_shared<CountingWorker>(2);
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::thread::id ranOn;
    w->OnStopped = [&] {
        // The notification is sent with the lock held, so the test cannot leave its wait and
        // destroy cv while notify_one is still using it.
        std::lock_guard<std::mutex> lock(m);
        ranOn = std::this_thread::get_id();
        done = true;
        cv.notify_one();
    };
    w->StartWorker();
    std::unique_lock<std::mutex> lock(m);
    // The callback refers to locals of this test, so the test must not return before it has run.
    // The predicate covers a job that finishes before the wait begins.
    cv.wait(lock, [&] { return done; });
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_TRUE(w->Stopped());
}

// A page without threads: the job runs to its end inside StartWorker, on the caller's thread,
// and a throw still ends in Stopped.
TEST(Worker, InlineJobsRunToTheirEndBeforeStartWorkerReturns) {
    Worker::SetRunInline(true);
    auto w = std::make_shared<CountingWorker>(3);
    std::thread::id ranOn;
    w->OnStopped = [&] { ranOn = std::this_thread::get_id(); };
    const int threadsBefore = Worker::RunningThreads();
    w->StartWorker();
    EXPECT_TRUE(w->Stopped());
    EXPECT_EQ(w->works, 3);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(Worker::RunningThreads(), threadsBefore);

    // With 0 rounds this job would never stop itself; the throw is its only way out, and without
    // it StartWorker would not return here.
    auto failing = std::make_shared<CountingWorker>(0, false, true);
    failing->StartWorker();
    EXPECT_TRUE(failing->Stopped());
    // Left on, this would make the endless job in the next test run inside StartWorker and hang.
    Worker::SetRunInline(false);
}

TEST(Worker, AbandonedWorkersAreStoppedAndJoinedAtTheEnd) {
    std::weak_ptr<CountingWorker> weak;
    {
        auto endless = std::make_shared<CountingWorker>(0);
        weak = endless;
        endless->StartWorker();
    }  // the owner lets go; its thread keeps the job alive
    EXPECT_GE(Worker::RunningThreads(), 1);
    Worker::StopAndJoinAll();
    EXPECT_EQ(Worker::RunningThreads(), 0);
    // The weak pointer shows that the thread held the last owning reference and released it.
    EXPECT_TRUE(weak.expired()) << "the job went with its thread";
}

}  // namespace
}  // namespace lg
