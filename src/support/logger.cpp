/*
 * Builds each tagged line once and sends it to the engine log, then to the on-screen sink if one
 * is set. The sink and the colouring live in a single static state shared by all Logger objects,
 * so changing them affects every tag.
 */
#include "src/support/logger.h"

namespace lg {
namespace {
struct ScreenState {
    Logger::ScreenSink sink;
    bool coloring = false;
    Color warning = Color::FromBytes(255, 200, 0);
    Color error = Color::FromBytes(255, 64, 64);
};
// The state is built on first use, so a logger called during static initialisation still finds it
// ready.
ScreenState& Screen() {
    static ScreenState s;
    return s;
}
}  // namespace

std::string Logger::Format(std::string_view message) const {
    return "[" + tag_ + "] " + std::string(message);
}

void Logger::Write(LogLevel level, std::string_view message) const {
    const std::string line = Format(message);
    // The qualified name is needed because plain Log inside this class means the member function
    // Logger::Log.
    lg::Log::Write(level, line);
    ScreenState& s = Screen();
    if (!s.sink) return;
    if (s.coloring && level != LogLevel::Info) {
        // Info never gets here; a level other than Warning takes the error colour.
        const Color& c = level == LogLevel::Warning ? s.warning : s.error;
        s.sink("<color=#" + c.ToHex() + ">" + line + "</color>");
    } else {
        s.sink(line);
    }
}

void Logger::SetScreenSink(ScreenSink sink) { Screen().sink = std::move(sink); }

void Logger::SetColoring(bool enabled, Color warningColor, Color errorColor) {
    ScreenState& s = Screen();
    s.coloring = enabled;
    s.warning = warningColor;
    s.error = errorColor;
}

}  // namespace lg
