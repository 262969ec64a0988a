#include "engine/core/log.h"

#include <cstdio>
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

}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }
void Log::Debug(std::string_view message) { Write(LogLevel::Debug, message); }

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::string text(message);
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.toStderr && (level != LogLevel::Debug || s.debugToStderr)) {
        static const char* kPrefix[] = {"", "warning: ", "error: ", "debug: "};
        std::fprintf(stderr, "%s%s\n", kPrefix[static_cast<int>(level)], text.c_str());
    }
    for (auto& [id, sink] : s.sinks) sink(level, text);
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    int id = s.nextId++;
    s.sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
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
    Log::RemoveSink(sinkId_);
    if (restoreStderr_) Log::SetStderrEnabled(true);
    delete state_;
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->lines;
}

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
