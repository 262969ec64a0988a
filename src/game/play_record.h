#pragma once
// PlayRecord: what the player did besides progress and coins: the best time of each board kind
// played (a level, a casual difficulty, a daily puzzle, a code), the time spent on the boards still
// in progress, and the days a daily puzzle was completed, from which the streak and the calendar
// of the home screen's daily card come. Kept in the game manager's save record.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/json.h"

namespace lg {

class PlayRecord {
public:
    /// How a day of the daily calendar shows.
    enum class DayMark { Missed = 0, Done = 1, Today = 2, TodayDone = 3 };
    static constexpr int kCalendarDays = 30;
    /// Most entries kept of each map (the oldest days and codes go first).
    static constexpr std::size_t kMaxEntries = 400;

    /// Keeps seconds as the best time of key when it beats the one kept; true when it does.
    bool RecordBest(const std::string& key, int seconds);
    /// The best time of key in seconds, or -1 when none is kept.
    int BestSeconds(const std::string& key) const;

    /// A daily puzzle of the day (days since 1970-01-01, UTC) completed at a difficulty in seconds.
    void RecordDaily(std::int64_t day, int difficulty, int seconds);
    bool DailyDone(std::int64_t day) const { return dailyDays_.count(day) != 0; }
    bool DailyDone(std::int64_t day, int difficulty) const;
    /// Days in a row with a daily puzzle completed, ending today, or yesterday while today's is
    /// still to play. Days after today (the clock was set back) do not count.
    int Streak(std::int64_t today) const;
    /// The last kCalendarDays days, oldest first, today last.
    std::vector<DayMark> Calendar(std::int64_t today) const;

    /// Seconds spent on a board in progress (by its save key), kept across launches.
    std::map<std::string, int>& BoardSeconds() { return boardSeconds_; }

    /// Nothing is kept.
    bool Empty() const { return bestSeconds_.empty() && boardSeconds_.empty() && dailyDone_.empty(); }
    JsonNode ToJson() const;
    /// Reads a record written by ToJson; entries of the wrong kind are skipped.
    void FromJson(const JsonNode& record);

private:
    std::map<std::string, int> bestSeconds_;
    std::map<std::string, int> boardSeconds_;
    std::set<std::int64_t> dailyDays_;
    std::set<std::pair<std::int64_t, int>> dailyDone_;
};

}  // namespace lg
