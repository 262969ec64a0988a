/*
 * Turns each message into one escaped line and hands it to stderr and the attached sinks under one
 * process-wide mutex. The short calls lead to the two-argument Write, which escapes the text
 * before it takes the lock. LogCapture attaches a sink that appends to its own list behind a
 * second mutex, taken while the log's is held. The log's mutex is not recursive, so a sink must
 * not call back into the log.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <string>
#include <map>
#include <mutex>

namespace lg {
namespace {

struct LogState {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    bool toStderr = true;
    bool debugToStderr = false;
};

LogState& State() {
    static LogState state;
    return state;
}

/// Length of the well-formed UTF-8 sequence at text[i], or 0.
std::size_t SequenceLength(std::string_view text, std::size_t i) {
    const auto b = static_cast<unsigned char>(text[i]);
    // A lead byte of 0xE2 gives 3. 0xC0 and 0xC1 could only begin overlong forms and bytes above
    // 0xF4 lie past U+10FFFF, so they give 0, as does a lone continuation byte.
    std::size_t n = b < 0x80 ? 1 : b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
    if (n == 0 || i + n > text.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
    return n;
}

}  // namespace

std::string Log::Escaped(std::string_view message) {
    static const char* kHex = "0123456789abcdef";
    std::string out;
    out.reserve(message.size());
    for (std::size_t i = 0; i < message.size();) {
        const auto b = static_cast<unsigned char>(message[i]);
        const std::size_t n = SequenceLength(message, i);
        // C0 controls, DEL, C1 controls (U+0080..U+009F) and stray bytes could steer a terminal or
        // cut the line: each is written as its escape.
        const bool c1 = n == 2 && b == 0xC2 && static_cast<unsigned char>(message[i + 1]) < 0xA0;
        // U+009B, bytes C2 9B, becomes "\xc2\x9b"; a stray byte is escaped alone, so decoding
        // resumes at the next one. A backslash passes unchanged, so escaped text can't be decoded
        // back with certainty.
        if (n == 0 || (n == 1 && (b < 0x20 || b == 0x7F)) || c1) {
            const std::size_t count = c1 ? 2 : 1;
            for (std::size_t k = 0; k < count; ++k) {
                const auto e = static_cast<unsigned char>(message[i + k]);
                if (e == '\n') out += "\\n";
                else if (e == '\r') out += "\\r";
                else if (e == '\t') out += "\\t";
                else {
                    out += "\\x";
                    out += kHex[e >> 4];
                    out += kHex[e & 15];
                }
            }
            i += count;
            continue;
        }
        out.append(message.substr(i, n));
        i += n;
    }
    return out;
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }

void Log::InfoLines(std::string_view text) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // The text "a\n\nb\n" gives the lines "a", "" and "b": a blank line is kept, a final
        // newline adds none. With no newline left, substr takes the rest.
        Write(LogLevel::Info, text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }
void Log::Debug(std::string_view message) { Write(LogLevel::Debug, message); }
void Log::Info(std::string_view tag, std::string_view message) { Write(LogLevel::Info, tag, message); }
void Log::Warning(std::string_view tag, std::string_view message) { Write(LogLevel::Warning, tag, message); }
void Log::Error(std::string_view tag, std::string_view message) { Write(LogLevel::Error, tag, message); }
void Log::Debug(std::string_view tag, std::string_view message) { Write(LogLevel::Debug, tag, message); }

void Log::Write(LogLevel level, std::string_view tag, std::string_view message) {
    std::string line;
    line.reserve(tag.size() + message.size() + 3);
    line += '[';
    line += tag;
    line += "] ";
    line += message;
    Write(level, line);
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    const std::string text = Escaped(message);
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.toStderr && (level != LogLevel::Debug || s.debugToStderr)) {
        // Indexed by the value of LogLevel, so the order must follow the enum and a new level
        // needs an entry here.
        static const char* kPrefix[] = {"", "warning: ", "error: ", "debug: "};
        std::fprintf(stderr, "%s%s\n", kPrefix[static_cast<int>(level)], text.c_str());
    }
    // Sinks run in order of id, get the line without the prefix, and see debug lines whatever the
    // stderr switches say.
    for (auto& [id, sink] : s.sinks) sink(level, text);
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Ids count up and are not handed out again after a removal, so a stale one can't detach
    // another sink.
    int id = s.nextId++;
    s.sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Write holds the same mutex while it calls sinks, so once this returns the sink is no longer
    // running and won't be called again. An unknown id is ignored.
    s.sinks.erase(id);
}

void Log::SetStderrEnabled(bool enabled) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.toStderr = enabled;
}

void Log::SetDebugToStderr(bool enabled) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.debugToStderr = enabled;
}

bool Log::StderrEnabled() {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.toStderr;
}

struct LogCapture::State {
    mutable std::mutex mutex;
    std::vector<LogLine> lines;
};

LogCapture::LogCapture(bool silenceStderr) : state_(new State) {
    // Only a capture that turned stderr off turns it back on: one nested in another finds it off
    // already and leaves it so.
    if (silenceStderr && Log::StderrEnabled()) {
        Log::SetStderrEnabled(false);
        restoreStderr_ = true;
    }
    State* st = state_;
    sinkId_ = Log::AddSink([st](LogLevel level, const std::string& message) {
        std::lock_guard<std::mutex> lock(st->mutex);
        st->lines.push_back({level, message});
    });
}

LogCapture::~LogCapture() {
    // The sink goes first, since it writes through the pointer deleted below.
    Log::RemoveSink(sinkId_);
    if (restoreStderr_) Log::SetStderrEnabled(true);
    delete state_;
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->lines;
}

// The message must be given as recorded: escaped, and with "[tag] " in front when a tag was
// passed.
bool LogCapture::Has(LogLevel level, std::string_view message) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    for (const auto& l : state_->lines)
        if (l.level == level && l.message == message) return true;
    return false;
}

bool LogCapture::Contains(std::string_view text) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    for (const auto& l : state_->lines)
        if (l.message.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    int n = 0;
    for (const auto& l : state_->lines) n += l.level == level ? 1 : 0;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->lines.clear();
}

}  // namespace lg
