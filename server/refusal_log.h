#pragma once
// Keeps refused requests from flooding the log: in each period the first few refusals are written
// line by line, the rest are only counted per cause and summed up in one line when the period
// ends. Connections closed at a limit are counted the same way, never written one by one.
#include <cstdint>
#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace lg::server {

class RefusalLog {
public:
    /// At most linesPerPeriod lines written whole in each period of periodMs.
    RefusalLog(int linesPerPeriod, std::int64_t periodMs);

    /// Notes one refusal of the given cause; true when its line is to be written now.
    bool Note(std::string_view cause, std::int64_t nowMs);
    /// Counts one event of the given cause that is never written line by line.
    void Count(std::string_view cause, std::int64_t nowMs);
    /// The summary of what was counted and not written, once the period has ended (or at once
    /// when flush is set), starting a new period; empty when there is nothing to tell.
    std::string Summary(std::int64_t nowMs, bool flush = false);

private:
    void Roll(std::int64_t nowMs);
    void Add(std::string_view cause);

    const int linesPerPeriod_;
    const std::int64_t periodMs_;
    std::mutex mutex_;
    std::int64_t periodStart_ = -1;
    int written_ = 0;
    std::map<std::string, long long, std::less<>> counted_;
};

}  // namespace lg::server
