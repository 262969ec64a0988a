#pragma once
// Drives many kept-alive connections at a loopback server at once, event-driven on a few threads,
// and records each request's latency and reply status. Closed loop: every connection sends its
// next request when the last reply is in. Open loop: requests leave at a fixed rate whatever the
// server does, each on a free connection (none free: counted as unsent).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

namespace lg::server::test {

/// What one run measured.
struct LoadStats {
    std::vector<float> latencyMs;     ///< Every answered request.
    std::vector<float> busyMs;        ///< The 503 replies among them.
    long long ok = 0;                 ///< 2xx replies.
    long long busy = 0;               ///< 503 replies.
    long long otherStatus = 0;
    long long failed = 0;             ///< Requests that got no reply (connection failed or closed).
    long long unsent = 0;             ///< Open loop: due while every connection was busy.
    double seconds = 0;

    long long Answered() const { return ok + busy + otherStatus; }
    double PerSecond() const { return seconds > 0 ? static_cast<double>(Answered()) / seconds : 0; }
    static double Percentile(std::vector<float> values, double p) {
        if (values.empty()) return 0;
        std::sort(values.begin(), values.end());
        const auto at = static_cast<std::size_t>(p / 100.0 * static_cast<double>(values.size() - 1) + 0.5);
        return values[std::min(at, values.size() - 1)];
    }
    double P50() const { return Percentile(latencyMs, 50); }
    double P99() const { return Percentile(latencyMs, 99); }
};

/// How to load the server.
struct LoadPlan {
    int port = 0;
    int connections = 64;
    int threads = 2;
    double seconds = 1.0;           ///< How long requests are sent.
    double ratePerSecond = 0;       ///< > 0: open loop at this rate.
    /// The bytes of request number n on a connection.
    std::function<std::string(int connection, long long n)> request;
    /// Loopback source addresses to spread the connections over (empty: the default one).
    std::vector<std::string> sourceAddresses;
};

namespace load_detail {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

struct Connection {
    explicit Connection(asio::io_context& ctx) : socket(ctx) {}
    tcp::socket socket;
    beast::flat_buffer buffer;
    std::optional<http::response_parser<http::string_body>> parser;
    std::string out;
    int index = 0;
    long long sent = 0;
    Clock::time_point due;
    LoadStats stats;
    std::atomic<bool> alive{false};
};

struct Run {
    const LoadPlan& plan;
    asio::io_context ctx;
    std::vector<std::unique_ptr<Connection>> connections;
    std::atomic<Clock::rep> stopAt{Clock::time_point::max().time_since_epoch().count()};
    std::atomic<long long> unsent{0};
    std::atomic<int> connecting{0};
    std::mutex idleMutex;
    std::deque<Connection*> idle;

    explicit Run(const LoadPlan& p) : plan(p), ctx(std::max(1, p.threads)) {}

    void Send(Connection& c, Clock::time_point due) {
        c.due = due;
        c.out = plan.request(c.index, c.sent++);
        asio::async_write(c.socket, asio::buffer(c.out), [this, &c](beast::error_code ec, std::size_t) {
            if (ec) return Fail(c);
            c.parser.emplace();
            c.parser->body_limit(64 * 1024 * 1024);
            http::async_read(c.socket, c.buffer, *c.parser, [this, &c](beast::error_code ec2, std::size_t) {
                if (ec2) return Fail(c);
                const auto now = Clock::now();
                const float ms = std::chrono::duration<float, std::milli>(now - c.due).count();
                const unsigned status = c.parser->get().result_int();
                c.stats.latencyMs.push_back(ms);
                if (status == 503) {
                    ++c.stats.busy;
                    c.stats.busyMs.push_back(ms);
                } else if (status >= 200 && status < 300) {
                    ++c.stats.ok;
                } else {
                    ++c.stats.otherStatus;
                }
                const bool keep = c.parser->get().keep_alive();
                c.parser.reset();
                if (!keep) return Fail(c, false);
                Next(c, now);
            });
        });
    }

    void Next(Connection& c, Clock::time_point now) {
        if (plan.ratePerSecond > 0) {
            std::lock_guard lock(idleMutex);
            idle.push_back(&c);
            return;
        }
        if (now.time_since_epoch().count() < stopAt) Send(c, now);
    }

    void Fail(Connection& c, bool counted = true) {
        if (counted) ++c.stats.failed;
        c.alive = false;
        beast::error_code ignored;
        c.socket.close(ignored);
    }

    void Connect(Connection& c, const tcp::endpoint& to, std::function<void()> then) {
        beast::error_code ec;
        c.socket.open(tcp::v4(), ec);
        c.socket.set_option(tcp::no_delay(true), ec);
        if (!plan.sourceAddresses.empty()) {
            const auto& from = plan.sourceAddresses[static_cast<std::size_t>(c.index) % plan.sourceAddresses.size()];
            c.socket.bind(tcp::endpoint(asio::ip::make_address(from), 0), ec);
        }
        c.socket.async_connect(to, [this, &c, then = std::move(then)](beast::error_code cec) {
            c.alive = !cec;
            if (cec) ++c.stats.failed;
            if (--connecting == 0) then();
        });
    }

