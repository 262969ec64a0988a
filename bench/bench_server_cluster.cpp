// The game server on PostgreSQL, as one lumigrid-server process and as two behind nginx: record
// reads, durable saves and rank lists per second with p50 / p99 latency at 64 and 1 000 kept-alive
// connections. Every part runs on cores of its own: each server process on two, PostgreSQL
// (durable, fsync on) on two, nginx on two, the load generator on the next four.
//
//   build/bench/bench_server_cluster                 3 seconds per scenario
//   LUMIGRID_BENCH_SECONDS=10 build/bench/bench_server_cluster
//   LUMIGRID_BENCH_CORES=0 build/bench/bench_server_cluster    (no pinning)
//
// Each line also gives the CPU time every part spent per request and the rate that allows on the
// part's own cores: on a machine busy with other work, the measured rates hang on what the rest
// leaves free, the capacity does not. Needs PostgreSQL and nginx (scripts/install-deps).
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "protocol/protocol.h"
#include "server/field_rules.h"
#include "server/postgres_player_store.h"

namespace {

namespace proto = lg::protocol;
using Clock = std::chrono::steady_clock;

// Seed writes devices 0 to 9999 and RequestBytes draws from the same range, so each read or save
// names a record that exists. Raising this lengthens the seeding as well as widening the spread of
// keys.
constexpr int kPlayers = 10000;
// Sets the number of load threads, the cores asked for them and the split of the connections, so
// all three move together.
constexpr int kLoadThreads = 4;

// An unset or empty variable gives the fallback. Text that atoi cannot read gives 0, so
// LUMIGRID_BENCH_CORES=off also turns pinning off.
int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

// Never below one second: a setting of 0, a negative one or plain text still yields a run long
// enough to divide by.
double Seconds() { return std::max(1, EnvInt("LUMIGRID_BENCH_SECONDS", 3)); }

/// The CPUs this process may use, in order; role n of a layout takes the n-th pair.
std::vector<int> AllowedCpus() {
    // CPU numbers can have gaps, for instance 4, 5, 8 and 9 in a container, so callers work with
    // positions in this list and not with CPU numbers. If the call fails the set stays empty and
    // nothing gets pinned.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof allowed, &allowed);
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) cpus.push_back(cpu);
    }
    return cpus;
}

/// Cores [first, first + count) of the allowed ones; empty when not pinning or too few.
std::vector<int> Cores(int first, int count) {
    if (EnvInt("LUMIGRID_BENCH_CORES", 1) == 0) return {};
    const auto cpus = AllowedCpus();
    // Each role is judged alone. With 10 allowed CPUs, Cores(6, 2) needs 8 and is pinned, while
    // Cores(8, 4) needs 12 and comes back empty, so the load threads float.
    if (static_cast<int>(cpus.size()) < first + count) return {};
    return {cpus.begin() + first, cpus.begin() + first + count};
}

// Serves both the printed layout and the argument of taskset -c. The word "any" is only for
// people, so a caller building a command must check for an empty list first.
std::string CoreList(const std::vector<int>& cores) {
    if (cores.empty()) return "any";
    std::string list;
    for (int c : cores) list += (list.empty() ? "" : ",") + std::to_string(c);
    return list;
}

// Process id 0 means the calling thread, so each load thread can pin itself without moving the
// main thread. The mask survives fork and exec, which is how a child's own threads and workers
// stay on its cores.
void PinSelf(const std::vector<int>& cores) {
    if (cores.empty()) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int c : cores) CPU_SET(c, &set);
    sched_setaffinity(0, sizeof set, &set);
}

