// The real lumigrid-server program, killed with SIGKILL at random moments while clients save, 200
// times over on one database: every acknowledged save must still be there, every row whole (all
// its fields from one save), and the database must pass its integrity check each time.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <random>
#include <thread>

#include "protocol/category_levels.h"
#include "server/field_rules.h"
#include "child_process.h"
#include "server_test_support.h"

extern char** environ;

namespace lg::server {
namespace {

namespace proto = lg::protocol;

constexpr int kKills = 200;
constexpr int kClients = 8;
constexpr int kDevicesPerClient = 4;

/// Save number n of a device: every field is derived from n, so a row mixing two saves shows.
ProgressSave SaveNumber(int n) {
    ProgressSave save;
    save.point = 1000000LL * n + 7;
    save.level = n % 1000;
    // Progress grows with n up to each category's levels; the point tells the saves apart.
    for (std::size_t i = 0; i < save.counters.size(); ++i) {
        save.counters[i] = std::min(protocol::kCategoryLevelCounts[i], n + static_cast<int>(i));
    }
    return save;
}

/// Which save a row holds, or -1 when its fields do not all come from one save.
int SaveNumberOf(const PlayerRecord& row) {
    if (row.point == 0 && row.level == 0) {
        for (auto c : row.counters) {
            if (c != 0) return -1;
        }
        return 0;  // never saved
    }
    const int n = static_cast<int>((row.point - 7) / 1000000LL);
    const ProgressSave expected = SaveNumber(n);
    if (n < 1 || row.point != expected.point || row.level != expected.level || row.counters != expected.counters) {
        return -1;
    }
    return n;
}

struct Device {
    std::string id;
    std::string key;
    int acked = 0;                  ///< Last save the server acknowledged.
    std::atomic<int> inFlight{0};   ///< A save sent but not answered (0: none).
};

TEST(GameServerCrash, AcknowledgedSavesSurviveTwoHundredKills) {
    test::TestDatabase db;
    const std::string database = db.ConnectionString();
    std::vector<Device> devices(kClients * kDevicesPerClient);
    {
        auto store = db.Open();
        ASSERT_TRUE(store);
        for (std::size_t d = 0; d < devices.size(); ++d) {
            devices[d].id = "device-crash-" + std::to_string(1000 + d);
            devices[d].key = DeviceKey(devices[d].id);
            ASSERT_TRUE(store->Register(devices[d].key, "C" + std::to_string(d), 0, 1).ok());
        }
    }
    std::mt19937 rng(20240305);
    long long totalAcked = 0;
    for (int round = 0; round < kKills; ++round) {
        test::ChildServer child;
        std::string error;
        ASSERT_TRUE(child.Spawn(database, &error, 0,
                                {"--threads", std::to_string(kClients + 4), "--io_threads", "2", "--pool", "4",
                                 "--coin_allowance", "2000000000", "--rate_limits", "off"}))
            << "round " << round << ": " << error;

        std::atomic<bool> stop{false};
        std::mutex progressMutex;
        std::condition_variable progress;
        long long acked = 0;
        int clientsEnded = 0;
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; ++c) {
            clients.emplace_back([&, c] {
                struct EndNotice {
                    std::mutex& m;
                    std::condition_variable& cv;
                    int& ended;
                    ~EndNotice() {
                        std::lock_guard lock(m);
                        ++ended;
                        cv.notify_all();
                    }
                } endNotice{progressMutex, progress, clientsEnded};
                test::HttpClient client("127.0.0.1", child.port());
                client.set_keep_alive(true);
                client.set_tcp_nodelay(true);
                client.set_read_timeout(10, 0);
                for (int i = 0; !stop; ++i) {
                    Device& d = devices[c * kDevicesPerClient + i % kDevicesPerClient];
                    const int n = d.acked + 1;
                    const ProgressSave s = SaveNumber(n);
                    d.inFlight = n;
                    const auto res = client.Post(std::string(proto::kSavePointPath),
                                                 test::FormBody(test::SaveFields(d.id, s.point, s.level, s.counters)),
                                                 "application/x-www-form-urlencoded");
                    if (!res) return;  // the server is gone; this save may or may not have landed
                    if (res->status != 200) {
                        ADD_FAILURE() << "save refused: " << res->status << " " << res->body;
                        return;
                    }
                    d.acked = n;
                    d.inFlight = 0;
                    std::lock_guard lock(progressMutex);
                    ++acked;
                    progress.notify_all();
                }
            });
        }
        // A random moment: after a random number of acknowledged saves (sometimes none), with the
        // other clients' saves in every stage of being written.
        const long long killAfter = static_cast<long long>(rng() % 160);
        {
            std::unique_lock lock(progressMutex);
            progress.wait_for(lock, std::chrono::seconds(20),
                              [&] { return acked >= killAfter || clientsEnded == kClients; });
        }
        child.Kill();
        stop = true;
        for (auto& t : clients) t.join();
        totalAcked += acked;

        // Reopening recovers from the write-ahead log, as the next server start would.
        auto store = db.Open(1);
        ASSERT_TRUE(store) << "round " << round;
        ASSERT_TRUE(store->CheckIntegrity().ok()) << "round " << round << ": " << store->CheckIntegrity().error();
        for (Device& d : devices) {
            const auto row = store->Find(d.key);
            ASSERT_TRUE(row.ok() && row->has_value()) << d.id;
            const int held = SaveNumberOf(**row);
            const int pending = d.inFlight.load();
            ASSERT_NE(held, -1) << "round " << round << ": torn row for " << d.id;
            ASSERT_TRUE(held == d.acked || (pending != 0 && held == pending))
                << "round " << round << ": " << d.id << " holds save " << held << ", last acknowledged "
                << d.acked << ", in flight " << pending;
            d.acked = held;  // a save that landed before the kill counts from now on
            d.inFlight = 0;
        }
    }
    EXPECT_GT(totalAcked, 0);
}

}  // namespace
}  // namespace lg::server
