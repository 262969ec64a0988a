/*
 * Runs posted jobs on a fixed set of threads that share one queue under one mutex. TryPost adds at
 * the back, Run takes from the front, and Stop lets the workers empty the queue before it joins
 * them.
 */
#include "server/store_workers.h"

#include <algorithm>
#include <utility>

namespace lg::server {

StoreWorkers::StoreWorkers(int threads, std::size_t maxQueued) : maxQueued_(std::max<std::size_t>(1, maxQueued)) {
    const int count = std::max(1, threads);
    threads_.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) threads_.emplace_back([this] { Run(); });
}

StoreWorkers::~StoreWorkers() { Stop(); }

bool StoreWorkers::TryPost(std::function<void()>& job) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ || queue_.size() >= maxQueued_) return false;
        queue_.push_back(std::move(job));
    }
    ready_.notify_one();
    return true;
}

void StoreWorkers::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    ready_.notify_all();
    for (auto& t : threads_) {
        if (t.joinable()) t.join();
    }
    // With the list empty, a second Stop, such as the destructor's, has nothing to join.
    threads_.clear();
}

std::size_t StoreWorkers::Queued() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void StoreWorkers::Run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, and everything queued has run
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        // Runs with the mutex released, so a long job holds up neither TryPost nor the other
        // workers.
        job();
    }
}

}  // namespace lg::server