/// A child process on the given cores; SIGTERM, then SIGKILL, at the end.
class Child {
public:
    // True means only that the fork worked. A program that cannot be executed exits with 127 and
    // prints nothing, which the caller notices as an empty FirstLine. args[0] must be a path,
    // because execv does not search PATH.
    bool Start(const std::vector<std::string>& args, const std::vector<int>& cores, bool captureStdout) {
        int out[2] = {-1, -1};
        if (captureStdout && pipe(out) != 0) return false;
        // execv wants writable char pointers, so they point into this copy, which must not change
        // size afterwards. Building the array before the fork keeps allocation out of the child.
        std::vector<std::string> copy = args;
        std::vector<char*> argv;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            PinSelf(cores);
            const int null = open("/dev/null", O_WRONLY);
            // Standard error is dropped in either case, so messages of the children do not mix
            // with the result lines.
            dup2(captureStdout ? out[1] : null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            if (captureStdout) {
                close(out[0]);
                close(out[1]);
            }
            execv(argv[0], argv.data());
            // _exit skips exit handlers and static destructors, which belong to the parent; run
            // here, they could tear down the parent's cluster.
            _exit(127);
        }
        // While the parent held a write end, the pipe would never report end of file, and
        // FirstLine would sit out its whole timeout after a child that died early.
        if (captureStdout) close(out[1]);
        stdout_ = out[0];
        return pid_ > 0;
    }
    // Collects output until a newline, end of file, or timeoutMs without any new data; the timeout
    // restarts with each chunk. The text may be empty or lack its newline, so callers must check
    // it. Without a captured stdout it returns at once.
    std::string FirstLine(int timeoutMs) {
        std::string line;
        pollfd pfd{stdout_, POLLIN, 0};
        while (stdout_ >= 0 && line.find('\n') == std::string::npos && poll(&pfd, 1, timeoutMs) > 0) {
            char buf[256];
            const ssize_t n = read(stdout_, buf, sizeof buf);
            if (n <= 0) break;
            line.append(buf, static_cast<std::size_t>(n));
        }
        return line;
    }
    // Can be called again without effect: both members are reset, so the destructor after an
    // explicit Stop does not signal a process id that may by then belong to something else.
    void Stop() {
        if (stdout_ >= 0) close(stdout_);
        stdout_ = -1;
        // kill treats 0 and -1 as whole groups of processes, so an unstarted child must not get
        // past here.
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        // 500 waits of 10 ms give the child about 5 seconds to end after SIGTERM. The last pass
        // kills it and waits for good, so no zombie remains either way.
        for (int i = 0; i < 500 && waitpid(pid_, nullptr, WNOHANG) != pid_; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (i == 499) {
                kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
            }
        }
        pid_ = -1;
    }
    ~Child() { Stop(); }
    // Is -1 before Start and after Stop, which CpuSeconds turns into 0 seconds; parts that are not
    // running therefore need no special case.
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int stdout_ = -1;
};

// For failures of the set-up, after which no figure would mean anything.
[[noreturn]] void Die(const std::string& why) {
    std::fprintf(stderr, "bench_server_cluster: %s\n", why.c_str());
    std::exit(1);
}

// nginx needs its port written in its configuration, unlike the servers, which choose one and
// print it. The zeroed address asks the kernel for any free port, getsockname reads it back, and
// the socket is closed so that nginx can bind that number.
int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
    close(fd);
    return ntohs(addr.sin_port);
}

// Up to 500 attempts 20 ms apart, so about 10 seconds. Each attempt takes a new socket, because
// one whose connect failed cannot be reused portably.
bool WaitForListener(int port) {
    for (int i = 0; i < 500; ++i) {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<std::uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool up = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        close(fd);
        if (up) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Adding 100000 keeps the number at six digits for all seeded players (7 gives
// bench-device-100007), so request sizes do not depend on the player drawn. Seed and RequestBytes
// must both build ids here, or the requests would miss the records.
std::string DeviceId(int i) { return "bench-device-" + std::to_string(100000 + i); }

// LG_SCENARIO pastes these names into the benchmark names, so renaming one changes what a
// benchmark filter has to match.
enum class Kind { Read, Save, Rank };

// Builds a whole HTTP/1.1 request as one string. It carries no Connection header, since that
// version keeps connections open by default, and a Rank request draws nothing from rng.
std::string RequestBytes(Kind kind, std::mt19937_64& rng) {
    if (kind == Kind::Rank) {
        return "GET " + std::string(proto::kRankPath) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    }
    const int device = static_cast<int>(rng() % kPlayers);
    std::string body;
    if (kind == Kind::Read) {
        body = std::string(proto::kFieldDeviceUidGetPoint) + "=" + DeviceId(device);
    } else {
        // The ranges for points (0 to 99999) and counters (0 to 59) are those Seed uses, so saves
        // replace values with others of the same size.
        body = "device_uid=" + DeviceId(device) + "&game_point=" + std::to_string(rng() % 100000) +
               "&game_level=" + std::to_string(rng() % 1058);
        for (const auto field : proto::kCounterFields) {
            body += '&';
            body += field;
            body += '=';
            body += std::to_string(rng() % 60);
        }
    }
    const std::string_view path = kind == Kind::Read ? proto::kGetPointPath : proto::kSavePointPath;
    // Content-Length has to equal the body exactly: too large and the receiver waits for more, too
    // small and the rest is taken for the start of the next request.
    return "POST " + std::string(path) +
           " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

/// CPU seconds (user + system) a process has used so far, with those of its children when asked
/// (PostgreSQL serves each connection from a child of its postmaster).
double CpuSeconds(pid_t pid, bool withChildren = false) {
    if (pid <= 0) return 0;
    // Returns -1 when the stat file cannot be read or parsed, as happens when a process ends
    // during the scan. It also hands back the parent's id if asked, so one read serves both the
    // filter and the sum.
    const auto read = [](const std::string& path, pid_t* parent) -> double {
        std::ifstream in(path);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        // The command name stands in parentheses and may itself hold spaces or parentheses, so
        // fields are counted from the last one. The + 2 steps over it and the space behind it.
        const std::size_t close = text.rfind(')');
        if (close == std::string::npos) return -1;
        std::istringstream fields(text.substr(close + 2));
        std::string state;
        long long ppid = 0, skip = 0, utime = 0, stime = 0;
        fields >> state >> ppid;
        // State and parent are fields 3 and 4 of the stat line. Skipping the nine fields 5 to 13
        // lands on 14 and 15, user and system time in clock ticks: at 100 ticks a second, 200 + 50
        // ticks are 2.5 seconds.
        for (int i = 0; i < 9; ++i) fields >> skip;
        fields >> utime >> stime;
        if (parent) *parent = static_cast<pid_t>(ppid);
        return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
    };
    double total = std::max(0.0, read("/proc/" + std::to_string(pid) + "/stat", nullptr));
    if (!withChildren) return total;
    // Adds direct children that are alive now, not grandchildren. The difference of two samples
    // therefore holds for a stretch in which the same children keep running.
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        // Only numeric entries are processes; this passes over files such as /proc/meminfo and the
        // link /proc/self.
        if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0]))) continue;
        pid_t parent = 0;
        const double cpu = read(entry.path().string() + "/stat", &parent);
        if (cpu > 0 && parent == pid) total += cpu;
    }
    return total;
}

