// Loads the game server on loopback and prints, for each store and at 64 and 1 000 kept-alive
// connections, requests per second with p50 / p99 latency for the record read, the durable save
// and the rank list, beside nginx serving a static reply of the rank list's size. The servers
// (lumigrid-server and nginx, each a process of its own) run on two cores, the load generator on
// others, as a deployment would see it. Then the same on PostgreSQL, one server and two behind
// nginx (bench/postgres_scenarios.h; LUMIGRID_BENCH_POSTGRES=0 leaves them out).
//
//   build/bench/bench_server                           3 seconds per scenario
//   LUMIGRID_BENCH_SECONDS=10 build/bench/bench_server
//   LUMIGRID_BENCH_SERVER_CORES=2 LUMIGRID_BENCH_LOAD_CORES=4 (the defaults)
#include <sched.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "protocol/protocol.h"
#include "server/child_process.h"
#include "server/field_rules.h"
#include "server/http_test_client.h"
#include "server/load_driver.h"
#include "server/sqlite_player_store.h"
#include "postgres_scenarios.h"

namespace {

namespace proto = lg::protocol;
namespace test = lg::server::test;

constexpr int kPlayers = 10000;
constexpr const char* kNginx = "/usr/sbin/nginx";
constexpr const char* kForm = "application/x-www-form-urlencoded";

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

double Seconds() { return std::max(1, EnvInt("LUMIGRID_BENCH_SECONDS", 3)); }

std::vector<int> AllowedCpus() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof allowed, &allowed);
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) cpus.push_back(cpu);
    }
    return cpus;
}

/// Pins the calling thread (and what it starts from now on) to the given CPUs.
void PinThread(const std::vector<int>& cpus) {
    if (cpus.empty()) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu : cpus) CPU_SET(cpu, &set);
    sched_setaffinity(0, sizeof set, &set);
}

std::string CpuList(const std::vector<int>& cpus) {
    std::string list;
    for (int cpu : cpus) list += (list.empty() ? "" : ",") + std::to_string(cpu);
    return list;
}

std::string DeviceId(int i) { return "bench-device-" + std::to_string(100000 + i); }

std::string ReadRequest(std::mt19937_64& rng) {
    return test::RequestBytes("POST", proto::kGetPointPath,
                              "Device_uid=" + DeviceId(static_cast<int>(rng() % kPlayers)), kForm);
}

std::string SaveRequest(std::mt19937_64& rng) {
    std::string body = "device_uid=" + DeviceId(static_cast<int>(rng() % kPlayers)) +
                       "&game_point=" + std::to_string(rng() % 100000) + "&game_level=" + std::to_string(rng() % 1058);
    for (const auto field : proto::kCounterFields) {
        body += '&';
        body += field;
        body += '=';
        body += std::to_string(rng() % 60);
    }
    return test::RequestBytes("POST", proto::kSavePointPath, body, kForm);
}

/// Servers pinned to their cores and a seeded database, made once for every scenario.
struct Fixture {
    std::filesystem::path dir;
    std::vector<int> serverCpus;
    std::vector<int> loadCpus;
    test::ChildServer server;
    test::ChildProcess nginx;
    int nginxPort = 0;
    std::string note;

    Fixture() {
        const std::vector<int> cpus = AllowedCpus();
        const auto serverCores = static_cast<std::size_t>(std::max(1, EnvInt("LUMIGRID_BENCH_SERVER_CORES", 2)));
        const auto loadCores = static_cast<std::size_t>(std::max(1, EnvInt("LUMIGRID_BENCH_LOAD_CORES", 4)));
        for (std::size_t i = 0; i < cpus.size(); ++i) {
            if (i < serverCores) serverCpus.push_back(cpus[i]);
            else if (loadCpus.size() < loadCores) loadCpus.push_back(cpus[i]);
        }
        if (loadCpus.empty()) {
            loadCpus = serverCpus;
            note = " (too few CPUs: load shares the server's)";
        }
        // The working folder rather than /tmp, which may be memory-backed and make fsync free.
        std::string pattern = (std::filesystem::current_path() / "bench-server-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::fprintf(stderr, "bench_server: cannot make a scratch folder\n");
            std::exit(1);
        }
        dir = pattern;
        chmod(dir.c_str(), 0755);  // nginx workers run as another user
        Seed((dir / "players.db").string());

        // Children inherit the spawning thread's CPUs.
        PinThread(serverCpus);
        std::string error;
        const bool started = server.Spawn((dir / "players.db").string(), &error, 0,
                                          {"--io_threads", std::to_string(serverCpus.size()), "--readers", "4",
                                           "--threads", "256", "--max_connections", "100000",
                                           "--max_connections_per_address", "100000"});
        if (started) StartNginx();
        PinThread(loadCpus);
        if (!started) {
            std::fprintf(stderr, "bench_server: %s\n", error.c_str());
            std::exit(1);
        }
    }

