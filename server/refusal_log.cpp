#include "server/refusal_log.h"

namespace lg::server {
namespace {

/// Distinct causes kept apart in one period; the rest are summed as "other".
constexpr std::size_t kMaxCauses = 32;

}  // namespace

RefusalLog::RefusalLog(int linesPerPeriod, std::int64_t periodMs)
    : linesPerPeriod_(linesPerPeriod), periodMs_(periodMs > 0 ? periodMs : 1) {}

void RefusalLog::Roll(std::int64_t nowMs) {
    if (periodStart_ < 0 || nowMs - periodStart_ >= periodMs_ || nowMs < periodStart_) {
        if (counted_.empty()) {
            periodStart_ = nowMs;
            written_ = 0;
        }
    }
}

void RefusalLog::Add(std::string_view cause) {
    auto it = counted_.find(cause);
    if (it == counted_.end()) {
        if (counted_.size() >= kMaxCauses) cause = "other";
        it = counted_.try_emplace(std::string(cause), 0).first;
    }
    ++it->second;
}

bool RefusalLog::Note(std::string_view cause, std::int64_t nowMs) {
    std::lock_guard lock(mutex_);
    Roll(nowMs);
    if (written_ < linesPerPeriod_) {
        ++written_;
        return true;
    }
    Add(cause);
    return false;
}

void RefusalLog::Count(std::string_view cause, std::int64_t nowMs) {
    std::lock_guard lock(mutex_);
    Roll(nowMs);
    Add(cause);
}

std::string RefusalLog::Summary(std::int64_t nowMs, bool flush) {
    std::lock_guard lock(mutex_);
    if (periodStart_ < 0) return {};
    const std::int64_t elapsed = nowMs - periodStart_;
    if (!flush && elapsed >= 0 && elapsed < periodMs_) return {};
    std::string line;
    if (!counted_.empty()) {
        long long total = 0;
        for (const auto& [cause, count] : counted_) total += count;
        line = "Not logged one by one in the last " + std::to_string((std::max<std::int64_t>(elapsed, 0) + 999) / 1000) +
               " s: " + std::to_string(total) + " (";
        bool first = true;
        for (const auto& [cause, count] : counted_) {
            if (!first) line += ", ";
            first = false;
            line += cause + ": " + std::to_string(count);
        }
        line += ")";
    }
    counted_.clear();
    periodStart_ = nowMs;
    written_ = 0;
    return line;
}

}  // namespace lg::server