struct Figures {
    double perSecond = 0;
    double p50Ms = 0;
    double p99Ms = 0;
    // Counts replies other than 200, connections lost before a full reply, and connections that
    // could not be opened at the start. A reply with another status is also in requests and in the
    // latencies.
    long long errors = 0;
    long long requests = 0;
};

/// One kept-alive connection of the closed-loop load: a request, its reply, the next request.
struct Connection {
    int fd = -1;
    std::string out;
    // Bytes of out already handed to the kernel; less than out.size() means the request is still
    // partly unsent and EPOLLOUT is being watched.
    std::size_t sent = 0;
    // Gathers received bytes across reads until CompleteReply finds a whole reply in them.
    std::string in;
    Clock::time_point started;
};

int Connect(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    // Without this the kernel may hold back a small segment until earlier data is acknowledged,
    // and that delay would show up as server latency.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    // Switched on only after connect, which can then simply block. The load loop relies on it: it
    // reads until EAGAIN, and a blocking socket would stall all the connections of its thread
    // there.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    return fd;
}

/// Bytes of the first complete reply in `in` (0: not complete yet); *ok tells whether it was 200.
std::size_t CompleteReply(const std::string& in, bool* ok, bool* closes) {
    // The outputs mean something only when the result is above 0; *ok is not even written for an
    // incomplete reply.
    const std::size_t end = in.find("\r\n\r\n");
    if (end == std::string::npos) return 0;
    std::size_t length = 0;
    *closes = false;
    // Starts behind the status line. The last header ends exactly at `end`, so the search for a
    // line break always finds one.
    for (std::size_t line = in.find("\r\n") + 2; line < end;) {
        const std::size_t next = in.find("\r\n", line);
        std::string header = in.substr(line, next - line);
        std::transform(header.begin(), header.end(), header.begin(), [](unsigned char c) { return std::tolower(c); });
        // 15 is the length of "content-length:", and strtoul skips the blank after it. A reply
        // without this header counts as having no body.
        if (header.rfind("content-length:", 0) == 0) length = std::strtoul(header.c_str() + 15, nullptr, 10);
        if (header.rfind("connection:", 0) == 0 && header.find("close") != std::string::npos) *closes = true;
        line = next + 2;
    }
    // With the headers ending at 120 and a length of 42, the reply is complete at 120 + 4 + 42 =
    // 166 bytes.
    if (in.size() < end + 4 + length) return 0;
    *ok = in.compare(0, 12, "HTTP/1.1 200") == 0;
    return end + 4 + length;
}

