#pragma once
// Threads that run the server's store work, so that the I/O threads never wait for a database.
// The queue of work not started yet is bounded: past the bound a job is refused at once and the
// caller answers "busy" instead of letting waiting requests pile up without end.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace lg::server {

class StoreWorkers {
public:
    /// threads workers (at least 1); at most maxQueued jobs wait for a free one.
    StoreWorkers(int threads, std::size_t maxQueued);
    ~StoreWorkers();  ///< Stop().
    StoreWorkers(const StoreWorkers&) = delete;
    StoreWorkers& operator=(const StoreWorkers&) = delete;

    /// Queues job (moved from only when taken); false when the queue is full or stopped.
    bool TryPost(std::function<void()>& job);
    /// Takes no more jobs, runs the queued ones to the end and ends the threads. Safe to repeat.
    void Stop();
    /// Jobs waiting for a worker right now.
    std::size_t Queued() const;

private:
    void Run();

    const std::size_t maxQueued_;
    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace lg::server
