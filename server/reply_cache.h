#pragma once
// Replies that are the same for every player (the rank list), built once and served to everyone
// as ready bytes until something that changes them happens (Invalidate) or, for changes made
// elsewhere such as by another server on the same database, until they are older than a short
// interval. Requests that find no fresh copy wait for one build, started after they arrived, so a
// player who saved and then asks sees the save; a build in progress is never started twice.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/result.h"

namespace lg::server {

class ReplyCache {
public:
    using Bytes = std::shared_ptr<const std::string>;
    /// Receives the bytes (or why they could not be built). Called once, on any thread.
    using Deliver = std::function<void(const Result<Bytes>&)>;
    /// Builds the bytes for a key and calls done with them once, on any thread (typically a
    /// store worker). A false return means the build could not even start (a full queue): the
    /// waiting requests are told with busyError.
    using Build = std::function<bool(std::function<void(Result<Bytes>)> done)>;

    /// maxAgeMs: how long a copy is served without a change known here; nowMs: a steady clock
    /// in milliseconds (tests step it).
    explicit ReplyCache(std::int64_t maxAgeMs, std::function<std::int64_t()> nowMs = {});
    ReplyCache(const ReplyCache&) = delete;
    ReplyCache& operator=(const ReplyCache&) = delete;

    /// Hands the fresh bytes of key to deliver at once (a hit, on the caller's thread), or after a
    /// build (a miss).
    void Get(const std::string& key, const Build& build, Deliver deliver, const std::string& busyError = "busy");
    /// The copy of key (or of every key) no longer serves requests that arrive from now on.
    void Invalidate(const std::string& key);
    void InvalidateAll();

    /// True while a build of key runs: a change now may be missing from the copy it makes.
    bool Building(const std::string& key) const;

    struct Counts {
        std::uint64_t hits = 0;    ///< Served from a fresh copy.
        std::uint64_t misses = 0;  ///< Waited for a build.
        std::uint64_t builds = 0;  ///< Builds started.
    };
    Counts Stats() const;

private:
    struct Entry {
        std::uint64_t generation = 0;  ///< Bumped by every change; a copy serves its own only.
        Bytes bytes;
        std::uint64_t bytesGeneration = 0;
        std::int64_t builtAtMs = 0;  ///< When the build of bytes started.
        bool building = false;
        std::uint64_t buildingGeneration = 0;
        std::int64_t buildStartMs = 0;
        std::vector<std::pair<std::uint64_t, Deliver>> waiters;  ///< With the generation they arrived in.
    };

    std::int64_t Now() const;
    /// Starts a build of key for the waiters present (mutex held on entry, released inside).
    void StartBuild(const std::string& key, Entry& entry, const Build& build, const std::string& busyError,
                    std::unique_lock<std::mutex>& lock);
    void Finish(const std::string& key, std::uint64_t generation, const Result<Bytes>& result, const Build& build,
                const std::string& busyError);

    const std::int64_t maxAgeMs_;
    const std::function<std::int64_t()> nowMs_;
    mutable std::mutex mutex_;
    std::map<std::string, Entry> entries_;
    Counts counts_;
};

}  // namespace lg::server
