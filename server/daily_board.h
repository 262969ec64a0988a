#pragma once
// The daily puzzle's leaderboard rules on the server: the day of a "YYYY-MM-DD" text and the
// shortest time a board allows. The day's lists are served from the server's reply cache.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

}  // namespace lg::server
