/*
 * Runs a job on the calling thread while a second thread waits for either its end or the deadline,
 * and calls Stop in the second case. The mutex guards done and stopped, which the two threads
 * share.
 */
#include "src/board/worker_runner.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "src/board/worker.h"

namespace lg {

WorkerRunner::Outcome WorkerRunner::Run(const std::shared_ptr<Worker>& worker, std::chrono::milliseconds deadline) {
    Outcome outcome;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool stopped = false;

    std::thread watchdog;
    if (deadline.count() > 0) {
        watchdog = std::thread([&] {
            std::unique_lock<std::mutex> lock(mutex);
            // The condition is tested before waiting, so a job that ended before this thread got
            // here is not missed.
            if (!finished.wait_for(lock, deadline, [&] { return done; })) {
                stopped = true;
                worker->Stop();
            }
        });
    }
    const auto t0 = std::chrono::steady_clock::now();
    worker->Run();
    const auto t1 = std::chrono::steady_clock::now();
    {
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    finished.notify_one();
    // Joining first makes sure the watchdog has finished with these locals before stopped is read.
    if (watchdog.joinable()) watchdog.join();
    outcome.nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - t0).count();
    outcome.stoppedAtDeadline = stopped;
    return outcome;
}

}  // namespace lg
