/*
 * Keeps best times and daily completions in size-limited containers and turns them into a streak,
 * a calendar and JSON. Each daily completion goes into two sets: day with difficulty, and day
 * alone. Streak and Calendar read the days alone, so both sets must be filled together. Only the
 * pairs are saved, and loading rebuilds the days from them.
 */
#include "src/game/play_record.h"

#include <algorithm>

namespace lg {

bool PlayRecord::RecordBest(const std::string& key, int seconds) {
    if (seconds < 0) return false;
    auto it = bestSeconds_.find(key);
    // An equal time is not a new best.
    if (it != bestSeconds_.end() && it->second <= seconds) return false;
    // Only a new key needs room; a faster time for a kept key replaces its value.
    if (it == bestSeconds_.end() && bestSeconds_.size() >= kMaxEntries) bestSeconds_.erase(bestSeconds_.begin());
    bestSeconds_[key] = seconds;
    return true;
}

int PlayRecord::BestSeconds(const std::string& key) const {
    auto it = bestSeconds_.find(key);
    return it == bestSeconds_.end() ? -1 : it->second;
}

void PlayRecord::RecordDaily(std::int64_t day, int difficulty, int seconds) {
    // Both sets sort by day first, so trimming from the front drops the earliest days.
    dailyDays_.insert(day);
    dailyDone_.insert({day, difficulty});
    while (dailyDays_.size() > kMaxEntries) dailyDays_.erase(dailyDays_.begin());
    while (dailyDone_.size() > kMaxEntries) dailyDone_.erase(dailyDone_.begin());
    // Day 20000 at difficulty 2 uses the key "daily_20000_2". A negative time still marks the day
    // done but keeps no best time.
    RecordBest("daily_" + std::to_string(day) + "_" + std::to_string(difficulty), seconds);
}

bool PlayRecord::DailyDone(std::int64_t day, int difficulty) const { return dailyDone_.count({day, difficulty}) != 0; }

int PlayRecord::Streak(std::int64_t today) const {
    // With 97, 98 and 99 done and today 100 still open, counting starts at 99 and gives 3.
    std::int64_t day = DailyDone(today) ? today : today - 1;
    int streak = 0;
    while (DailyDone(day)) {
        ++streak;
        --day;
    }
    return streak;
}

std::vector<PlayRecord::DayMark> PlayRecord::Calendar(std::int64_t today) const {
    std::vector<DayMark> marks;
    // Both ends are included: for today 100 the loop runs from 71 to 100, which makes 30 marks.
    for (std::int64_t day = today - (kCalendarDays - 1); day <= today; ++day) {
        const bool done = DailyDone(day);
        if (day == today)
            marks.push_back(done ? DayMark::TodayDone : DayMark::Today);
        else
            marks.push_back(done ? DayMark::Done : DayMark::Missed);
    }
    return marks;
}

JsonNode PlayRecord::ToJson() const {
    JsonNode record = JsonNode::Object();
    JsonNode best = JsonNode::Object();
    for (const auto& [key, seconds] : bestSeconds_) best.Set(key, seconds);
    record.Set("best_seconds", best);
    JsonNode boards = JsonNode::Object();
    for (const auto& [key, seconds] : boardSeconds_) boards.Set(key, seconds);
    record.Set("board_seconds", boards);
    JsonNode daily = JsonNode::Array();
    for (const auto& [day, difficulty] : dailyDone_) {
        JsonNode e = JsonNode::Array();
        e.Append(static_cast<int>(day));
        e.Append(difficulty);
        daily.Append(e);
    }
    record.Set("daily_done", daily);
    return record;
}

void PlayRecord::FromJson(const JsonNode& record) {
    const auto readMap = [](const JsonNode& node, std::map<std::string, int>& out) {
        if (!node.IsObject()) return;
        for (const std::string& key : node.Keys()) {
            const JsonNode v = node[key];
            // Negative values are dropped because -1 means no time is kept.
            if (v.IsNumber() && v.AsInt() >= 0 && out.size() < kMaxEntries) out[key] = v.AsInt();
        }
    };
    readMap(record["best_seconds"], bestSeconds_);
    readMap(record["board_seconds"], boardSeconds_);
    const JsonNode daily = record["daily_done"];
    for (int i = 0; i < daily.Count() && dailyDone_.size() < kMaxEntries; ++i) {
        const JsonNode e = daily[i];
        if (!e.IsArray() || e.Count() != 2 || !e[0].IsNumber() || !e[1].IsNumber()) continue;
        const std::int64_t day = e[0].AsInt64();
        // The record holds no separate list of days; without this insert the streak would be lost
        // on loading.
        dailyDays_.insert(day);
        dailyDone_.insert({day, e[1].AsInt()});
    }
}

}  // namespace lg
