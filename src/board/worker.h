#pragma once
// Worker: a job that runs on a thread of its own, can be asked to stop, and tells when it stopped.
// Threads are never joined by their owner; a process-wide list keeps them, and whatever is still
// running when the process exits is asked to stop and joined, so no job outlives what it reads.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace lg {

/// Base of a background job. Create it with std::make_shared: its thread keeps it alive.
class Worker : public std::enable_shared_from_this<Worker> {
public:
    Worker() = default;
    virtual ~Worker() = default;
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

protected:
    // The virtual operations, in their slot order: DoWork, Begin, StartWorker, SetStopped.
    virtual void DoWork() = 0;
    virtual void Begin() = 0;

public:
    /// Starts the thread whose body is Run and returns at once.
    virtual void StartWorker();

    /// A stop has been requested (by the owner or by the job itself).
    bool Stopping() const { return stopping_.load(std::memory_order_acquire); }
    /// The thread body has finished; whatever the job wrote before is visible after this reads true.
    bool Stopped() const;
    float Progress() const;
    void SetProgress(float progress);

    /// Asks the job to stop; waits for nothing.
    void Stop();
    /// The thread body: Begin once, DoWork while not stopping, then SetStopped (also after a throw).
    /// Tools and tests call it directly to run a job on their own thread.
    void Run();

    /// Called once when the thread body has finished, on the worker's thread.
    std::function<void()> OnStopped;

    /// Where StartWorker runs jobs: on a thread of their own (false, the default), or right away on
    /// the calling thread, before StartWorker returns (true: a browser page without threads). The
    /// owner sees the same outcome either way, on its next poll.
    static void SetRunInline(bool runInline);
    static bool runInline();

    /// Number of started threads not yet finished.
    static int RunningThreads();
    /// Asks every tracked worker to stop and joins its thread (process exit does this too).
    static void StopAndJoinAll();

protected:
    virtual void SetStopped();

private:
    mutable std::mutex stopLock_;
    mutable std::mutex progressLock_;
    // Read lock-free: the search tests it before every candidate it examines. Written under
    // stopLock_ so that stopping and stopped still change together under the one lock.
    std::atomic<bool> stopping_{false};
    bool stopped_ = false;
    float progress_ = 0.0f;
};

}  // namespace lg
