#pragma once
// IdlePool: the idle connections of a player store, lent one at a time. A caller borrows one for
// the length of a call, waiting while all are in use, and it comes back when the call returns
// (or throws). The store owns the connections; the pool only lends them, and keeps the store's
// idle-connections gauge up to date.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

namespace lg::server {

template <class Connection>
class IdlePool {
public:
    explicit IdlePool(std::atomic<int>& idleGauge) : gauge_(idleGauge) {}
    IdlePool(const IdlePool&) = delete;
    IdlePool& operator=(const IdlePool&) = delete;

    /// Puts a connection the store has just opened in the pool.
    void Add(Connection* connection) {
        {
            std::lock_guard lock(mutex_);
            idle_.push_back(connection);
            gauge_.store(static_cast<int>(idle_.size()), std::memory_order_relaxed);
        }
        free_.notify_one();
    }

    /// Runs fn(connection) on a borrowed connection and gives it back after.
    template <class Fn>
    auto With(Fn&& fn) {
        Connection* connection = Take();
        struct GiveBack {
            IdlePool& pool;
            Connection* connection;
            ~GiveBack() { pool.Add(connection); }
        } giveBack{*this, connection};
        return std::forward<Fn>(fn)(*connection);
    }

    std::size_t IdleCount() const {
        std::lock_guard lock(mutex_);
        return idle_.size();
    }

private:
    Connection* Take() {
        std::unique_lock lock(mutex_);
        free_.wait(lock, [&] { return !idle_.empty(); });
        Connection* connection = idle_.back();
        idle_.pop_back();
        gauge_.store(static_cast<int>(idle_.size()), std::memory_order_relaxed);
        return connection;
    }

    std::atomic<int>& gauge_;
    mutable std::mutex mutex_;
    std::condition_variable free_;
    std::vector<Connection*> idle_;
};

}  // namespace lg::server
