#include "engine/platform/analytics.h"
#include "engine/core/platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"

namespace lg {

namespace {

struct AnalyticsState {
    std::unique_ptr<AnalyticsProvider> provider;
};

std::unique_ptr<AnalyticsProvider>& Slot() { return Platform::Current().Get<AnalyticsState>().provider; }

}  // namespace

LocalAnalyticsProvider::LocalAnalyticsProvider(std::string path) : path_(std::move(path)) {}

std::string LocalAnalyticsProvider::FilePath() const {
    return path_.empty() ? Application::persistentDataPath() + "/analytics.jsonl" : path_;
}

// The key identifies the app to a remote service; it has no place in a local file.
void LocalAnalyticsProvider::StartSession(const std::string& /*apiKey*/) { LogEvent("session_start", {}); }

void LocalAnalyticsProvider::LogEvent(const std::string& name, const AnalyticsParameters& parameters) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    std::string line = "{\"time\":" + std::to_string(ms) + ",\"event\":" + JsonQuote(name) + ",\"params\":{";
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (i) line.push_back(',');
        line += JsonQuote(parameters[i].first) + ":" + JsonQuote(parameters[i].second);
    }
    line += "}}\n";
    if (logEnabled_) Log::Info("[Analytics] " + line.substr(0, line.size() - 1));

    // One write of a whole line to an append-only file: lines never interleave.
    const std::string path = FilePath();
    bool created = false;
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
        created = fd >= 0;
    }
    ssize_t written = -1;
    int err = 0;
    if (fd >= 0) {
        struct stat before {};
        const bool sized = ::fstat(fd, &before) == 0;
        do {
            written = ::write(fd, line.data(), line.size());
        } while (written < 0 && errno == EINTR);
        // A short write (the disk filled up midway) reports no error of its own.
        err = written < 0 ? errno : ENOSPC;
        if (written != static_cast<ssize_t>(line.size())) {
            // A full disk leaves neither an empty file nor a torn last line behind.
            if (created || (sized && before.st_size == 0)) ::unlink(path.c_str());
            else if (sized && written > 0 && ::ftruncate(fd, before.st_size) != 0)
                Log::Warning("[Analytics] Cannot cut a torn line off " + path + ": " + std::strerror(errno));
        }
        ::close(fd);
    } else {
        err = errno;
    }
    if (written == static_cast<ssize_t>(line.size())) return;
    if (!failureLogged_) Log::Error("[Analytics] Cannot append to " + path + ": " + std::strerror(err));
    failureLogged_ = true;
}

// The old provider is destroyed here, so a reference obtained earlier from provider() must not be
// used afterwards.
void Analytics::SetProvider(std::unique_ptr<AnalyticsProvider> provider) { Slot() = std::move(provider); }

AnalyticsProvider& Analytics::provider() {
    auto& p = Slot();
    if (!p) p = std::make_unique<LocalAnalyticsProvider>();
    return *p;
}

}  // namespace lg
