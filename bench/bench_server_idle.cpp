// What an idle kept-alive connection costs: lumigrid-server and nginx (one worker) each get the
// same number of connections that made one request and then wait, and the growth of each
// process's resident memory is printed per connection, side by side (goal: lumigrid-server at
// most 1.5 KB). Both run on the same two cores.
//
//   build/bench/bench_server_idle                     10 000 connections
//   LUMIGRID_BENCH_IDLE_CONNECTIONS=20000 build/bench/bench_server_idle
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "protocol/protocol.h"
#include "server/child_process.h"
#include "server/http_test_client.h"

namespace {

namespace proto = lg::protocol;
namespace test = lg::server::test;

constexpr const char* kNginx = "/usr/sbin/nginx";

// An unset or empty variable gives the fallback. Text that is not a number gives 0 through atoi,
// so the caller sets its own lower bound.
int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

/// Resident memory of a process in bytes (0 when it is gone).
long long RssBytes(pid_t pid) {
    // For a process that is gone the file does not open, the loop reads nothing and the result is
    // 0.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        // rfind with position 0 only matches at the start of the line. atoll skips the padding and
        // stops at the unit; the kernel reports kB, so "VmRSS:   2048 kB" gives 2097152.
        if (line.rfind("VmRSS:", 0) == 0) return std::atoll(line.c_str() + 6) * 1024;
    }
    return 0;
}

/// A child of a process (nginx's one worker), 0 when there is none.
pid_t FirstChild(pid_t parent) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        // Only the all-digit entries of /proc are processes.
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        // A process can end during the walk; its line then stays empty, has no ')' and is skipped.
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // The command name stands in parentheses and may itself hold spaces or ')', so parsing
        // starts after the last one: "12 (a) b) S 7" leaves "S 7", state S and parent 7.
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 2));
        char state = 0;
        long long ppid = 0;
        rest >> state >> ppid;
        if (ppid == parent) return static_cast<pid_t>(std::stoll(name));
    }
    return 0;
}

// Takes the first CPUs this process may use, not simply 0 and 1: with 4 to 7 allowed and a count
// of 2 it picks 4 and 5. With fewer allowed than asked for, it takes them all.
void PinToFirstCpus(int count) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof allowed, &allowed);
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < count; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &set);
            ++taken;
        }
    }
    sched_setaffinity(0, sizeof set, &set);
}

struct Target {
    const char* name;
    int port = 0;
    pid_t pid = 0;  ///< The process whose memory grows with the connections.
    std::string request;
};