    ~Fixture() {
        server.Kill();
        nginx.Kill(SIGTERM);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    static void Seed(const std::string& path) {
        lg::server::SqliteStoreOptions options;
        options.path = path;
        auto store = lg::server::SqlitePlayerStore::Open(options);
        if (!store) {
            std::fprintf(stderr, "bench_server: %s\n", store.error().c_str());
            std::exit(1);
        }
        // From several threads, so that the writes commit together.
        std::vector<std::thread> seeders;
        for (int t = 0; t < 8; ++t) {
            seeders.emplace_back([&store, t] {
                std::mt19937_64 rng(t);
                for (int i = t; i < kPlayers; i += 8) {
                    const std::string key = lg::server::DeviceKey(DeviceId(i));
                    (*store)->Register(key, "Player" + std::to_string(i), 0, 1700000000000);
                    lg::server::ProgressSave save;
                    save.point = static_cast<std::int64_t>(rng() % 100000);
                    for (auto& c : save.counters) c = static_cast<int>(rng() % 60);
                    (*store)->SaveProgress(key, save, 1700000000000 + i);
                }
            });
        }
        for (auto& t : seeders) t.join();
    }

    /// nginx with a static file as large as the rank list reply, when nginx is installed.
    void StartNginx() {
        if (access(kNginx, X_OK) != 0) {
            note += "; nginx is not installed, so there is no static column (scripts/install-deps installs it)";
            return;
        }
        test::HttpClient client("127.0.0.1", server.port());
        const auto rank = client.Get(std::string(proto::kRankPath));
        std::ofstream(dir / "static.json", std::ios::binary) << (rank ? rank->body : std::string(5000, 'x'));
        chmod((dir / "static.json").c_str(), 0644);
        nginxPort = test::FreeLoopbackPort();
        std::ofstream conf(dir / "nginx.conf");
        conf << "daemon off;\nworker_processes " << serverCpus.size() << ";\nworker_rlimit_nofile 200000;\n"
             << "pid " << (dir / "nginx.pid").string() << ";\nerror_log " << (dir / "nginx-error.log").string()
             << ";\nevents { worker_connections 100000; }\nhttp {\n  access_log off;\n"
             << "  client_body_temp_path " << dir.string() << ";\n  proxy_temp_path " << dir.string() << ";\n"
             << "  fastcgi_temp_path " << dir.string() << ";\n  uwsgi_temp_path " << dir.string() << ";\n"
             << "  scgi_temp_path " << dir.string() << ";\n  keepalive_requests 10000000;\n"
             << "  server {\n    listen 127.0.0.1:" << nginxPort << ";\n    root " << dir.string()
             << ";\n    location / { default_type application/json; }\n  }\n}\n";
        conf.close();
        if (!nginx.Spawn({kNginx, "-p", dir.string(), "-e", (dir / "nginx-error.log").string(), "-c",
                          (dir / "nginx.conf").string()}, false) ||
            !test::WaitForListener(nginxPort, 5000)) {
            note += "; nginx did not start, so there is no static column";
            nginx.Kill();
            nginxPort = 0;
        }
    }
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

enum class Kind { Read, Save, Rank, Static };

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Read: return "record read";
        case Kind::Save: return "durable save";
        case Kind::Rank: return "rank list";
        case Kind::Static: return "nginx static";
    }
    return "";
}

struct Goal {
    double perSecond = 0;  ///< 0: none.
    double p99Ms = 0;      ///< 0: none.
};

/// nginx's static rate at each connection count, for the read goal.
double g_staticPerSecond[2] = {0, 0};

