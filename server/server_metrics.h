#pragma once
// What the server counts for its operators, written out in the Prometheus text format on the
// admin address (/metrics). Counting is a few relaxed atomic additions per request, so it stays on
// whatever the load; only the scrape walks the tables.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace lg::server {

/// A histogram with fixed upper bounds (plus +Inf).
class Histogram {
public:
    explicit Histogram(std::vector<double> bounds);
    Histogram(const Histogram&) = delete;
    Histogram& operator=(const Histogram&) = delete;

    void Observe(double value);
    std::uint64_t Count() const { return count_.load(std::memory_order_relaxed); }
    /// Appends the _bucket, _sum and _count lines of name with the given labels ("" or `a="b"`).
    void Render(std::string& out, std::string_view name, std::string_view labels) const;

private:
    const std::vector<double> bounds_;
    std::vector<std::atomic<std::uint64_t>> buckets_;  ///< Not cumulative; one per bound, then +Inf.
    std::atomic<double> sum_{0};
    std::atomic<std::uint64_t> count_{0};
};

/// Bounds for request and commit latencies, in seconds (0.25 ms to 10 s).
std::vector<double> LatencyBounds();

/// What a store tells of itself; the stores fill it, the scrape reads it.
struct StoreMetrics {
    Histogram commitSeconds{LatencyBounds()};  ///< From the start of a write batch to its commit.
    Histogram batchSizes{{1, 2, 4, 8, 16, 32, 64, 128, 256, 512}};  ///< Writes per committed transaction.
    std::atomic<int> poolSize{0};   ///< Database connections (SQLite: reading connections).
    std::atomic<int> poolIdle{0};   ///< Of those, not in use right now.
    std::atomic<std::uint64_t> commitFailures{0};
    std::atomic<int> writesWaiting{0};  ///< Writes queued for the store's own writer (SQLite).
};

/// The server's own counts.
class ServerMetrics {
public:
    /// routes: the label of each route index; one more index, routes.size(), counts the rest.
    explicit ServerMetrics(std::vector<std::string> routes);
    ServerMetrics(const ServerMetrics&) = delete;
    ServerMetrics& operator=(const ServerMetrics&) = delete;

    /// One answered request.
    void Request(std::size_t route, int status, double seconds);
    /// One refusal or connection closed at a limit, by its cause.
    void Refusal(std::string_view cause);

    /// Values read at scrape time from their owners.
    struct Gauges {
        std::size_t readQueue = 0;
        std::size_t writeQueue = 0;
        int openConnections = 0;
        std::uint64_t rankCacheHits = 0;
        std::uint64_t rankCacheMisses = 0;
        std::uint64_t rankCacheBuilds = 0;
        const StoreMetrics* store = nullptr;
    };
    /// The whole text of a scrape.
    std::string Render(const Gauges& gauges) const;
    /// Requests counted so far, over every route and status (for checks).
    std::uint64_t TotalRequests() const;

    /// The statuses counted apart; any other is counted as "other".
    static constexpr std::array<int, 15> kStatuses = {200, 206, 304, 400, 403, 404, 405, 408,
                                                      411, 413, 414, 429, 431, 500, 503};

private:
    static std::size_t StatusIndex(int status);
    struct Series {
        std::atomic<std::uint64_t> count{0};
        Histogram seconds{LatencyBounds()};
    };
    const std::vector<std::string> routes_;
    /// [route][status index], kStatuses.size() + 1 per route.
    std::vector<std::unique_ptr<Series>> series_;
    mutable std::mutex refusalMutex_;
    std::map<std::string, std::uint64_t, std::less<>> refusals_;
};

}  // namespace lg::server
