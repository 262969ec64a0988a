// The server under many connections: a thousand busy and ten thousand idle at once, slow clients
// beside a normal load, and an open-loop overload at twice what it can serve. Each run is short
// and bounded; the timings are printed and asserted only loosely (the benchmark holds the goals),
// since the suite runs on small shared machines. They run alone (RUN_SERIAL), so that the rest
// of the suite does not share their cores.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "server/field_rules.h"
#include "server/child_process.h"
#include "server/load_driver.h"
#include "server/server_test_support.h"

namespace lg::server {
namespace {

namespace proto = lg::protocol;
using test::LoadPlan;
using test::LoadStats;
using test::RawSocket;
using test::RequestBytes;
using Clock = std::chrono::steady_clock;

constexpr const char* kForm = "application/x-www-form-urlencoded";

// A sanitizer build is many times slower and keeps shadow memory: there only correctness is
// checked, and the figures are printed.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kTimed = false;
#else
constexpr bool kTimed = true;
#endif

std::string DeviceId(int i) { return "device-load-" + std::to_string(100000 + i); }

std::string GetPoint(int device) {
    return RequestBytes("POST", proto::kGetPointPath, "Device_uid=" + DeviceId(device), kForm);
}

std::string Register(int device) {
    return RequestBytes("POST", proto::kMakeDeviceIdPath, test::FormBody(test::RegisterFields(DeviceId(device), "L")),
                        kForm);
}

/// Reads, rank lists and the system info in turn, each connection on its own device.
std::string ReadMix(int connection, long long n) {
    switch (n % 4) {
        case 0:
        case 1: return GetPoint(connection);
        case 2: return RequestBytes("GET", proto::kRankPath);
        default: return RequestBytes("GET", proto::kGetSystemInfoPath);
    }
}

/// Resident memory of a process in MB ("VmRSS", or the peak "VmHWM").
double MemoryMb(const std::string& pid, const char* key) {
    std::ifstream in("/proc/" + pid + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) == 0) return std::stod(line.substr(std::string(key).size() + 1)) / 1024.0;
    }
    return 0;
}

/// A server on a scratch SQLite file, quiet.
class LocalServer {
public:
    explicit LocalServer(ServerSettings settings) {
        settings.database = dir_.File("players.db");
        settings.log = [](ServerLogLevel, const std::string&) {};
        std::string error;
        EXPECT_TRUE(server_.Start(settings, &error)) << error;
    }
    GameServer& server() { return server_; }
    PlayerStore& store() { return *server_.Store(); }

private:
    test::ScratchDir dir_;
    GameServer server_;
};

void Print(const char* label, const LoadStats& s) {
    std::printf("%-34s %8.0f req/s  p50 %7.2f ms  p99 %7.2f ms  ok %lld  503 %lld  other %lld  failed %lld\n", label,
                s.PerSecond(), s.P50(), s.P99(), s.ok, s.busy, s.otherStatus, s.failed);
    std::fflush(stdout);
}

