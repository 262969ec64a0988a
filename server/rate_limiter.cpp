#include "server/rate_limiter.h"

#include <algorithm>
#include <cmath>

namespace lg::server {

RateLimiter::RateLimiter(RateRule rule, std::size_t maxKeys) : rule_(rule), maxKeys_(std::max<std::size_t>(1, maxKeys)) {}

std::optional<int> RateLimiter::Take(std::string_view key, std::int64_t nowMs) {
    if (rule_.perMinute <= 0) return std::nullopt;
    const double burst = std::max(1.0, rule_.burst);
    const double perMs = rule_.perMinute / 60000.0;
    std::lock_guard lock(mutex_);
    if (buckets_.size() >= maxKeys_ || nowMs - lastPruneMs_ > 60000) Prune(nowMs);
    auto it = buckets_.find(std::string(key));
    if (it == buckets_.end()) {
        if (buckets_.size() >= maxKeys_) return std::nullopt;  // the table is full of spenders: let it pass
        it = buckets_.emplace(std::string(key), Bucket{burst, nowMs}).first;
    }
    Bucket& b = it->second;
    const std::int64_t elapsed = std::max<std::int64_t>(0, nowMs - b.atMs);
    b.tokens = std::min(burst, b.tokens + static_cast<double>(elapsed) * perMs);
    b.atMs = std::max(b.atMs, nowMs);
    if (b.tokens >= 1.0) {
        b.tokens -= 1.0;
        return std::nullopt;
    }
    const double waitMs = (1.0 - b.tokens) / perMs;
    return std::max(1, static_cast<int>(std::ceil(waitMs / 1000.0)));
}

std::size_t RateLimiter::Keys() const {
    std::lock_guard lock(mutex_);
    return buckets_.size();
}

void RateLimiter::Prune(std::int64_t nowMs) {
    lastPruneMs_ = nowMs;
    const double burst = std::max(1.0, rule_.burst);
    const double perMs = rule_.perMinute / 60000.0;
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        const double tokens = it->second.tokens + static_cast<double>(std::max<std::int64_t>(0, nowMs - it->second.atMs)) * perMs;
        if (tokens >= burst) {
            it = buckets_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace lg::server
