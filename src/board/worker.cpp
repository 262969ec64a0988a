#include "src/board/worker.h"

#include <cassert>
#include <list>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/log.h"

namespace lg {
namespace {

// Every thread a worker started, until it is joined. Finished threads are joined when the next
// one starts; the rest when the process exits.
class ThreadList {
public:
    ~ThreadList() { StopAndJoinAll(); }

    // False when no thread could be started.
    bool Add(std::shared_ptr<Worker> worker, std::string* error) {
        std::lock_guard<std::mutex> lock(mutex_);
        PruneLocked();
        auto& e = entries_.emplace_back();
        e.worker = worker;
        e.done = std::make_shared<std::atomic<bool>>(false);
        try {
            e.thread = std::thread([w = std::move(worker), done = e.done]() mutable {
                w->Run();
                w.reset();  // the job's state goes with its thread, not with the list
                done->store(true, std::memory_order_release);
            });
        } catch (const std::system_error& ex) {
            entries_.pop_back();
            *error = ex.what();
            return false;
        }
        return true;
    }

    int Running() {
        std::lock_guard<std::mutex> lock(mutex_);
        int n = 0;
        for (auto& e : entries_)
            if (!e.done->load(std::memory_order_acquire)) ++n;
        return n;
    }

    void StopAndJoinAll() {
        std::list<Entry> taken;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            taken.swap(entries_);
        }
        for (auto& e : taken)
            if (auto w = e.worker.lock()) w->Stop();
        for (auto& e : taken)
            if (e.thread.joinable()) e.thread.join();
    }

private:
    struct Entry {
        std::weak_ptr<Worker> worker;
        std::shared_ptr<std::atomic<bool>> done;
        std::thread thread;
    };

    void PruneLocked() {
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (it->done->load(std::memory_order_acquire)) {
                it->thread.join();  // returns at once: the body has ended
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
    }

    std::mutex mutex_;
    std::list<Entry> entries_;
};

std::atomic<bool> g_runInline{false};

ThreadList& Threads() {
    static ThreadList list;
    return list;
}

}  // namespace

bool Worker::Stopped() const {
    std::lock_guard<std::mutex> lock(stopLock_);
    return stopped_;
}

float Worker::Progress() const {
    std::lock_guard<std::mutex> lock(progressLock_);
    return progress_;
}

void Worker::SetProgress(float progress) {
    std::lock_guard<std::mutex> lock(progressLock_);
    progress_ = progress;
}

void Worker::StartWorker() {
    std::shared_ptr<Worker> self = weak_from_this().lock();
    assert(self && "Worker::StartWorker needs a worker owned by a std::shared_ptr");
    if (!self) return;
    if (runInline()) {
        Run();
        return;
    }
    std::string error;
    if (!Threads().Add(self, &error)) {
        // The owner still sees the job end, with nothing done.
        Log::Error("Worker", "Could not start a thread: " + error);
        SetStopped();
    }
}

void Worker::Stop() {
    std::lock_guard<std::mutex> lock(stopLock_);
    stopping_.store(true, std::memory_order_release);
}

void Worker::Run() {
    try {
        Begin();
        while (!Stopping()) DoWork();
    } catch (...) {
        // The job failed outside its own guard; the owner still sees it stop.
    }
    SetStopped();
}

void Worker::SetStopped() {
    {
        std::lock_guard<std::mutex> lock(stopLock_);
        stopped_ = true;
    }
    if (OnStopped) OnStopped();
}

void Worker::SetRunInline(bool runInline) { g_runInline.store(runInline, std::memory_order_relaxed); }

bool Worker::runInline() { return g_runInline.load(std::memory_order_relaxed); }

int Worker::RunningThreads() { return Threads().Running(); }

void Worker::StopAndJoinAll() { Threads().StopAndJoinAll(); }

}  // namespace lg
