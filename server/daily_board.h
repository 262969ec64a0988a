#pragma once
// The daily puzzle's leaderboard rules on the server: the day of a "YYYY-MM-DD" text, the
// shortest time a board allows, and the cache the day's lists are served from.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace lg::server {

class DailyBoard {
public:
    /// Days since 1970-01-01 of a strict "YYYY-MM-DD" (a real day, years 2000 to 9999).
    static std::optional<std::int32_t> ParseDay(std::string_view text);
    /// The UTC day of a time in ms since the epoch.
    static std::int32_t DayOf(std::int64_t ms);
    /// The shortest believable time of a board of that many words: finding a word takes a drag.
    static std::int32_t MinSeconds(int words, int msPerWord);
};

/// A day's list replies, kept for a few seconds so that a crowd asking after the same puzzle costs
/// one query; a report that changes the list drops its entry at once. Safe from many threads.
class DailyRankCache {
public:
    explicit DailyRankCache(std::int64_t keepMs = 5000) : keepMs_(keepMs) {}
    std::shared_ptr<const std::string> Get(std::int32_t day, std::int32_t difficulty, std::int64_t nowMs);
    void Put(std::int32_t day, std::int32_t difficulty, std::int64_t nowMs, std::shared_ptr<const std::string> body);
    void Drop(std::int32_t day, std::int32_t difficulty);

private:
    struct Entry {
        std::int64_t madeMs = 0;
        std::shared_ptr<const std::string> body;
    };
    std::int64_t keepMs_;
    std::mutex mutex_;
    std::map<std::pair<std::int32_t, std::int32_t>, Entry> entries_;
};

}  // namespace lg::server
