#pragma once
// Analytics: a provider interface for the analytics service and a static facade the game logs
// through. The default provider is local: it appends each event as one JSON line to
// "analytics.jsonl" in the data folder.
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lg {

/// Named parameters of an event, in the order given.
using AnalyticsParameters = std::vector<std::pair<std::string, std::string>>;

/// What an analytics backend implements.
class AnalyticsProvider {
public:
    virtual ~AnalyticsProvider() = default;
    /// Turns the provider's own diagnostic logging on or off.
    virtual void SetLogEnabled(bool enabled) = 0;
    /// Starts a session with the app's key for the service.
    virtual void StartSession(const std::string& apiKey) = 0;
    virtual void LogEvent(const std::string& name, const AnalyticsParameters& parameters) = 0;
};

/// Appends events to a file of JSON lines: {"time":<unix ms>,"event":"Pause","params":{"k":"v"}}.
/// A session start is written as the event "session_start" without the key.
class LocalAnalyticsProvider : public AnalyticsProvider {
public:
    /// Events go to path; empty: "analytics.jsonl" in the data folder current at each event.
    explicit LocalAnalyticsProvider(std::string path = "");
    void SetLogEnabled(bool enabled) override { logEnabled_ = enabled; }
    void StartSession(const std::string& apiKey) override;
    void LogEvent(const std::string& name, const AnalyticsParameters& parameters) override;
    std::string FilePath() const;

private:
    std::string path_;
    bool logEnabled_ = false;
    bool failureLogged_ = false;
};

/// Static facade over the active provider (a LocalAnalyticsProvider unless one is set).
class Analytics {
public:
    static void SetProvider(std::unique_ptr<AnalyticsProvider> provider);
    static AnalyticsProvider& provider();
    static void SetLogEnabled(bool enabled) { provider().SetLogEnabled(enabled); }
    static void StartSession(const std::string& apiKey) { provider().StartSession(apiKey); }
    static void LogEvent(const std::string& name, const AnalyticsParameters& parameters = {}) {
        provider().LogEvent(name, parameters);
    }
};

}  // namespace lg