// Each connection has at most one request under way, so the load adapts to the replies: 64
// connections at a mean of 2 ms cannot pass 32 000 requests a second. The threads open their
// connections, wait for `go`, and run until their own deadline.
Figures RunLoad(int port, Kind kind, int connections, double seconds) {
    std::atomic<bool> go{false};
    std::atomic<long long> errors{0};
    // One list per thread, so recording a latency takes no lock; they are merged after the join.
    std::vector<std::vector<float>> latencies(kLoadThreads);
    std::vector<std::thread> threads;
    // Worked out before the threads start, because a thread that has pinned itself sees only its
    // own cores as allowed.
    const auto loadCores = Cores(8, kLoadThreads);
    for (int t = 0; t < kLoadThreads; ++t) {
        threads.emplace_back([&, t] {
            PinSelf(loadCores);
            // Fixed seeds, different per thread: the threads ask for different players, and each
            // run draws from the same sequences.
            std::mt19937_64 rng(1000 + t);
            // Shares out the remainder one by one: 1000 connections give 250 per thread, while 10
            // would give 3, 3, 2 and 2.
            const int mine = connections / kLoadThreads + (t < connections % kLoadThreads ? 1 : 0);
            const int ep = epoll_create1(EPOLL_CLOEXEC);
            // Must keep its size from here on: epoll events carry indexes into it, and watchOut
            // works the index out from the element's address.
            std::vector<Connection> conns(static_cast<std::size_t>(mine));
            const auto open = [&](std::size_t i) {
                Connection& c = conns[i];
                // Closing the descriptor also takes it out of the epoll set. Resetting the element
                // then drops half-read input, so a new connection never parses leftovers of the
                // old one.
                if (c.fd >= 0) close(c.fd);
                c = Connection{};
                c.fd = Connect(port);
                if (c.fd < 0) return false;
                epoll_event ev{};
                ev.events = EPOLLIN;
                ev.data.u64 = i;
                epoll_ctl(ep, EPOLL_CTL_ADD, c.fd, &ev);
                return true;
            };
            // Writability is watched only while a request is partly sent (rare: they are small).
            const auto watchOut = [&](Connection& c, bool on) {
                epoll_event ev{};
                ev.events = EPOLLIN | (on ? EPOLLOUT : 0u);
                ev.data.u64 = static_cast<std::uint64_t>(&c - conns.data());
                epoll_ctl(ep, EPOLL_CTL_MOD, c.fd, &ev);
            };
            const auto sendNext = [&](Connection& c) {
                c.out = RequestBytes(kind, rng);
                c.sent = 0;
                // Taken before send, so the latency covers sending too, but not the time to
                // reconnect, which open has spent by then.
                c.started = Clock::now();
                // A failed send leaves `sent` at 0 and is not judged here. The socket is watched
                // for writability, and a dead connection shows itself in the event loop through
                // recv.
                const ssize_t n = send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL);
                if (n > 0) c.sent = static_cast<std::size_t>(n);
                if (c.sent < c.out.size()) watchOut(c, true);
            };
            for (std::size_t i = 0; i < conns.size(); ++i) {
                // A slot that fails here keeps fd -1, is skipped when the first requests go out,
                // and stays idle for the whole run.
                if (!open(i)) ++errors;
            }
            while (!go) std::this_thread::yield();
            const auto end = Clock::now() + std::chrono::duration<double>(seconds);
            for (auto& c : conns) {
                if (c.fd >= 0) sendNext(c);
            }
            auto& mine_latencies = latencies[t];
            // Keeps the list from being regrown and copied inside the measured loop, up to 400 000
            // replies per thread.
            mine_latencies.reserve(400000);
            std::vector<epoll_event> events(256);
            char buf[16384];
            while (Clock::now() < end) {
                // The 50 ms limit lets the thread notice its deadline even if no reply arrives.
                // Sockets beyond the 256 returned stay ready and come with the next call.
                const int n = epoll_wait(ep, events.data(), static_cast<int>(events.size()), 50);
                for (int e = 0; e < n; ++e) {
                    const std::size_t i = events[e].data.u64;
                    Connection& c = conns[i];
                    if (c.sent < c.out.size() && (events[e].events & EPOLLOUT)) {
                        const ssize_t w = send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
                        if (w > 0) c.sent += static_cast<std::size_t>(w);
                        if (c.sent == c.out.size()) watchOut(c, false);
                    }
                    // An event that only reports room for writing has nothing to read.
                    if (!(events[e].events & (EPOLLIN | EPOLLHUP | EPOLLERR))) continue;
                    bool lost = false;
                    for (;;) {
                        const ssize_t r = recv(c.fd, buf, sizeof buf, 0);
                        if (r > 0) {
                            c.in.append(buf, static_cast<std::size_t>(r));
                            continue;
                        }
                        // 0 means the peer has closed; EAGAIN only means that everything so far
                        // has been read. Any other error also ends the connection.
                        if (r == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) lost = true;
                        break;
                    }
                    bool ok = false;
                    bool closes = false;
                    // Parsed even when the connection is lost, since a server may send a full
                    // reply and then close; that counts as answered.
                    const std::size_t used = CompleteReply(c.in, &ok, &closes);
                    if (used > 0) {
                        mine_latencies.push_back(std::chrono::duration<float, std::milli>(Clock::now() - c.started).count());
                        if (!ok) ++errors;
                        c.in.erase(0, used);
                        if (closes || lost) {
                            // open resets the same element that c refers to, so the next request
                            // must start from the new connection.
                            if (open(i)) sendNext(conns[i]);
                        } else if (Clock::now() < end) {
                            // Not reached after the deadline, so the connection falls silent
                            // instead of starting a request that nobody would wait for.
                            sendNext(c);
                        }
                    } else if (lost) {
                        // The request got no full reply, so it adds an error but no latency.
                        ++errors;
                        if (open(i)) sendNext(conns[i]);
                    }
                }
            }
            // Requests still under way at the deadline are dropped here, neither counted as
            // replies nor as errors.
            for (auto& c : conns) {
                if (c.fd >= 0) close(c.fd);
            }
            close(ep);
        });
    }
    // Let every connection open before the clock starts.
    std::this_thread::sleep_for(std::chrono::milliseconds(connections > 100 ? 500 : 100));
    const auto began = Clock::now();
    go = true;
    for (auto& t : threads) t.join();
    // Real time up to the end of the slowest thread, including its last wait, so the rate is not
    // based on the nominal duration.
    const double elapsed = std::chrono::duration<double>(Clock::now() - began).count();
    std::vector<float> all;
    for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    Figures fig;
    fig.errors = errors;
    // Without a single reply there is nothing to index below; the errors are still reported and
    // the rest stays 0.
    if (all.empty()) return fig;
    fig.requests = static_cast<long long>(all.size());
    fig.perSecond = static_cast<double>(all.size()) / elapsed;
    // Picks from the sorted list: of 200 latencies, p50 is all[100] and p99 is all[198].
    fig.p50Ms = all[all.size() / 2];
    fig.p99Ms = all[std::min(all.size() - 1, all.size() * 99 / 100)];
    return fig;
}