TEST(ServerLoad, AThousandBusyAndTenThousandIdleConnectionsAreAllAnswered) {
    int idleCount = 10000;
    constexpr int kBusy = 1000;
    const long files = test::RaiseFileLimit();
    if (files < idleCount + kBusy + 500) {
        idleCount = static_cast<int>(files) - kBusy - 500;
        std::printf("open-file limit %ld: %d idle connections instead of 10000\n", files, idleCount);
    }
    ASSERT_GT(idleCount, 0);
    test::ScratchDir dir;
    test::ChildServer child;
    std::string error;
    ASSERT_TRUE(child.Spawn(dir.File("players.db"), &error, 0,
                            {"--io_threads", "2", "--max_connections", "30000", "--max_connections_per_address",
                             "30000", "--header_timeout_ms", "120000", "--idle_timeout_ms", "120000",
                             "--rate_limits", "off"}))
        << error;
    // The idle ones come from ten loopback addresses, so that no address runs out of ports.
    std::vector<RawSocket> idle(static_cast<std::size_t>(idleCount));
    for (int i = 0; i < idleCount; ++i) {
        const std::string from = "127.0.0." + std::to_string(2 + i % 10);
        ASSERT_TRUE(idle[static_cast<std::size_t>(i)].Connect(child.port(), from.c_str())) << "idle " << i;
    }
    // Registration first, so that every read finds its device.
    LoadPlan setup;
    setup.port = child.port();
    setup.connections = kBusy;
    setup.seconds = 0.001;
    setup.request = [](int connection, long long) { return Register(connection); };
    const LoadStats registered = test::RunLoad(setup);
    ASSERT_EQ(registered.ok, kBusy);

    LoadPlan plan;
    plan.port = child.port();
    plan.connections = kBusy;
    plan.seconds = 2.0;
    plan.request = ReadMix;
    const LoadStats reads = test::RunLoad(plan);
    Print("1 000 busy beside 10 000 idle", reads);
    EXPECT_EQ(reads.failed, 0);
    EXPECT_EQ(reads.busy + reads.otherStatus, 0);
    EXPECT_GT(reads.ok, kBusy);
    if (kTimed) {
        // The goal is 10 ms (see the benchmark for real figures); this only catches a stall.
        EXPECT_LT(reads.P99(), 5000.0);
    }

    // Every idle connection is still open and answered now.
    for (auto& s : idle) ASSERT_TRUE(s.Send(RequestBytes("GET", proto::kGetSystemInfoPath)));
    int answered = 0;
    for (auto& s : idle) {
        const auto res = s.ReadReply(10000);
        answered += res && res->status == 200;
    }
    EXPECT_EQ(answered, idleCount);
    std::printf("server resident memory with %d connections: %.0f MB (peak %.0f MB)\n", idleCount + kBusy,
                MemoryMb(std::to_string(child.pid()), "VmRSS:"), MemoryMb(std::to_string(child.pid()), "VmHWM:"));
}

/// One slow client: what it sends at once, what it trickles, and when it must be closed.
struct Slow {
    RawSocket socket;
    std::string trickle;
    Clock::time_point opened;
    long long closedAfterMs = -1;
};

