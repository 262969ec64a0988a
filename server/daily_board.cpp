/*
 * Stateless date and time arithmetic for the daily puzzle: dates and timestamps both become day
 * numbers counted from 1970-01-01, so they compare directly, and a board's word count becomes a
 * minimum time.
 */
#include "server/daily_board.h"

#include <algorithm>

namespace lg::server {
namespace {

// Counts years from March, so the leap day falls last: 1970-01-01 becomes year 1969, day 306, and
// the sum 719468 less the offset gives 0.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * ((m + 9) % 12) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

}  // namespace

std::optional<std::int32_t> DailyBoard::ParseDay(std::string_view t) {
    if (t.size() != 10 || t[4] != '-' || t[7] != '-') return std::nullopt;
    int v[8];
    int n = 0;
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
        if (t[i] < '0' || t[i] > '9') return std::nullopt;
        v[n++] = t[i] - '0';
    }
    const int y = v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3];
    const int m = v[4] * 10 + v[5];
    const int d = v[6] * 10 + v[7];
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 2000 || m < 1 || m > 12 || d < 1) return std::nullopt;
    if (d > kDays[m - 1] + (m == 2 && IsLeap(y) ? 1 : 0)) return std::nullopt;
    return static_cast<std::int32_t>(DaysFromCivil(y, m, d));
}

std::int32_t DailyBoard::DayOf(std::int64_t ms) {
    std::int64_t days = ms / 86400000;
    // Division truncates towards zero, so -1 ms would land on day 0; this moves it to day -1.
    if (ms % 86400000 < 0) --days;
    return static_cast<std::int32_t>(days);
}

std::int32_t DailyBoard::MinSeconds(int words, int msPerWord) {
    if (words < 1 || msPerWord <= 0) return 1;
    const std::int64_t ms = static_cast<std::int64_t>(words) * msPerWord;
    // Rounds up to whole seconds: 7 words at 1500 ms make 10500 ms, hence 11.
    return static_cast<std::int32_t>(std::max<std::int64_t>(1, (ms + 999) / 1000));
}

}  // namespace lg::server