/// PostgreSQL (durable), one server on it, and later a second server and nginx in front.
struct Cluster {
    std::filesystem::path dir;
    std::string state;
    std::string url;
    // The second one stays unstarted until StartNginx and adds no CPU time before that.
    Child servers[2];
    int serverPorts[2] = {0, 0};
    Child nginx;
    // 0 also means that neither nginx nor the second server has been started;
    // BM_TwoServersBehindNginx tests for it.
    int nginxPort = 0;
    pid_t postmaster = 0;
    std::string layout;

    /// CPU seconds so far of: the servers, PostgreSQL, nginx.
    struct Cpu {
        double servers = 0, postgres = 0, nginx = 0;
    };
    Cpu CpuNow() const {
        // The servers are counted as single processes. PostgreSQL and nginx do their work in child
        // processes, so theirs are added.
        return {CpuSeconds(servers[0].pid()) + CpuSeconds(servers[1].pid()), CpuSeconds(postmaster, true),
                CpuSeconds(nginx.pid(), true)};
    }

    Cluster() {
        std::string pattern = (std::filesystem::temp_directory_path() / "bench-cluster-XXXXXX").string();
        if (!mkdtemp(pattern.data())) Die("cannot make a scratch folder");
        dir = pattern;
        // mkdtemp makes the folder accessible to its owner only. When run as root, nginx workers
        // switch to the user nobody and must still be able to enter it.
        chmod(dir.c_str(), 0755);
        state = (dir / "postgres.state").string();
        const std::string script = std::string(LUMIGRID_TEST_DATA_DIR) + "/../server/postgres-cluster";
        const auto pgCores = Cores(4, 2);
        // PostgreSQL is started through a shell script, so PinSelf cannot be used in between;
        // taskset sets the mask and the processes started below it inherit it.
        const std::string pin = pgCores.empty() ? "" : "taskset -c " + CoreList(pgCores) + " ";
        const std::string start =
            "LUMIGRID_POSTGRES_DURABLE=1 " + pin + "bash '" + script + "' start '" + state + "' >/dev/null";
        if (std::system(start.c_str()) != 0) Die("cannot start PostgreSQL (scripts/install-deps installs it)");
        std::ifstream in(state);
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("url=", 0) == 0) url = line.substr(4);
        }
        if (url.empty()) Die("PostgreSQL started without an address");
        {
            std::ifstream st(state);
            std::string dirLine;
            while (std::getline(st, dirLine)) {
                if (dirLine.rfind("dir=", 0) == 0) {
                    // The first line of postmaster.pid is the process id of the postmaster. If it
                    // cannot be read, postmaster stays 0 and PostgreSQL is left out of the CPU
                    // figures.
                    std::ifstream pidFile(dirLine.substr(4) + "/data/postmaster.pid");
                    pidFile >> postmaster;
                }
            }
        }
        // Done before the first server starts, so that server finds the full set of players from
        // the beginning.
        Seed();
        layout = "servers on CPUs " + CoreList(Cores(0, 2)) + " and " + CoreList(Cores(2, 2)) + ", PostgreSQL on " +
                 CoreList(pgCores) + ", nginx on " + CoreList(Cores(6, 2)) + ", load on " +
                 CoreList(Cores(8, kLoadThreads));
        StartServer(0);
    }

    ~Cluster() {
        // Stops from the front to the back: nginx, then the servers, then the database they hold
        // connections to.
        nginx.Stop();
        for (auto& s : servers) s.Stop();
        const std::string script = std::string(LUMIGRID_TEST_DATA_DIR) + "/../server/postgres-cluster";
        std::system(("bash '" + script + "' stop '" + state + "'").c_str());
        std::error_code ec;
        // The overload with an error code does not throw on a file it cannot remove, which matters
        // in a destructor.
        std::filesystem::remove_all(dir, ec);
    }

    void Seed() {
        lg::server::PostgresStoreOptions options;
        options.url = url;
        // Matches the 16 seeding threads below, one connection for each.
        options.connections = 16;
        auto store = lg::server::PostgresPlayerStore::Open(options);
        if (!store) Die(store.error());
        std::vector<std::thread> seeders;
        for (int t = 0; t < 16; ++t) {
            seeders.emplace_back([&, t] {
                std::mt19937_64 rng(t);
                // Steps of 16 give every thread its own players: thread 3 writes 3, 19, 35 and so
                // on. Together they cover each index once, without sharing a counter.
                for (int i = t; i < kPlayers; i += 16) {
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

    // Port 0 lets the server choose, and its first line of output tells which one it got. That
    // line is also the sign that it is ready, so this returns only once requests can be sent.
    void StartServer(int i) {
        const std::string program = std::string(LUMIGRID_BINARY_DIR) + "/lumigrid-server";
        const std::vector<std::string> args = {program, "--database", url, "--port", "0", "--images", "",
                                               "--io_threads", "2", "--readers", "32", "--pool", "16",
                                               "--max_connections_per_address", "100000"};
        // Server 0 takes positions 0 and 1, server 1 takes 2 and 3; PostgreSQL follows at 4.
        if (!servers[i].Start(args, Cores(i * 2, 2), true)) Die("cannot start " + program);
        const std::string line = servers[i].FirstLine(20000);
        const std::size_t colon = line.rfind(':');
        // The line is empty if the program could not run or said nothing for 20 seconds.
        if (line.rfind("listening on ", 0) != 0 || colon == std::string::npos) Die("server did not start: " + line);
        serverPorts[i] = std::stoi(line.substr(colon + 1));
    }

    void StartNginx() {
        // Comes first because the configuration below needs the ports of both servers.
        StartServer(1);
        nginxPort = FreePort();
        std::ofstream conf(dir / "nginx.conf");
        // Only a master running as root can change the user of its workers.
        if (geteuid() == 0) conf << "user nobody nogroup;\n";
        // With "daemon off" the process Child forked remains the nginx master. Otherwise it would
        // exit at once, and Stop and the CPU figures would miss the real one.
        conf << "daemon off;\nworker_processes 2;\npid " << (dir / "nginx.pid").string() << ";\n"
             << "error_log " << (dir / "error.log").string() << " error;\nworker_rlimit_nofile 65536;\n"
             << "events { worker_connections 8192; }\nhttp {\n  access_log off;\n";
        // The built-in locations may not be writable for an ordinary user, so all temporary files
        // go to the scratch folder.
        for (const char* temp : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"}) {
            conf << "  " << temp << "_temp_path " << (dir / temp).string() << ";\n";
        }
        // As in deploy/nginx/lumigrid.conf, less TLS: the load generator speaks plain HTTP.
        conf << "  upstream lumigrid {\n    server 127.0.0.1:" << serverPorts[0]
             << " max_fails=2 fail_timeout=5s;\n    server 127.0.0.1:" << serverPorts[1]
             << " max_fails=2 fail_timeout=5s;\n    keepalive 256;\n    keepalive_requests 100000;\n  }\n"
             << "  server {\n    listen 127.0.0.1:" << nginxPort << " backlog=4096;\n    keepalive_requests 1000000;\n"
             << "    location /Lumigrid/ {\n      proxy_pass http://lumigrid;\n      proxy_http_version 1.1;\n"
             << "      proxy_set_header Connection \"\";\n      proxy_set_header Host $host;\n    }\n  }\n}\n";
        // Flushes the text to disk before nginx reads it.
        conf.close();
        if (!nginx.Start({"/usr/sbin/nginx", "-p", dir.string(), "-e", (dir / "error.log").string(), "-c",
                          (dir / "nginx.conf").string()},
                         Cores(6, 2), false) ||
            !WaitForListener(nginxPort)) {
            Die("cannot start nginx (scripts/install-deps installs it)");
        }
    }
};

Cluster& Shared() {
    // Built on first use, so nothing is started before a benchmark runs, and destroyed at normal
    // exit, which stops all the processes.
    static Cluster cluster;
    return cluster;
}

// Keyed by kind and connections, as in "record read64". Looking up a scenario that has not run
// yields 0, which Report takes as nothing to compare with.
std::map<std::string, double>& OneServerRates() {
    static std::map<std::string, double> rates;
    return rates;
}

// Used for the printed labels and for the keys of the one-server figures, so the names must differ
// from each other.
const char* KindName(Kind k) { return k == Kind::Read ? "record read" : k == Kind::Save ? "durable save" : "rank list"; }

/// What each part spent per request: on a machine shared with other work the rates above hang on
/// what the others leave free, while CPU time per request tells each part's capacity on its cores.
/// The rate the parts' CPU time allows on their own cores (two each; the servers two apiece):
/// the smallest of cores / CPU time per request.
std::string CpuPerRequest(const Cluster::Cpu& before, const Cluster::Cpu& after, long long requests, int servers,
                          double* capacity) {
    *capacity = 0;
    if (requests <= 0) return "";
    // Seconds of CPU time to microseconds per request: 1.5 seconds over 100 000 requests are 15
    // us.
    const auto us = [&](double a, double b) { return (b - a) * 1e6 / static_cast<double>(requests); };
    const double server = us(before.servers, after.servers);
    const double postgres = us(before.postgres, after.postgres);
    const double nginx = us(before.nginx, after.nginx);
    double cap = 1e18;
    // At 40 us per request one server allows 2 * 1e6 / 40 = 50 000 requests a second, and two
    // allow 100 000. If PostgreSQL spends 25 us, its limit of 80 000 then decides for two servers.
    // Parts without measured time set no limit.
    if (server > 0) cap = std::min(cap, 2.0 * servers * 1e6 / server);
    if (postgres > 0) cap = std::min(cap, 2.0 * 1e6 / postgres);
    if (nginx > 0) cap = std::min(cap, 2.0 * 1e6 / nginx);
    *capacity = cap < 1e18 ? cap : 0;
    char text[200];
    // The empty string padded to 40 columns puts this second line under the figures of Report,
    // whose label has the same width.
    std::snprintf(text, sizeof text, "\n%40s CPU/request: servers %.0f us, PostgreSQL %.0f us, nginx %.0f us;"
                  " capacity on their cores %.0f req/s", "", server, postgres, nginx, *capacity);
    return text;
}

std::map<std::string, double>& OneServerCapacity() {
    static std::map<std::string, double> capacity;
    return capacity;
}

void Report(benchmark::State& state, const std::string& label, const Figures& fig, double oneServer,
            const std::string& cpu = "") {
    state.counters["req_per_s"] = fig.perSecond;
    state.counters["p50_ms"] = fig.p50Ms;
    state.counters["p99_ms"] = fig.p99Ms;
    state.counters["errors"] = static_cast<double>(fig.errors);
    char goal[96] = "";
    // A one-server rate of 0 leaves the goal out. 85 000 against 50 000 prints 1.70 and "met"; the
    // test uses the exact ratio, so 1.597 prints as 1.60 and is still missed.
    if (oneServer > 0) {
        const double ratio = fig.perSecond / oneServer;
        std::snprintf(goal, sizeof goal, "   %.2f x one server, goal >= 1.60: %s", ratio, ratio >= 1.6 ? "met" : "MISSED");
    }
    std::printf("%-40s %9.0f req/s   p50 %8.3f ms   p99 %8.3f ms   errors %lld%s%s\n", label.c_str(), fig.perSecond,
                fig.p50Ms, fig.p99Ms, fig.errors, goal, cpu.c_str());
    // Shows each result as its scenario ends, even when the output goes to a pipe or a file.
    std::fflush(stdout);
}

// The call to Shared in here starts PostgreSQL, seeds it and starts the first server, so this must
// stay ahead of the timed loops.
void Announce() {
    static bool once = false;
    if (once) return;
    once = true;
    std::printf("game server on PostgreSQL (durable), %d players, %.0f s per scenario; %s\n", kPlayers, Seconds(),
                Shared().layout.c_str());
}

void BM_OneServerOnPostgres(benchmark::State& state, Kind kind, int connections) {
    Announce();
    // Runs once, as LG_SCENARIO asks for one iteration: the whole load run is the iteration.
    for (auto _ : state) {
        const auto before = Shared().CpuNow();
        const Figures fig = RunLoad(Shared().serverPorts[0], kind, connections, Seconds());
        const auto after = Shared().CpuNow();
        const std::string label =
            std::string("PostgreSQL, 1 server, ") + KindName(kind) + ", " + std::to_string(connections) + " conn";
        // Kept for the two-server run with the same kind and number of connections.
        OneServerRates()[std::string(KindName(kind)) + std::to_string(connections)] = fig.perSecond;
        double capacity = 0;
        const std::string cpu = CpuPerRequest(before, after, fig.requests, 1, &capacity);
        OneServerCapacity()[std::string(KindName(kind)) + std::to_string(connections)] = capacity;
        Report(state, label, fig, 0, cpu);
    }
}

void BM_TwoServersBehindNginx(benchmark::State& state, Kind kind, int connections) {
    Announce();
    // Outside the timed loop, and only for the first of these scenarios. From then on the second
    // server keeps running, which is why the one-server scenarios are registered earlier.
    if (Shared().nginxPort == 0) Shared().StartNginx();
    for (auto _ : state) {
        const auto before = Shared().CpuNow();
        const Figures fig = RunLoad(Shared().nginxPort, kind, connections, Seconds());
        const auto after = Shared().CpuNow();
        const std::string label =
            std::string("2 servers behind nginx, ") + KindName(kind) + ", " + std::to_string(connections) + " conn";
        const std::string key = std::string(KindName(kind)) + std::to_string(connections);
        double capacity = 0;
        std::string cpu = CpuPerRequest(before, after, fig.requests, 2, &capacity);
        // Without a one-server run, for example when a filter leaves it out, there is no ratio to
        // print and no division by 0.
        if (OneServerCapacity()[key] > 0) {
            char ratio[96];
            const double r = capacity / OneServerCapacity()[key];
            std::snprintf(ratio, sizeof ratio, ", %.2f x one server's: %s", r, r >= 1.6 ? "met" : "MISSED");
            cpu += ratio;
        }
        Report(state, label, fig, OneServerRates()[key], cpu);
    }
}

// The one-server figures first: the two-server lines compare against them.
#define LG_SCENARIO(fn, kind, conns)                                                                   \
    BENCHMARK_CAPTURE(fn, kind##_##conns, Kind::kind, conns)->Iterations(1)->UseRealTime()->Unit(      \
        benchmark::kMillisecond)
LG_SCENARIO(BM_OneServerOnPostgres, Read, 64);
LG_SCENARIO(BM_OneServerOnPostgres, Read, 1000);
LG_SCENARIO(BM_OneServerOnPostgres, Save, 64);
LG_SCENARIO(BM_OneServerOnPostgres, Save, 1000);
LG_SCENARIO(BM_OneServerOnPostgres, Rank, 64);
LG_SCENARIO(BM_OneServerOnPostgres, Rank, 1000);
LG_SCENARIO(BM_TwoServersBehindNginx, Read, 64);
LG_SCENARIO(BM_TwoServersBehindNginx, Read, 1000);
LG_SCENARIO(BM_TwoServersBehindNginx, Save, 64);
LG_SCENARIO(BM_TwoServersBehindNginx, Save, 1000);
LG_SCENARIO(BM_TwoServersBehindNginx, Rank, 64);
LG_SCENARIO(BM_TwoServersBehindNginx, Rank, 1000);

}  // namespace

int main(int argc, char** argv) {
    // send already asks for no signal; this covers other writes, such as printing to a pipe whose
    // reader has gone.
    signal(SIGPIPE, SIG_IGN);
    rlimit files{};
    // The usual soft limit of 1024 open files is too tight for 1 000 connections plus the rest.
    // Children inherit the raised limit, so this has to happen before the cluster starts; nginx
    // needs it most, with a client and an upstream socket per request.
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