/// Opens n connections, each answered once, and returns the memory growth per connection.
double PerConnection(const Target& t, int n, int& failed) {
    // Holds the sockets until the function returns, so the connections are still there when the
    // second memory reading is taken.
    std::vector<std::unique_ptr<test::RawSocket>> open;
    open.reserve(static_cast<std::size_t>(n));
    // Settle: the first requests warm what every later one reuses.
    for (int i = 0; i < 20; ++i) {
        test::RawSocket warm;
        if (warm.Connect(t.port) && warm.Send(t.request)) warm.ReadReply(5000);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Read after the warm-up, so that one-time growth is not charged to the connections.
    const long long before = RssBytes(t.pid);
    failed = 0;
    for (int i = 0; i < n; ++i) {
        auto s = std::make_unique<test::RawSocket>();
        const std::string from = "127.0.0." + std::to_string(2 + i % 8);
        if (!s->Connect(t.port, from.c_str()) || !s->Send(t.request) || !s->ReadReply(5000)) {
            ++failed;
            continue;
        }
        open.push_back(std::move(s));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const long long after = RssBytes(t.pid);
    // Divides by the connections that really stayed open, not by n: growth of 15 000 000 bytes
    // over 10 000 sockets is 1500 each. With none open the result is 0 instead of a division by
    // zero.
    return open.empty() ? 0 : static_cast<double>(after - before) / static_cast<double>(open.size());
}

void BM_IdleConnections(benchmark::State& state) {
    const int n = std::max(100, EnvInt("LUMIGRID_BENCH_IDLE_CONNECTIONS", 10000));
    // Each held connection needs a descriptor in this process too, so the soft limit goes up to
    // the hard one. It is done before the servers start, as children inherit it.
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);

    std::string pattern = (std::filesystem::temp_directory_path() / "bench-idle-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real path afterwards.
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no scratch folder");
        // After SkipWithError the loop ends without running its body.
        for (auto _ : state) {
        }
        return;
    }
    const std::filesystem::path dir = pattern;
    // mkdtemp makes the folder for its owner only. An nginx started as root runs its worker as
    // another user, which must still be able to reach static.json.
    chmod(dir.c_str(), 0755);
    // Must come before both servers start: they inherit the affinity and so share the same two
    // cores.
    PinToFirstCpus(2);
    test::ChildServer server;
    std::string error;
    // The connection limits are far above n, and the idle timeout of 600 000 ms equals nginx's 600
    // s, so neither server should drop connections while they are counted.
    if (!server.Spawn((dir / "players.db").string(), &error, 0,
                      {"--io_threads", "2", "--max_connections", "1000000", "--max_connections_per_address",
                       "1000000", "--idle_timeout_ms", "600000"})) {
        state.SkipWithError(error.c_str());
        for (auto _ : state) {
        }
        return;
    }
    test::ChildProcess nginx;
    int nginxPort = 0;
    if (access(kNginx, X_OK) == 0) {
        test::HttpClient client("127.0.0.1", server.port());
        const auto rank = client.Get(std::string(proto::kRankPath));
        // nginx serves the same body that lumigrid-server returns for the rank path, which keeps
        // the replies comparable. The temporary stream closes at the end of this statement, so the
        // file is complete before nginx starts.
        std::ofstream(dir / "static.json") << (rank ? rank->body : "[]");
        chmod((dir / "static.json").c_str(), 0644);
        nginxPort = test::FreeLoopbackPort();
        std::ofstream conf(dir / "nginx.conf");
        // "daemon off" keeps the spawned process as the master, so its pid stays known and the
        // worker is its direct child, which FirstChild relies on.
        conf << "daemon off;\nworker_processes 1;\nworker_rlimit_nofile 1000000;\npid " << (dir / "nginx.pid").string()
             << ";\nerror_log " << (dir / "nginx-error.log").string() << ";\nevents { worker_connections 1000000; }\n"
             << "http {\n  access_log off;\n  keepalive_timeout 600s;\n  keepalive_requests 10000000;\n"
             << "  client_body_temp_path " << dir.string() << ";\n  proxy_temp_path " << dir.string() << ";\n"
             << "  fastcgi_temp_path " << dir.string() << ";\n  uwsgi_temp_path " << dir.string() << ";\n"
             << "  scgi_temp_path " << dir.string() << ";\n  server {\n    listen 127.0.0.1:" << nginxPort
             << ";\n    root " << dir.string() << ";\n    location / { default_type application/json; }\n  }\n}\n";
        // Flushes the configuration to disk before nginx reads it.
        conf.close();
        if (!nginx.Spawn({kNginx, "-p", dir.string(), "-e", (dir / "nginx-error.log").string(), "-c",
                          (dir / "nginx.conf").string()},
                         false) ||
            !test::WaitForListener(nginxPort, 5000)) {
            // Port 0 means nginx is left out; lumigrid-server is then measured alone.
            nginxPort = 0;
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // nginx's worker starts
    std::vector<Target> targets = {{"lumigrid-server", server.port(), server.pid(), test::RequestBytes("GET", proto::kRankPath)}};
    if (nginxPort != 0) targets.push_back({"nginx", nginxPort, FirstChild(nginx.pid()), test::RequestBytes("GET", "/static.json")});
    for (auto _ : state) {
        for (const Target& t : targets) {
            int failed = 0;
            const double bytes = PerConnection(t, n, failed);
            state.counters[std::string(t.name) + "_bytes"] = bytes;
            // The goal of 1.5 KB is 1.5 * 1024 = 1536 bytes.
            std::printf("idle kept-alive connections: %-15s %6d open  %7.0f bytes each%s%s\n", t.name, n - failed, bytes,
                        failed ? "  (some failed to open)" : "",
                        t.name == std::string("lumigrid-server") ? (bytes <= 1536 ? "  goal <= 1536: met" : "  goal <= 1536: MISSED") : "");
            std::fflush(stdout);
        }
    }
    // Both servers stop before their folder is removed.
    server.Kill();
    nginx.Kill(SIGTERM);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace

// One iteration, as a pass already opens all n connections for each target.
BENCHMARK(BM_IdleConnections)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
