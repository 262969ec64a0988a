/*
 * Registers Google Benchmark cases that put load on real server processes and print what each
 * request cost. RunScenario is the hub: its first call builds the shared Cluster, later calls
 * reuse it, and a two-server case adds the second server and nginx. CPU totals taken before and
 * after the load, divided by the answered requests, give the capacity. One-server figures stay in
 * a map that later two-server cases compare with, so the order of registration matters. Pinning
 * sets the calling thread's CPUs just before a process starts, then moves the thread back to the
 * load CPUs.
 */
#pragma once
// bench_server's PostgreSQL columns: one lumigrid-server on PostgreSQL, then two behind nginx on
// the same database, each measured for record reads, durable saves and rank lists at 64 and
// 1 000 kept-alive connections. Every part has cores of its own: each server two, PostgreSQL
// (durable: fsync on) two, nginx two, the load generator four more.
//
// Each line also gives the CPU time every part spent per request and the rate that allows on the
// part's own cores. On a machine busy with other work the measured rates hang on what the rest
// leaves free; the capacity does not, and the two-server goal (1.6 x one server) is checked on it
// as well as on the measured rate.
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "protocol/protocol.h"
#include "server/child_process.h"
#include "server/field_rules.h"
#include "server/load_driver.h"
#include "server/postgres_player_store.h"

namespace lg::bench_postgres {

namespace proto = lg::protocol;
namespace test = lg::server::test;

inline constexpr int kPlayers = 10000;
/// nginx's static rate at 64 and 1 000 connections, as bench_server measured it (0: not yet).
inline double gStaticPerSecond[2] = {0, 0};

// An unset or empty variable gives the fallback; text that is not a number gives 0, because atoi
// does.
inline int EnvNumber(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

// Length of one load run; the floor of 1 keeps a zero or negative setting from producing an empty
// run.
inline double Seconds() { return std::max(1, EnvNumber("LUMIGRID_BENCH_SECONDS", 3)); }

/// The CPUs the program may use, read before main() pins any thread.
inline const std::vector<int> kProgramCpus = [] {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof allowed, &allowed);
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) cpus.push_back(cpu);
    }
    return cpus;
}();

/// Allowed CPUs [first, first + count), or none (no pinning) when there are too few.
inline std::vector<int> Cpus(int first, int count) {
    const std::vector<int>& cpus = kProgramCpus;
    // Each group falls back on its own: with 8 allowed CPUs, Cpus(6, 2) still returns two of them,
    // while Cpus(8, 4) needs 12 and comes back empty. The numbers index the allowed list, so they
    // need not equal the kernel's CPU ids.
    if (static_cast<int>(cpus.size()) < first + count) return {};
    return {cpus.begin() + first, cpus.begin() + first + count};
}

/// Pins the calling thread; the processes it starts inherit the CPUs.
inline void Pin(const std::vector<int>& cpus) {
    cpu_set_t set;
    CPU_ZERO(&set);
    // An empty list restores the full set read at startup. Leaving the mask alone would keep the
    // CPUs of whichever process was started last.
    if (cpus.empty()) {
        for (int cpu : kProgramCpus) CPU_SET(cpu, &set);
    } else {
        for (int cpu : cpus) CPU_SET(cpu, &set);
    }
    sched_setaffinity(0, sizeof set, &set);
}

inline std::string List(const std::vector<int>& cpus) {
    if (cpus.empty()) return "any";
    std::string list;
    for (int c : cpus) list += (list.empty() ? "" : ",") + std::to_string(c);
    return list;
}

// The offset keeps the number at six digits for each index below kPlayers: player 42 is
// bench-device-100042. Seeding and requests both build ids here, so that requests hit seeded rows.
inline std::string Device(int i) { return "bench-device-" + std::to_string(100000 + i); }

