#pragma once
// Engine log: information, warning and error lines to stderr and to any attached sink. Debug
// lines (what happens many times a second, such as each sound played) always reach the sinks and
// reach stderr only when asked for.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lg {

enum class LogLevel { Info = 0, Warning = 1, Error = 2, Debug = 3 };

/// Process-wide log. Main-thread code and worker threads may both write; sinks are called under a lock.
class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Debug(std::string_view message);
    /// The same, as "[tag] message": the tag names the class or subsystem that speaks.
    static void Info(std::string_view tag, std::string_view message);
    static void Warning(std::string_view tag, std::string_view message);
    static void Error(std::string_view tag, std::string_view message);
    static void Debug(std::string_view tag, std::string_view message);
    static void Write(LogLevel level, std::string_view tag, std::string_view message);
    /// Writes one line: control characters and bytes that are not UTF-8 are escaped ("\x1b",
    /// "\n"), so text from outside can neither steer the terminal nor break or cut the line.
    static void Write(LogLevel level, std::string_view message);
    /// Writes text of several lines (the game's own dumps) as one information line each.
    static void InfoLines(std::string_view text);
    /// The message as Write records it.
    static std::string Escaped(std::string_view message);

    /// Attaches a sink; returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    /// Whether lines also go to stderr (on by default; quiet test runs turn it off).
    static void SetStderrEnabled(bool enabled);
    static bool StderrEnabled();
    /// Whether debug lines also go to stderr (off by default).
    static void SetDebugToStderr(bool enabled);
};

/// One captured log line.
struct LogLine {
    LogLevel level;
    std::string message;
};

/// Collects log lines while it lives (tests assert on exact messages).
class LogCapture {
public:
    explicit LogCapture(bool silenceStderr = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    /// True when some line of the level equals the message exactly.
    bool Has(LogLevel level, std::string_view message) const;
    /// True when some line of any level contains the text.
    bool Contains(std::string_view text) const;
    int Count(LogLevel level) const;
    void Clear();

private:
    struct State;
    State* state_;
    int sinkId_ = -1;
    bool restoreStderr_ = false;
};

}  // namespace lg