TEST(ServerLoad, SlowClientsAreClosedAtTheirLimitsAndOthersHardlyNotice) {
    constexpr int kLimitMs = 1000;
    constexpr int kClients = 64;
    ServerSettings settings;
    settings.ioThreads = 2;
    settings.headerTimeoutMs = kLimitMs;
    settings.bodyTimeoutMs = kLimitMs;
    settings.maxConnectionsPerAddress = 1000;  // every client here is on 127.0.0.1
    LocalServer h(settings);
    for (int d = 0; d < kClients; ++d) ASSERT_TRUE(h.store().Register(DeviceKey(DeviceId(d)), "S", 0, 1).ok());
    LoadPlan plan;
    plan.port = h.server().Port();
    plan.connections = kClients;
    plan.seconds = 1.5;
    plan.request = [](int connection, long long) { return GetPoint(connection); };
    const LoadStats alone = test::RunLoad(plan);
    Print("64 clients alone", alone);

    // 200 slow ones: half a request line then silence; a header line every 200 ms; a body byte
    // every 200 ms.
    std::vector<Slow> slow(200);
    for (std::size_t i = 0; i < slow.size(); ++i) {
        Slow& s = slow[i];
        ASSERT_TRUE(s.socket.Connect(h.server().Port()));
        s.opened = Clock::now();
        if (i % 3 == 0) {
            ASSERT_TRUE(s.socket.Send("POST /Lumigrid/ws_get_po"));
        } else if (i % 3 == 1) {
            ASSERT_TRUE(s.socket.Send("POST /Lumigrid/ws_get_point_category.php HTTP/1.1\r\n"));
            s.trickle = "X-Slow: 1\r\n";
        } else {
            ASSERT_TRUE(s.socket.Send(
                "POST /Lumigrid/ws_get_point_category.php HTTP/1.1\r\nHost: x\r\nContent-Length: 60\r\n\r\nDevice_uid="));
            s.trickle = "x";
        }
    }
    std::thread trickler([&] {
        const auto end = Clock::now() + std::chrono::seconds(10);
        int open = static_cast<int>(slow.size());
        for (int round = 0; open > 0 && Clock::now() < end; ++round) {
            for (Slow& s : slow) {
                if (s.closedAfterMs >= 0) continue;
                const bool ended = s.socket.ClosedNow() || (round % 20 == 0 && !s.trickle.empty() &&
                                                                !s.socket.Send(s.trickle));
                if (ended) {
                    s.closedAfterMs =
                        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - s.opened).count();
                    s.socket.Close();
                    --open;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    const LoadStats beside = test::RunLoad(plan);
    trickler.join();
    Print("64 clients beside 200 slow ones", beside);
    EXPECT_EQ(beside.failed, 0);
    EXPECT_EQ(beside.busy + beside.otherStatus, 0);
    // Within 2x is the goal (the benchmark measures it); on a loaded two-core machine only a wide
    // margin is safe to assert: slow clients must not stall the others for a whole second.
    if (kTimed) {
        EXPECT_LE(beside.P99(), 4.0 * alone.P99() + 1000.0);
    }
    for (std::size_t i = 0; i < slow.size(); ++i) {
        EXPECT_GE(slow[i].closedAfterMs, kLimitMs - 100) << "slow client " << i;
        // The close itself is prompt; the margin is for a loaded machine noticing it.
        EXPECT_LE(slow[i].closedAfterMs, kLimitMs + 5000) << "slow client " << i;
    }
}

TEST(ServerLoad, AtTwiceItsCapacityTheServerShedsQuicklyAndStaysSmall) {
    constexpr int kDevices = 1000;
    ServerSettings settings;
    settings.ioThreads = 2;
    settings.readers = 2;
    settings.queue = 64;
    settings.maxConnectionsPerAddress = 2000;  // every client here is on 127.0.0.1
    LocalServer h(settings);
    for (int d = 0; d < kDevices; ++d) ASSERT_TRUE(h.store().Register(DeviceKey(DeviceId(d)), "O", 0, 1).ok());
    LoadPlan closed;
    closed.port = h.server().Port();
    closed.connections = 64;
    closed.seconds = 1.0;
    closed.request = [](int connection, long long n) { return GetPoint((connection * 7 + static_cast<int>(n)) % kDevices); };
    const LoadStats capacity = test::RunLoad(closed);
    Print("capacity (64 closed-loop clients)", capacity);
    ASSERT_GT(capacity.ok, 0);

    std::atomic<bool> measuring{true};
    double peakMb = 0;
    std::thread sampler([&] {
        while (measuring) {
            peakMb = std::max(peakMb, MemoryMb("self", "VmRSS:"));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    LoadPlan open = closed;
    open.connections = 1000;
    open.seconds = 2.0;
    open.ratePerSecond = 2.0 * capacity.PerSecond();
    const LoadStats over = test::RunLoad(open);
    measuring = false;
    sampler.join();
    Print("open loop at twice that", over);
    std::vector<float> accepted;
    {
        // Latencies of the requests that were served, apart from the 503s.
        std::vector<float> all = over.latencyMs;
        std::vector<float> busy = over.busyMs;
        std::sort(all.begin(), all.end());
        std::sort(busy.begin(), busy.end());
        std::set_difference(all.begin(), all.end(), busy.begin(), busy.end(), std::back_inserter(accepted));
    }
    std::printf("503 replies %lld: p99 %.2f ms; served %lld: p99 %.2f ms; not sent (client side) %lld; "
                "peak resident memory %.0f MB\n",
                over.busy, LoadStats::Percentile(over.busyMs, 99), over.ok, LoadStats::Percentile(accepted, 99),
                over.unsent, peakMb);
    EXPECT_EQ(over.failed, 0);
    EXPECT_EQ(over.otherStatus, 0);
    EXPECT_GT(over.ok, 0);
    if (kTimed) {
        if (over.busy > 0) {
            // Goal: 5 ms; a 503 that waits seconds is queued rather than shed.
            EXPECT_LT(LoadStats::Percentile(over.busyMs, 99), 3000.0);
        }
        EXPECT_LT(LoadStats::Percentile(accepted, 99), 5000.0);  // goal: 20 ms
        EXPECT_LT(peakMb, 200.0);
    }
}

}  // namespace
}  // namespace lg::server
