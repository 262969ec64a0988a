#include "server/server_metrics.h"

#include <cstdio>
#include <memory>

namespace lg::server {
namespace {

std::string Number(double value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", value);
    return buf;
}

/// A label value with \, " and line breaks escaped as the text format wants.
std::string LabelValue(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\' || c == '"') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out;
}

void Header(std::string& out, std::string_view name, std::string_view type, std::string_view help) {
    out += "# HELP ";
    out += name;
    out += ' ';
    out += help;
    out += "\n# TYPE ";
    out += name;
    out += ' ';
    out += type;
    out += '\n';
}

void Sample(std::string& out, std::string_view name, std::string_view labels, double value) {
    out += name;
    if (!labels.empty()) {
        out += '{';
        out += labels;
        out += '}';
    }
    out += ' ';
    out += Number(value);
    out += '\n';
}

}  // namespace

Histogram::Histogram(std::vector<double> bounds) : bounds_(std::move(bounds)), buckets_(bounds_.size() + 1) {}

void Histogram::Observe(double value) {
    std::size_t i = 0;
    while (i < bounds_.size() && value > bounds_[i]) ++i;
    buckets_[i].fetch_add(1, std::memory_order_relaxed);
    sum_.fetch_add(value, std::memory_order_relaxed);
    count_.fetch_add(1, std::memory_order_relaxed);
}

void Histogram::Render(std::string& out, std::string_view name, std::string_view labels) const {
    const std::string prefix = labels.empty() ? std::string() : std::string(labels) + ",";
    std::uint64_t cumulative = 0;
    for (std::size_t i = 0; i <= bounds_.size(); ++i) {
        cumulative += buckets_[i].load(std::memory_order_relaxed);
        const std::string le = i < bounds_.size() ? Number(bounds_[i]) : "+Inf";
        Sample(out, std::string(name) + "_bucket", prefix + "le=\"" + le + "\"", static_cast<double>(cumulative));
    }
    Sample(out, std::string(name) + "_sum", labels, sum_.load(std::memory_order_relaxed));
    Sample(out, std::string(name) + "_count", labels, static_cast<double>(count_.load(std::memory_order_relaxed)));
}

std::vector<double> LatencyBounds() {
    return {0.00025, 0.0005, 0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10};
}

ServerMetrics::ServerMetrics(std::vector<std::string> routes) : routes_(std::move(routes)) {
    const std::size_t n = (routes_.size() + 1) * (kStatuses.size() + 1);
    series_.reserve(n);
    for (std::size_t i = 0; i < n; ++i) series_.push_back(std::make_unique<Series>());
}

std::size_t ServerMetrics::StatusIndex(int status) {
    for (std::size_t i = 0; i < kStatuses.size(); ++i) {
        if (kStatuses[i] == status) return i;
    }
    return kStatuses.size();
}

void ServerMetrics::Request(std::size_t route, int status, double seconds) {
    if (route > routes_.size()) route = routes_.size();
    Series& s = *series_[route * (kStatuses.size() + 1) + StatusIndex(status)];
    s.count.fetch_add(1, std::memory_order_relaxed);
    s.seconds.Observe(seconds);
}

void ServerMetrics::Refusal(std::string_view cause) {
    std::lock_guard lock(refusalMutex_);
    const auto it = refusals_.find(cause);
    if (it != refusals_.end()) {
        ++it->second;
    } else {
        refusals_.emplace(std::string(cause), 1);
    }
}

std::uint64_t ServerMetrics::TotalRequests() const {
    std::uint64_t total = 0;
    for (const auto& s : series_) total += s->count.load(std::memory_order_relaxed);
    return total;
}

std::string ServerMetrics::Render(const Gauges& g) const {
    std::string out;
    const auto labelsOf = [&](std::size_t route, std::size_t status) {
        const std::string routeName = route < routes_.size() ? routes_[route] : "other";
        const std::string statusName = status < kStatuses.size() ? std::to_string(kStatuses[status]) : "other";
        return "route=\"" + LabelValue(routeName) + "\",status=\"" + statusName + "\"";
    };
    const std::size_t perRoute = kStatuses.size() + 1;
    Header(out, "lumigrid_requests_total", "counter", "Requests answered, by route and status.");
    for (std::size_t i = 0; i < series_.size(); ++i) {
        const auto n = series_[i]->count.load(std::memory_order_relaxed);
        if (n != 0) Sample(out, "lumigrid_requests_total", labelsOf(i / perRoute, i % perRoute), static_cast<double>(n));
    }
    Header(out, "lumigrid_request_duration_seconds", "histogram",
           "From a request's last byte read to its reply handed to the connection.");
    for (std::size_t i = 0; i < series_.size(); ++i) {
        if (series_[i]->seconds.Count() != 0) {
            series_[i]->seconds.Render(out, "lumigrid_request_duration_seconds", labelsOf(i / perRoute, i % perRoute));
        }
    }
    Header(out, "lumigrid_refusals_total", "counter", "Requests refused and connections closed at a limit, by cause.");
    {
        std::lock_guard lock(refusalMutex_);
        for (const auto& [cause, n] : refusals_) {
            Sample(out, "lumigrid_refusals_total", "cause=\"" + LabelValue(cause) + "\"", static_cast<double>(n));
        }
    }
    Header(out, "lumigrid_store_queue_depth", "gauge", "Store requests waiting for a worker.");
    Sample(out, "lumigrid_store_queue_depth", "kind=\"read\"", static_cast<double>(g.readQueue));
    Sample(out, "lumigrid_store_queue_depth", "kind=\"write\"", static_cast<double>(g.writeQueue));
    Header(out, "lumigrid_open_connections", "gauge", "Client connections open now.");
    Sample(out, "lumigrid_open_connections", "", g.openConnections);
    Header(out, "lumigrid_rank_cache_total", "counter", "Rank list requests served from memory (hit) or after a build (miss), and builds.");
    Sample(out, "lumigrid_rank_cache_total", "result=\"hit\"", static_cast<double>(g.rankCacheHits));
    Sample(out, "lumigrid_rank_cache_total", "result=\"miss\"", static_cast<double>(g.rankCacheMisses));
    Sample(out, "lumigrid_rank_cache_total", "result=\"build\"", static_cast<double>(g.rankCacheBuilds));
    if (g.store) {
        Header(out, "lumigrid_store_commit_seconds", "histogram", "Write transactions, from their start to their commit.");
        g.store->commitSeconds.Render(out, "lumigrid_store_commit_seconds", "");
        Header(out, "lumigrid_store_batch_size", "histogram", "Writes committed together in one transaction.");
        g.store->batchSizes.Render(out, "lumigrid_store_batch_size", "");
        Header(out, "lumigrid_store_commit_failures_total", "counter", "Write transactions that did not commit.");
        Sample(out, "lumigrid_store_commit_failures_total", "",
               static_cast<double>(g.store->commitFailures.load(std::memory_order_relaxed)));
        Header(out, "lumigrid_store_writer_queue_depth", "gauge", "Writes waiting for the store's own writer thread.");
        Sample(out, "lumigrid_store_writer_queue_depth", "", g.store->writesWaiting.load(std::memory_order_relaxed));
        Header(out, "lumigrid_store_pool_connections", "gauge", "Database connections, by state.");
        const int size = g.store->poolSize.load(std::memory_order_relaxed);
        const int idle = g.store->poolIdle.load(std::memory_order_relaxed);
        Sample(out, "lumigrid_store_pool_connections", "state=\"idle\"", idle);
        Sample(out, "lumigrid_store_pool_connections", "state=\"busy\"", size - idle);
    }
    return out;
}

}  // namespace lg::server
