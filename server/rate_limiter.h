#pragma once
// Token buckets by key: each key may spend `burst` requests at once and earns them back at
// `perMinute`. Past it a request is refused with the seconds until the next one is allowed. Keys
// whose bucket is full again are forgotten, so the table holds only those spending now.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lg::server {

/// How fast one key may go.
struct RateRule {
    double perMinute = 60;  ///< Requests earned back per minute; 0 or less: no limit.
    double burst = 60;      ///< Requests one key may make at once.
};

class RateLimiter {
public:
    /// At most maxKeys keys are tracked; past that the oldest full ones are dropped first, then
    /// (under a flood of fresh keys) new keys start with a full bucket minus one.
    explicit RateLimiter(RateRule rule, std::size_t maxKeys = 100000);

    /// Spends one request of key at nowMs (any clock that does not go back much): nullopt when
    /// allowed, else the whole seconds (at least 1) until the key may try again.
    std::optional<int> Take(std::string_view key, std::int64_t nowMs);
    /// Keys tracked right now (for checks).
    std::size_t Keys() const;

private:
    struct Bucket {
        double tokens = 0;
        std::int64_t atMs = 0;
    };
    void Prune(std::int64_t nowMs);

    const RateRule rule_;
    const std::size_t maxKeys_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    std::int64_t lastPruneMs_ = 0;
};

}  // namespace lg::server