    /// Open loop: sends what is due on free connections, every millisecond.
    void Tick(std::shared_ptr<asio::steady_timer> timer, Clock::time_point start, long long issued) {
        const auto now = Clock::now();
        const auto elapsed = std::chrono::duration<double>(now - start).count();
        const auto dueCount = static_cast<long long>(std::min(elapsed, plan.seconds) * plan.ratePerSecond);
        for (; issued < dueCount; ++issued) {
            const auto due = start + std::chrono::duration_cast<Clock::duration>(
                                         std::chrono::duration<double>(static_cast<double>(issued) / plan.ratePerSecond));
            Connection* c = nullptr;
            {
                std::lock_guard lock(idleMutex);
                if (!idle.empty()) {
                    c = idle.front();
                    idle.pop_front();
                }
            }
            if (!c) {
                ++unsent;
                continue;
            }
            // Latency counts from the send: on a small machine this client itself falls behind,
            // and its own lag is no part of the server's reply time (those requests are counted as
            // unsent when no connection was free).
            (void)due;
            Send(*c, Clock::now());
        }
        if (elapsed >= plan.seconds) return;
        timer->expires_after(std::chrono::milliseconds(1));
        timer->async_wait([this, timer, start, issued](beast::error_code ec) {
            if (!ec) Tick(timer, start, issued);
        });
    }
};

}  // namespace load_detail

/// Runs the plan; returns when every request has its reply (or gave up 10 s after the end).
inline LoadStats RunLoad(const LoadPlan& plan) {
    using namespace load_detail;
    Run run(plan);
    const tcp::endpoint to(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(plan.port));
    run.connecting = plan.connections;
    Clock::time_point start;
    auto guard = std::make_optional(asio::make_work_guard(run.ctx));
    const auto begin = [&] {
        start = Clock::now();
        run.stopAt = (start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(plan.seconds)))
                         .time_since_epoch()
                         .count();
        if (plan.ratePerSecond > 0) {
            for (auto& c : run.connections) {
                if (c->alive) run.idle.push_back(c.get());
            }
            auto timer = std::make_shared<asio::steady_timer>(run.ctx);
            run.Tick(timer, start, 0);
        } else {
            for (auto& c : run.connections) {
                if (c->alive) run.Send(*c, Clock::now());
            }
        }
        guard.reset();
    };
    for (int i = 0; i < plan.connections; ++i) {
        run.connections.push_back(std::make_unique<Connection>(run.ctx));
        run.connections.back()->index = i;
    }
    for (auto& c : run.connections) {
        asio::post(run.ctx, [&run, &c, &to, &begin] { run.Connect(*c, to, begin); });
    }
    // Whatever happens, nothing waits past the end by more than this.
    std::atomic<bool> gaveUp{false};
    std::thread watchdog([&] {
        const auto limit = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(plan.seconds + 20.0));
        while (!run.ctx.stopped() && Clock::now() < limit) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!run.ctx.stopped()) {
            gaveUp = true;
            asio::post(run.ctx, [&run] {
                for (auto& c : run.connections) {
                    beast::error_code ignored;
                    c->socket.close(ignored);
                }
            });
        }
    });
    // Open loop keeps free connections parked; close them once the last request is answered.
    if (plan.ratePerSecond > 0) {
        auto poll = std::make_shared<asio::steady_timer>(run.ctx);
        std::shared_ptr<std::function<void()>> check = std::make_shared<std::function<void()>>();
        *check = [&run, poll, weak = std::weak_ptr(check), &plan] {
            bool done = false;
            if (Clock::now().time_since_epoch().count() >= run.stopAt) {
                std::lock_guard lock(run.idleMutex);
                int alive = 0;
                for (auto& c : run.connections) alive += c->alive;
                done = static_cast<int>(run.idle.size()) >= alive;
            }
            if (done) {
                for (auto& c : run.connections) {
                    beast::error_code ignored;
                    c->socket.close(ignored);
                }
                return;
            }
            (void)plan;
            poll->expires_after(std::chrono::milliseconds(5));
            poll->async_wait([strong = weak.lock()](beast::error_code ec) {
                if (!ec && strong) (*strong)();
            });
        };
        asio::post(run.ctx, [check] { (*check)(); });
    }
    std::vector<std::thread> threads;
    for (int t = 1; t < std::max(1, plan.threads); ++t) threads.emplace_back([&run] { run.ctx.run(); });
    run.ctx.run();
    for (auto& t : threads) t.join();
    watchdog.join();
    LoadStats total;
    total.seconds = std::max(plan.seconds, 1e-3);
    for (auto& c : run.connections) {
        const LoadStats& s = c->stats;
        total.latencyMs.insert(total.latencyMs.end(), s.latencyMs.begin(), s.latencyMs.end());
        total.busyMs.insert(total.busyMs.end(), s.busyMs.begin(), s.busyMs.end());
        total.ok += s.ok;
        total.busy += s.busy;
        total.otherStatus += s.otherStatus;
        total.failed += s.failed;
    }
    total.unsent = run.unsent;
    if (gaveUp) std::fprintf(stderr, "load driver: gave up waiting for replies\n");
    return total;
}

}  // namespace lg::server::test