/// CPU seconds (user + system) a process has used, with those of its children when asked
/// (PostgreSQL serves each connection from a child of its postmaster, nginx from its workers).
inline double CpuSeconds(pid_t pid, bool withChildren) {
    if (pid <= 0) return 0;
    const auto read = [](const std::string& path, pid_t* parent) -> double {
        std::ifstream in(path);
        std::string text;
        try {
            text.assign(std::istreambuf_iterator<char>(in), {});
        } catch (const std::exception&) {
            return -1;  // the process ended while it was read (libstdc++ throws on that read error)
        }
        // The second field is the command name in parentheses and may itself hold spaces or
        // parentheses, so parsing starts after the last one. Skipping two characters lands on the
        // state letter.
        const std::size_t close = text.rfind(')');
        if (close == std::string::npos || close + 2 > text.size()) return -1;
        std::istringstream fields(text.substr(close + 2));
        std::string state;
        long long ppid = 0, skip = 0, utime = 0, stime = 0;
        fields >> state >> ppid;
        // Nine fields lie between the parent pid and utime; stime follows directly. They are read
        // as signed numbers because the terminal's group id can be -1.
        for (int i = 0; i < 9; ++i) fields >> skip;
        fields >> utime >> stime;
        if (parent) *parent = static_cast<pid_t>(ppid);
        // The kernel reports clock ticks: at 100 ticks per second, 250 ticks become 2.5 seconds.
        return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
    };
    // An unreadable process yields -1, which is clamped here so that it adds nothing to the total.
    double total = std::max(0.0, read("/proc/" + std::to_string(pid) + "/stat", nullptr));
    if (!withChildren) return total;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0]))) continue;
        pid_t parent = 0;
        const double cpu = read(entry.path().string() + "/stat", &parent);
        // Adds direct children, found by their parent pid; grandchildren are not followed.
        if (cpu > 0 && parent == pid) total += cpu;
    }
    return total;
}

[[noreturn]] inline void Die(const std::string& why) {
    std::fprintf(stderr, "bench_server: %s\n", why.c_str());
    std::exit(1);
}

/// PostgreSQL with the seeded players and one server on it; StartSecond() adds the second server
/// and nginx in front of both.
struct Cluster {
    std::filesystem::path dir;
    std::string script = std::string(LUMIGRID_TEST_DATA_DIR) + "/../server/postgres-cluster";
    std::string state;
    std::string url;
    // Process id of the PostgreSQL parent, or 0 if it could not be read; its CPU time then reads
    // as 0 and drops out of the capacity.
    pid_t postmaster = 0;
    test::ChildServer servers[2];
    test::ChildProcess nginx;
    int nginxPort = 0;
    std::vector<int> loadCpus = Cpus(8, 4);

