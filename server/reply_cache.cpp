#include "server/reply_cache.h"

#include <chrono>

namespace lg::server {

ReplyCache::ReplyCache(std::int64_t maxAgeMs, std::function<std::int64_t()> nowMs)
    : maxAgeMs_(maxAgeMs), nowMs_(std::move(nowMs)) {}

std::int64_t ReplyCache::Now() const {
    if (nowMs_) return nowMs_();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void ReplyCache::Get(const std::string& key, const Build& build, Deliver deliver, const std::string& busyError) {
    std::unique_lock lock(mutex_);
    Entry& entry = entries_[key];
    const bool current = entry.bytes && entry.bytesGeneration == entry.generation;
    if (current && Now() - entry.builtAtMs < maxAgeMs_) {
        ++counts_.hits;
        Bytes bytes = entry.bytes;
        lock.unlock();
        deliver(Result<Bytes>(std::move(bytes)));
        return;
    }
    // Too old counts as a change nobody told us of.
    if (current) ++entry.generation;
    ++counts_.misses;
    entry.waiters.emplace_back(entry.generation, std::move(deliver));
    if (!entry.building) StartBuild(key, entry, build, busyError, lock);
}

void ReplyCache::StartBuild(const std::string& key, Entry& entry, const Build& build, const std::string& busyError,
                            std::unique_lock<std::mutex>& lock) {
    entry.building = true;
    entry.buildingGeneration = entry.generation;
    entry.buildStartMs = Now();
    ++counts_.builds;
    const std::uint64_t generation = entry.generation;
    lock.unlock();
    const bool started = build([this, key, generation, build, busyError](Result<Bytes> result) {
        Finish(key, generation, result, build, busyError);
    });
    if (!started) Finish(key, generation, Result<Bytes>::Fail(busyError, ErrorKind::Busy), build, busyError);
}

void ReplyCache::Finish(const std::string& key, std::uint64_t generation, const Result<Bytes>& result,
                        const Build& build, const std::string& busyError) {
    std::vector<Deliver> ready;
    std::unique_lock lock(mutex_);
    Entry& entry = entries_[key];
    entry.building = false;
    if (result.ok() && generation >= entry.bytesGeneration) {
        entry.bytes = *result;
        entry.bytesGeneration = generation;
        entry.builtAtMs = entry.buildStartMs;
    }
    // Waiters that arrived after a later change need a build that started after it.
    std::vector<std::pair<std::uint64_t, Deliver>> still;
    for (auto& waiter : entry.waiters) {
        if (waiter.first <= generation) {
            ready.push_back(std::move(waiter.second));
        } else {
            still.push_back(std::move(waiter));
        }
    }
    entry.waiters = std::move(still);
    if (!entry.waiters.empty()) {
        StartBuild(key, entry, build, busyError, lock);
    } else {
        lock.unlock();
    }
    for (auto& deliver : ready) deliver(result);
}

void ReplyCache::Invalidate(const std::string& key) {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(key);
    if (it != entries_.end()) ++it->second.generation;
}

void ReplyCache::InvalidateAll() {
    std::lock_guard lock(mutex_);
    for (auto& [key, entry] : entries_) ++entry.generation;
}

bool ReplyCache::Building(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(key);
    return it != entries_.end() && it->second.building;
}

ReplyCache::Counts ReplyCache::Stats() const {
    std::lock_guard lock(mutex_);
    return counts_;
}

}  // namespace lg::server
