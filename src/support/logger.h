#pragma once
// Tagged logger: "[tag] message" to the engine log at its level and, when an on-screen log is set,
// appended there as a new line, warnings and errors wrapped in a colour tag when colouring is on.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/math.h"

namespace lg {

class Logger {
public:
    using ScreenSink = std::function<void(const std::string& line)>;

    explicit Logger(std::string tag) : tag_(std::move(tag)) {}

    void Log(std::string_view message) const { Write(LogLevel::Info, message); }
    void LogWarning(std::string_view message) const { Write(LogLevel::Warning, message); }
    void LogError(std::string_view message) const { Write(LogLevel::Error, message); }
    void Write(LogLevel level, std::string_view message) const;

    /// "[tag] message".
    std::string Format(std::string_view message) const;
    const std::string& tag() const { return tag_; }

    /// The on-screen log (a text element appending lines); empty function to detach.
    static void SetScreenSink(ScreenSink sink);
    static void SetColoring(bool enabled, Color warningColor, Color errorColor);

private:
    std::string tag_;
};

}  // namespace lg