    // The order matters: the CPUs are set before each process starts, the address must be known
    // before seeding, and the players are in place before the first server opens the database. The
    // last Pin undoes the one StartServer leaves behind.
    Cluster() {
        std::string pattern = (std::filesystem::temp_directory_path() / "bench-postgres-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so the string has to be writable and holds
        // the real path afterwards.
        if (!mkdtemp(pattern.data())) Die("cannot make a scratch folder");
        dir = pattern;
        chmod(dir.c_str(), 0755);  // nginx workers run as another user
        state = (dir / "postgres.state").string();
        Pin(Cpus(4, 2));
        const std::string start = "LUMIGRID_POSTGRES_DURABLE=1 bash '" + script + "' start '" + state + "' >/dev/null";
        if (std::system(start.c_str()) != 0) Die("cannot start PostgreSQL (scripts/install-deps installs it)");
        std::ifstream in(state);
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("url=", 0) == 0) url = line.substr(4);
            // The first line of postmaster.pid is the parent's process id, which is all this
            // stream extraction takes.
            if (line.rfind("dir=", 0) == 0) std::ifstream(line.substr(4) + "/data/postmaster.pid") >> postmaster;
        }
        if (url.empty()) Die("PostgreSQL started without an address");
        Pin(loadCpus);
        Seed();
        StartServer(0);
        Pin(loadCpus);
    }

    // Stops things from the front to the back: nginx, the servers, then the database. The folder
    // goes last because the stop script still needs the state file inside it.
    ~Cluster() {
        nginx.Kill(SIGTERM);
        for (auto& s : servers) s.Kill();
        std::system(("bash '" + script + "' stop '" + state + "'").c_str());
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Fills the database through the store class itself, not over HTTP. Sixteen threads share one
    // store, which outlives them because they are joined before it goes out of scope.
    void Seed() {
        lg::server::PostgresStoreOptions options;
        options.url = url;
        auto store = lg::server::PostgresPlayerStore::Open(options);
        if (!store) Die(store.error());
        std::vector<std::thread> seeders;
        for (int t = 0; t < 16; ++t) {
            seeders.emplace_back([&store, t] {
                std::mt19937_64 rng(t);
                // Stepping by 16 gives each thread its own players, 625 apiece: thread 3 takes 3,
                // 19, 35 and so on. No two threads write the same record, and seeding each
                // generator with its thread number repeats the same values for a player in each
                // run.
                for (int i = t; i < kPlayers; i += 16) {
                    const std::string key = lg::server::DeviceKey(Device(i));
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

    // Server 0 gets CPUs 0 and 1 of the allowed list, server 1 gets 2 and 3. The calling thread
    // stays pinned there on return, so the caller must pin it back before it generates load.
    void StartServer(int i) {
        Pin(Cpus(2 * i, 2));
        std::string error;
        if (!servers[i].Spawn(url, &error, 0,
                              {"--io_threads", "2", "--readers", "32", "--threads", "256", "--pool", "16",
                               "--max_connections", "100000", "--max_connections_per_address", "100000"})) {
            Die(error);
        }
    }

    void StartSecond() {
        // A nonzero port marks the pair as already set up, so each two-server scenario can call
        // this without starting anything twice.
        if (nginxPort != 0) return;
        StartServer(1);
        nginxPort = test::FreeLoopbackPort();
        std::ofstream conf(dir / "nginx.conf");
        // nginx honours the user directive only when its master runs as root, so it is left out
        // otherwise.
        if (geteuid() == 0) conf << "user nobody nogroup;\n";
        conf << "daemon off;\nworker_processes 2;\nworker_rlimit_nofile 200000;\npid " << (dir / "nginx.pid").string()
             << ";\nerror_log " << (dir / "nginx-error.log").string() << ";\nevents { worker_connections 100000; }\n"
             << "http {\n  access_log off;\n";
        // Moves nginx's temporary folders into the scratch folder, since its built-in paths may
        // not be writable for the user running the benchmark.
        for (const char* temp : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"}) {
            conf << "  " << temp << "_temp_path " << (dir / temp).string() << ";\n";
        }
        // As deploy/nginx/lumigrid.conf, less TLS: the load generator speaks plain HTTP.
        conf << "  upstream lumigrid {\n";
        // Both servers have to be running by now, because their ports are written into the
        // upstream block.
        for (const auto& s : servers) conf << "    server 127.0.0.1:" << s.port() << " max_fails=2 fail_timeout=5s;\n";
        // Reusing upstream connections takes the keepalive pool together with HTTP/1.1 and an
        // emptied Connection header below; without them nginx would open a new connection to a
        // server for each request.
        conf << "    keepalive 512;\n    keepalive_requests 10000000;\n  }\n"
             << "  server {\n    listen 127.0.0.1:" << nginxPort << " backlog=4096;\n    keepalive_requests 10000000;\n"
             << "    location /Lumigrid/ {\n      proxy_pass http://lumigrid;\n      proxy_http_version 1.1;\n"
             << "      proxy_set_header Connection \"\";\n      proxy_set_header Host $host;\n    }\n  }\n}\n";
        // Closing flushes the file, which nginx reads as soon as it starts.
        conf.close();
        Pin(Cpus(6, 2));
        const bool started = nginx.Spawn({"/usr/sbin/nginx", "-p", dir.string(), "-e", (dir / "nginx-error.log").string(),
                                          "-c", (dir / "nginx.conf").string()},
                                         false) &&
                             test::WaitForListener(nginxPort, 5000);
        Pin(loadCpus);
        if (!started) Die("cannot start nginx (scripts/install-deps installs it)");
    }

    struct Cpu {
        double servers = 0, postgres = 0, nginx = 0;
    };
    // Sums both servers into one figure, while PostgreSQL and nginx are counted with their child
    // processes, where their work is done.
    Cpu CpuNow() const {
        return {CpuSeconds(servers[0].pid(), false) + CpuSeconds(servers[1].pid(), false),
                CpuSeconds(postmaster, true), CpuSeconds(nginx.pid(), true)};
    }
};

// Built on first use and destroyed at program exit, so a run that filters these scenarios out
// starts no database.
inline Cluster& SharedCluster() {
    static Cluster cluster;
    return cluster;
}

enum class Kind { Read, Save, Rank };

inline const char* Name(Kind kind) {
    return kind == Kind::Read ? "record read" : kind == Kind::Save ? "durable save" : "rank list";
}

// Builds the bytes of one request. The rank list is the same each time; reads and saves pick a
// random seeded player, so the load spreads over the whole table.
inline std::string Request(Kind kind, std::mt19937_64& rng) {
    if (kind == Kind::Rank) return test::RequestBytes("GET", proto::kRankPath);
    const std::string device = Device(static_cast<int>(rng() % kPlayers));
    constexpr const char* kForm = "application/x-www-form-urlencoded";
    if (kind == Kind::Read) {
        return test::RequestBytes("POST", proto::kGetPointPath, std::string(proto::kFieldDeviceUidGetPoint) + "=" + device,
                                  kForm);
    }
    // The bounds are exclusive: points run from 0 to 99999, levels from 0 to 1057 and the counters
    // below from 0 to 59.
    std::string body = "device_uid=" + device + "&game_point=" + std::to_string(rng() % 100000) +
                       "&game_level=" + std::to_string(rng() % 1058);
    for (const auto field : proto::kCounterFields) {
        body += '&';
        body += field;
        body += '=';
        body += std::to_string(rng() % 60);
    }
    return test::RequestBytes("POST", proto::kSavePointPath, body, kForm);
}

/// Per scenario (kind and connections): one server's measured rate and its capacity.
struct OneServer {
    double rate = 0;
    double capacity = 0;
};

inline std::map<std::string, OneServer>& OneServerFigures() {
    static std::map<std::string, OneServer> figures;
    return figures;
}

// Runs one load and prints its two lines. An offered rate above 0 makes it an open-loop run judged
// on latency; 0 leaves the rate to the connections.
inline void RunScenario(benchmark::State& state, Kind kind, int connections, bool twoServers, double offered = 0) {
    Cluster& c = SharedCluster();
    static bool announced = false;
    if (!announced) {
        announced = true;
        std::printf("PostgreSQL (durable, %d players) on CPUs %s; servers on %s and %s, nginx on %s, load on %s\n",
                    kPlayers, List(Cpus(4, 2)).c_str(), List(Cpus(0, 2)).c_str(), List(Cpus(2, 2)).c_str(),
                    List(Cpus(6, 2)).c_str(), List(c.loadCpus).c_str());
    }
    if (twoServers) c.StartSecond();
    test::LoadPlan plan;
    plan.port = twoServers ? c.nginxPort : c.servers[0].port();
    plan.connections = connections;
    // One load thread per load CPU, and one thread when the load is not pinned and the list is
    // empty.
    plan.threads = std::max<int>(1, static_cast<int>(c.loadCpus.size()));
    plan.seconds = Seconds();
    plan.ratePerSecond = offered;
    for (int a = 2; a < 6; ++a) plan.sourceAddresses.push_back("127.0.0." + std::to_string(a));
    plan.request = [kind](int connection, long long) {
        // Each load thread keeps one generator, seeded from the first connection it builds a
        // request for: connection 1 gives 7922. Its other connections draw from the same sequence,
        // so no lock is needed.
        thread_local std::mt19937_64 rng(static_cast<std::uint64_t>(connection) * 7919 + 3);
        return Request(kind, rng);
    };
    test::LoadStats stats;
    const Cluster::Cpu before = c.CpuNow();
    for (auto _ : state) stats = test::RunLoad(plan);
    const Cluster::Cpu after = c.CpuNow();
    const long long errors = stats.failed + stats.busy + stats.otherStatus;
    // Counting at least one answer avoids a division by zero when the whole load failed.
    const double answered = static_cast<double>(std::max<long long>(1, stats.Answered()));
    const double serverUs = (after.servers - before.servers) * 1e6 / answered;
    const double postgresUs = (after.postgres - before.postgres) * 1e6 / answered;
    const double nginxUs = (after.nginx - before.nginx) * 1e6 / answered;
    // The part that runs out of CPU first sets the capacity. With one server at 60 us per request,
    // two cores allow 33,333/s; PostgreSQL at 100 us allows 20,000/s, so the result is 20,000. Two
    // servers have four cores between them. Parts without measured time are left out, and if none
    // remains the huge start value becomes 0.
    double capacity = 1e18;
    if (serverUs > 0) capacity = std::min(capacity, (twoServers ? 4.0 : 2.0) * 1e6 / serverUs);
    if (postgresUs > 0) capacity = std::min(capacity, 2.0 * 1e6 / postgresUs);
    if (twoServers && nginxUs > 0) capacity = std::min(capacity, 2.0 * 1e6 / nginxUs);
    if (capacity >= 1e18) capacity = 0;
    state.counters["req_per_s"] = stats.PerSecond();
    state.counters["p50_ms"] = stats.P50();
    state.counters["p99_ms"] = stats.P99();
    state.counters["errors"] = static_cast<double>(errors);
    state.counters["capacity_per_s"] = capacity;

    const std::string key = std::string(Name(kind)) + std::to_string(connections);
    std::string goal;
    const double nginxRate = gStaticPerSecond[connections >= 1000 ? 1 : 0];
    if (offered > 0) {
        // At 5000 offered requests per second at least 4850 must be answered, with a p99 of 50 ms
        // or less and no errors.
        const bool met = stats.PerSecond() >= 0.97 * offered && stats.P99() <= 50 && errors == 0;
        goal = std::string("  open loop ") + std::to_string(static_cast<int>(offered)) + "/s, goal p99 <= 50 ms" +
               (met ? " (met)" : " (MISSED)");
    } else if (nginxRate > 0) {
        char text[48];
        std::snprintf(text, sizeof text, "  %.3f x nginx static", stats.PerSecond() / nginxRate);
        goal = text;
    }
    // An open-loop rate is capped by what was offered, so it neither becomes the one-server
    // baseline nor is compared. It would otherwise share the key of the ordinary save run with the
    // same number of connections.
    if (offered > 0) {
    } else if (!twoServers) {
        OneServerFigures()[key] = {stats.PerSecond(), capacity};
    } else if (OneServerFigures()[key].rate > 0 && OneServerFigures()[key].capacity > 0) {
        const double measured = stats.PerSecond() / OneServerFigures()[key].rate;
        const double byCapacity = capacity / OneServerFigures()[key].capacity;
        char text[160];
        std::snprintf(text, sizeof text, "  goal >= 1.6 x one server: measured %.2f x%s, capacity %.2f x%s", measured,
                      measured >= 1.6 ? " (met)" : " (MISSED)", byCapacity, byCapacity >= 1.6 ? " (met)" : " (MISSED)");
        goal += text;
    }
    // The empty string argument fills the 42-column field that indents the second line. The
    // temporary nginx text lives until the call ends, so its pointer stays valid for printf.
    std::printf("%-13s %5d conns %-22s %8.0f req/s  p50 %7.3f ms  p99 %7.3f ms  errors %lld%s\n"
                "%42sCPU per request: servers %.0f us, PostgreSQL %.0f us%s; capacity on their cores %.0f/s\n",
                Name(kind), connections, twoServers ? "2 servers behind nginx" : "PostgreSQL, 1 server",
                stats.PerSecond(), stats.P50(), stats.P99(), errors + stats.unsent, goal.c_str(), "", serverUs,
                postgresUs, twoServers ? (", nginx " + std::to_string(static_cast<int>(nginxUs + 0.5)) + " us").c_str() : "",
                capacity);
    std::fflush(stdout);
}

/// Adds the PostgreSQL scenarios after those already registered (one server first, since the
/// two-server lines compare with it). Without PostgreSQL binaries there is nothing to add.
inline void RegisterPostgresScenarios() {
    // Setting LUMIGRID_BENCH_POSTGRES to 0 also turns the scenarios off.
    if (access("/usr/lib/postgresql", F_OK) != 0 || EnvNumber("LUMIGRID_BENCH_POSTGRES", 1) == 0) return;
    benchmark::RegisterBenchmark("BM_postgres_durable save/1000/open", [](benchmark::State& state) {
        RunScenario(state, Kind::Save, 1000, false, 5000);
    })->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
    // False comes first so that the one-server figures exist when the two-server cases look them
    // up. One iteration is enough because RunLoad already runs for the planned seconds.
    for (const bool two : {false, true}) {
        for (const int connections : {64, 1000}) {
            for (const Kind kind : {Kind::Read, Kind::Save, Kind::Rank}) {
                const std::string name = std::string(two ? "BM_nginx_2_servers_" : "BM_postgres_") + Name(kind) + "/" +
                                         std::to_string(connections);
                benchmark::RegisterBenchmark(name.c_str(), [kind, connections, two](benchmark::State& state) {
                    RunScenario(state, kind, connections, two);
                })->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
            }
        }
    }
}

}  // namespace lg::bench_postgres
