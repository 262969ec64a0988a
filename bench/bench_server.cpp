// Loads a game server on loopback, pinned with its clients to 2 cores, for a bounded time per
// scenario and prints requests per second and p50 / p99 latency for the record read, the durable
// save, the rank list and a 90/10 read/write mix.
//
//   build/bench/bench_server                 3 seconds per scenario
//   LUMIGRID_BENCH_SECONDS=10 build/bench/bench_server
//   LUMIGRID_BENCH_CORES=0 build/bench/bench_server    (no pinning)
#include <sched.h>
#include <stdlib.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "server/field_rules.h"
#include "server/game_server.h"
#include "server/player_store.h"
#include "protocol/protocol.h"
#include "server/http_test_client.h"

namespace {

namespace proto = lg::protocol;
using Clock = std::chrono::steady_clock;

constexpr int kPlayers = 10000;
constexpr int kClients = 8;

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

/// Keeps this process (server and clients alike) on the first `cores` CPUs it may use.
std::string PinToCores(int cores) {
    if (cores <= 0) return "not pinned";
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof allowed, &allowed);
    cpu_set_t pinned;
    CPU_ZERO(&pinned);
    std::string list;
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < cores; ++cpu) {
        if (!CPU_ISSET(cpu, &allowed)) continue;
        CPU_SET(cpu, &pinned);
        list += (taken++ ? "," : "") + std::to_string(cpu);
    }
    sched_setaffinity(0, sizeof pinned, &pinned);
    return "pinned to CPUs " + list;
}

std::string Escape(const std::string& v) { return v; }  // device ids here need no escapes

std::string DeviceId(int i) {
    std::string id = "bench-device-";
    id += std::to_string(100000 + i);
    return id;
}

std::string SaveBody(int device, std::mt19937_64& rng) {
    std::string body = "device_uid=" + Escape(DeviceId(device)) + "&game_point=" + std::to_string(rng() % 100000) +
                       "&game_level=" + std::to_string(rng() % 1058);
    for (const auto field : proto::kCounterFields) {
        body += '&';
        body += field;
        body += '=';
        body += std::to_string(rng() % 60);
    }
    return body;
}

/// One server with a seeded database, shared by every scenario.
struct Fixture {
    std::filesystem::path dir;
    lg::server::GameServer server;
    std::string pinning;

    Fixture() {
        pinning = PinToCores(EnvInt("LUMIGRID_BENCH_CORES", 2));
        // The working folder rather than /tmp, which may be memory-backed and make fsync free.
        std::string pattern = (std::filesystem::current_path() / "bench-server-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            pattern = (std::filesystem::temp_directory_path() / "bench-server-XXXXXX").string();
            if (!mkdtemp(pattern.data())) {
                std::fprintf(stderr, "bench_server: cannot make a scratch folder\n");
                std::exit(1);
            }
        }
        dir = pattern;
        lg::server::ServerSettings settings;
        settings.database = (dir / "players.db").string();
        settings.threads = kClients + 8;
        settings.log = [](lg::server::ServerLogLevel level, const std::string& line) {
            if (level != lg::server::ServerLogLevel::Info) std::fprintf(stderr, "%s\n", line.c_str());
        };
        std::string error;
        if (!server.Start(settings, &error)) {
            std::fprintf(stderr, "bench_server: %s\n", error.c_str());
            std::exit(1);
        }
        // Seed the players through the store from several threads (their writes commit together).
        std::vector<std::thread> seeders;
        for (int t = 0; t < 8; ++t) {
            seeders.emplace_back([this, t] {
                std::mt19937_64 rng(t);
                for (int i = t; i < kPlayers; i += 8) {
                    const std::string key = lg::server::DeviceKey(DeviceId(i));
                    server.Store()->Register(key, "Player" + std::to_string(i), 0, 1700000000000);
                    lg::server::ProgressSave save;
                    save.point = static_cast<std::int64_t>(rng() % 100000);
                    for (auto& c : save.counters) c = static_cast<int>(rng() % 60);
                    server.Store()->SaveProgress(key, save, 1700000000000 + i);
                }
            });
        }
        for (auto& t : seeders) t.join();
    }
    ~Fixture() {
        server.Stop();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

enum class Kind { Read, Save, Rank, Mix };

struct Figures {
    double perSecond = 0;
    double p50Ms = 0;
    double p99Ms = 0;
    long long errors = 0;
};

Figures RunLoad(Kind kind, double seconds) {
    Fixture& f = Shared();
    std::atomic<bool> go{false};
    std::atomic<long long> errors{0};
    std::vector<std::vector<float>> latencies(kClients);
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            lg::server::test::HttpClient client("127.0.0.1", f.server.Port());
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            std::mt19937_64 rng(1000 + c);
            auto& mine = latencies[c];
            mine.reserve(200000);
            while (!go) std::this_thread::yield();
            const auto end = Clock::now() + std::chrono::duration<double>(seconds);
            for (;;) {
                const auto start = Clock::now();
                if (start >= end) break;
                const int device = static_cast<int>(rng() % kPlayers);
                Kind k = kind;
                if (kind == Kind::Mix) k = rng() % 10 == 0 ? Kind::Save : Kind::Read;
                const auto send = [&]() -> lg::server::test::HttpResult {
                    switch (k) {
                        case Kind::Read:
                            return client.Post(std::string(proto::kGetPointPath),
                                               "Device_uid=" + Escape(DeviceId(device)),
                                               "application/x-www-form-urlencoded");
                        case Kind::Save:
                            return client.Post(std::string(proto::kSavePointPath), SaveBody(device, rng),
                                               "application/x-www-form-urlencoded");
                        default:
                            return client.Get(std::string(proto::kRankPath));
                    }
                };
                const auto res = send();
                if (!res || res->status != 200) ++errors;
                mine.push_back(std::chrono::duration<float, std::milli>(Clock::now() - start).count());
            }
        });
    }
    const auto began = Clock::now();
    go = true;
    for (auto& t : clients) t.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - began).count();
    std::vector<float> all;
    for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    Figures fig;
    fig.errors = errors;
    if (all.empty()) return fig;
    fig.perSecond = static_cast<double>(all.size()) / elapsed;
    fig.p50Ms = all[all.size() / 2];
    fig.p99Ms = all[std::min(all.size() - 1, all.size() * 99 / 100)];
    return fig;
}