/// offered > 0: open loop at that rate (requests per second), else closed loop.
void Run(benchmark::State& state, Kind kind, int connections, double offered) {
    Fixture& f = Shared();
    static bool announced = false;
    if (!announced) {
        announced = true;
        std::printf("server (lumigrid-server, SQLite, %d players) and nginx pinned to CPUs %s, load generator to %s, "
                    "%.0f s per scenario%s\n",
                    kPlayers, CpuList(f.serverCpus).c_str(), CpuList(f.loadCpus).c_str(), Seconds(), f.note.c_str());
    }
    const int slot = connections >= 1000 ? 1 : 0;
    if (kind == Kind::Static && f.nginxPort == 0) {
        state.SkipWithError("nginx not available");
        for (auto _ : state) {
        }
        return;
    }
    test::LoadPlan plan;
    plan.port = kind == Kind::Static ? f.nginxPort : f.server.port();
    plan.connections = connections;
    plan.threads = static_cast<int>(f.loadCpus.size());
    plan.seconds = Seconds();
    plan.ratePerSecond = offered;
    // Connections beyond one address's ports would not matter here, but spread them anyway.
    for (int a = 2; a < 6; ++a) plan.sourceAddresses.push_back("127.0.0." + std::to_string(a));
    plan.request = [kind](int connection, long long n) {
        thread_local std::mt19937_64 rng(static_cast<std::uint64_t>(connection) * 7919 + 1);
        (void)n;
        switch (kind) {
            case Kind::Read: return ReadRequest(rng);
            case Kind::Save: return SaveRequest(rng);
            case Kind::Rank: return test::RequestBytes("GET", proto::kRankPath);
            default: return test::RequestBytes("GET", "/static.json");
        }
    };
    test::LoadStats stats;
    for (auto _ : state) stats = test::RunLoad(plan);
    const long long errors = stats.failed + stats.busy + stats.otherStatus;
    state.counters["req_per_s"] = stats.PerSecond();
    state.counters["p50_ms"] = stats.P50();
    state.counters["p99_ms"] = stats.P99();
    state.counters["errors"] = static_cast<double>(errors);
    if (kind == Kind::Static) g_staticPerSecond[slot] = lg::bench_postgres::gStaticPerSecond[slot] = stats.PerSecond();

    // A closed loop of 1 000 connections holds 1 000 requests in flight, so its latency is
    // 1 000 / throughput whatever the server (nginx included); the latency goals are therefore
    // checked in open loop: the goal rate offered over 1 000 connections.
    Goal goal;
    std::string goalText = "none";
    const double readGoal = 0.3 * g_staticPerSecond[1];
    if (kind == Kind::Read && slot == 1 && offered == 0 && readGoal > 0) {
        goal = {readGoal, 0};
        goalText = ">= 0.3 x nginx static (" + std::to_string(static_cast<long long>(readGoal)) + "/s)";
    } else if (kind == Kind::Read && offered > 0) {
        goal = {0.97 * offered, 10};
        goalText = "p99 <= 10 ms at that rate";
    } else if (kind == Kind::Save && offered > 0) {
        goal = {0.97 * offered, 20};
        goalText = "p99 <= 20 ms at that rate";
    } else if (kind == Kind::Save && offered == 0 && g_staticPerSecond[slot] > 0) {
        goal = {0.2 * g_staticPerSecond[slot], 0};
        goalText = ">= 0.2 x nginx static (" + std::to_string(static_cast<long long>(goal.perSecond)) + "/s)";
    } else if (kind == Kind::Rank && slot == 1 && offered == 0 && g_staticPerSecond[1] > 0) {
        goal = {0.5 * g_staticPerSecond[1], 0};
        goalText = ">= 0.5 x nginx static (" + std::to_string(static_cast<long long>(goal.perSecond)) + "/s)";
    }
    const bool met = stats.PerSecond() >= goal.perSecond && (goal.p99Ms == 0 || stats.P99() <= goal.p99Ms) &&
                     errors == 0;
    char load[48];
    if (offered > 0) std::snprintf(load, sizeof load, "open %6.0f/s", offered);
    else std::snprintf(load, sizeof load, "closed loop");
    char ratio[32] = "";
    if (offered == 0 && kind != Kind::Static && g_staticPerSecond[slot] > 0) {
        std::snprintf(ratio, sizeof ratio, "  %.3f x nginx", stats.PerSecond() / g_staticPerSecond[slot]);
    }
    std::printf("%-13s %5d conns %-12s %8.0f req/s%s  p50 %7.3f ms  p99 %7.3f ms  errors %lld  goal %s%s\n",
                KindName(kind), connections, load, stats.PerSecond(), ratio, stats.P50(), stats.P99(),
                errors + stats.unsent, goalText.c_str(), goalText == "none" ? "" : (met ? ": met" : ": MISSED"));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // nginx first at each size, so that the read goal can compare with it.
    const auto add = [](Kind kind, int connections, bool open) {
        std::string name = std::string("BM_") + KindName(kind) + "/" + std::to_string(connections);
        if (open) name += "/open";
        benchmark::RegisterBenchmark(name.c_str(), [kind, connections, open](benchmark::State& state) {
            // The read goal's rate is known once nginx has run at 1 000 connections.
            const double offered = !open ? 0 : kind == Kind::Save ? 5000 : 0.3 * g_staticPerSecond[1];
            if (open && offered <= 0) {
                state.SkipWithError("no nginx figure to take the rate from");
                for (auto _ : state) {
                }
                return;
            }
            Run(state, kind, connections, offered);
        })->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
    };
    for (const int connections : {64, 1000}) {
        for (const Kind kind : {Kind::Static, Kind::Read, Kind::Save, Kind::Rank}) add(kind, connections, false);
    }
    add(Kind::Read, 1000, true);
    add(Kind::Save, 1000, true);
    lg::bench_postgres::RegisterPostgresScenarios();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