struct Goal {
    double perSecond;
    double p99Ms;  // 0: none
};

void Report(benchmark::State& state, const char* label, const Figures& fig, Goal goal) {
    state.counters["req_per_s"] = fig.perSecond;
    state.counters["p50_ms"] = fig.p50Ms;
    state.counters["p99_ms"] = fig.p99Ms;
    state.counters["errors"] = static_cast<double>(fig.errors);
    const bool met = fig.perSecond >= goal.perSecond && (goal.p99Ms == 0 || fig.p99Ms <= goal.p99Ms) && fig.errors == 0;
    char goalText[64];
    if (goal.perSecond == 0) {
        std::snprintf(goalText, sizeof goalText, "none");
    } else if (goal.p99Ms > 0) {
        std::snprintf(goalText, sizeof goalText, ">= %.0f/s, p99 <= %.0f ms", goal.perSecond, goal.p99Ms);
    } else {
        std::snprintf(goalText, sizeof goalText, ">= %.0f/s", goal.perSecond);
    }
    std::printf("%-18s %9.0f req/s   p50 %7.3f ms   p99 %7.3f ms   errors %lld   goal %s%s\n", label, fig.perSecond,
                fig.p50Ms, fig.p99Ms, fig.errors, goalText,
                goal.perSecond == 0 ? "" : (met ? ": met" : ": MISSED"));
    std::fflush(stdout);
}

double Seconds() { return std::max(1, EnvInt("LUMIGRID_BENCH_SECONDS", 3)); }

void Announce() {
    static bool once = false;
    if (once) return;
    once = true;
    std::printf("game server on loopback, %s, %d players, %d kept-alive clients, %.0f s per scenario\n",
                Shared().pinning.c_str(), kPlayers, kClients, Seconds());
}

void BM_RecordRead(benchmark::State& state) {
    Announce();
    for (auto _ : state) Report(state, "record read", RunLoad(Kind::Read, Seconds()), {5000, 10});
}
void BM_DurableSave(benchmark::State& state) {
    Announce();
    for (auto _ : state) Report(state, "durable save", RunLoad(Kind::Save, Seconds()), {500, 50});
}
void BM_RankList(benchmark::State& state) {
    Announce();
    for (auto _ : state) Report(state, "rank list", RunLoad(Kind::Rank, Seconds()), {1000, 0});
}
void BM_Mix90Read10Write(benchmark::State& state) {
    Announce();
    for (auto _ : state) Report(state, "90/10 read/write", RunLoad(Kind::Mix, Seconds()), {0, 0});
}

BENCHMARK(BM_RecordRead)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DurableSave)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RankList)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mix90Read10Write)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
