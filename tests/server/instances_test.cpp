// Two lumigrid-server processes on one PostgreSQL database behind nginx, as deploy/ sets them up:
// saves for the same 1 000 devices go through both, one process is killed with SIGKILL mid-load
// and started again. Every acknowledged save must be in the database, and the rank list nginx
// hands out must be the sort of those rows.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <thread>

#include "child_process.h"
#include "engine/core/json.h"
#include "server/field_rules.h"
#include "server_test_support.h"

namespace lg::server {
namespace {

namespace proto = lg::protocol;
using Clock = std::chrono::steady_clock;

constexpr int kDevices = 1000;
constexpr int kClients = 16;
constexpr const char* kNginx = "/usr/sbin/nginx";

/// Save number n of device d: the point names both, so a row shows which save it holds; the
/// counters give level sums with plenty of ties.
ProgressSave SaveFor(int d, int n) {
    ProgressSave save;
    save.point = 1000000LL * d + n;
    save.level = (d + n) % 1000;
    for (std::size_t i = 0; i < save.counters.size(); ++i) {
        save.counters[i] = static_cast<int>((n * 7 + d * 13 + static_cast<int>(i)) % 5);
    }
    return save;
}

struct Device {
    std::string id;
    std::string key;
    std::string name;
    int acked = 0;    ///< Last save answered 200.
    int unknown = 0;  ///< Last save that got no answer or an error: it may or may not have landed.
};

/// nginx on a loopback port with a generated configuration: a keep-alive pool over the servers.
class Nginx {
public:
    bool Start(const std::filesystem::path& dir, const std::vector<int>& upstreams, std::string* error) {
        port_ = test::FreeLoopbackPort();
        dir_ = dir;
        // As root the workers run as nobody, who must reach the folder for its temporary files.
        chmod(dir.c_str(), 0755);
        std::ofstream conf(dir / "nginx.conf");
        if (geteuid() == 0) conf << "user nobody nogroup;\n";
        conf << "daemon off;\nworker_processes 2;\npid " << (dir / "nginx.pid").string() << ";\n"
             << "error_log " << (dir / "error.log").string() << " warn;\n"
             << "events { worker_connections 1024; }\n"
             << "http {\n  access_log off;\n";
        for (const char* temp : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"}) {
            conf << "  " << temp << "_temp_path " << (dir / temp).string() << ";\n";
        }
        conf << "  upstream lumigrid {\n";
        for (int port : upstreams) conf << "    server 127.0.0.1:" << port << " max_fails=1 fail_timeout=1s;\n";
        conf << "    keepalive 32;\n  }\n"
             << "  server {\n    listen 127.0.0.1:" << port_ << ";\n"
             << "    location /Lumigrid/ {\n      proxy_pass http://lumigrid;\n      proxy_http_version 1.1;\n"
             << "      proxy_set_header Connection \"\";\n      proxy_set_header Host $host;\n    }\n  }\n}\n";
        conf.close();
        if (!process_.Spawn({kNginx, "-p", dir.string(), "-e", (dir / "error.log").string(), "-c",
                             (dir / "nginx.conf").string()},
                            false)) {
            *error = "cannot start nginx";
            return false;
        }
        if (!test::WaitForListener(port_, 10000)) {
            std::ifstream log(dir / "error.log");
            *error = "nginx did not start: " + std::string(std::istreambuf_iterator<char>(log), {});
            return false;
        }
        return true;
    }
    ~Nginx() { process_.Kill(SIGTERM); }
    int port() const { return port_; }

private:
    test::ChildProcess process_;
    std::filesystem::path dir_;
    int port_ = 0;
};

// Runs only where the store under test is PostgreSQL: two processes need a shared store.
TEST(PostgresCluster, TwoInstancesBehindNginxKeepEveryAcknowledgedSaveThroughAKill) {
    ASSERT_EQ(test::StoreUnderTest(), test::StoreKind::Postgres);
    if (access(kNginx, X_OK) != 0) GTEST_SKIP() << "nginx is not installed (scripts/install-deps installs it)";
    test::TestDatabase db;
    test::ScratchDir dir;

    // A device never saved then holds 0 points, told apart from every saved one below. Each
    // server's rank list shows the other's saves only after --rank_cache_ms; 0 here, since the
    // list is compared with the rows right after the load.
    const std::vector<std::string> serverArgs = {"--io_threads", "2", "--threads", "16", "--pool", "8",
                                                 "--new_player_point", "0", "--rank_cache_ms", "0"};
    const int ports[2] = {test::FreeLoopbackPort(), test::FreeLoopbackPort()};
    test::ChildServer servers[2];
    std::string error;
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(servers[i].Spawn(db.ConnectionString(), &error, ports[i], serverArgs)) << error;
    Nginx nginx;
    ASSERT_TRUE(nginx.Start(dir.path(), {ports[0], ports[1]}, &error)) << error;

    std::vector<Device> devices(kDevices);
    for (int d = 0; d < kDevices; ++d) {
        devices[d].id = "device-pair-" + std::to_string(100000 + d);
        devices[d].key = DeviceKey(devices[d].id);
        devices[d].name = "P" + std::to_string(d);
    }
    const auto post = [](test::HttpClient& client, std::string_view path, const test::Fields& fields) {
        return client.Post(std::string(path), test::FormBody(fields), "application/x-www-form-urlencoded");
    };

    std::atomic<bool> stop{false};
    std::atomic<long long> acked{0};
    std::atomic<long long> failed{0};
    std::vector<std::string> failures(kClients);
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            test::HttpClient client("127.0.0.1", nginx.port());
            client.set_read_timeout(10);
            for (int d = c; d < kDevices; d += kClients) {
                const auto res = post(client, proto::kMakeDeviceIdPath, test::RegisterFields(devices[d].id, devices[d].name));
                if (!res || res->status != 200) {
                    failures[c] = "register " + devices[d].id + ": " + (res ? std::to_string(res->status) : "no reply");
                    stop = true;
                    return;
                }
            }
            std::mt19937 rng(77 + c);
            while (!stop) {
                Device& dev = devices[c + kClients * static_cast<int>(rng() % (kDevices / kClients))];
                const int d = static_cast<int>(&dev - devices.data());
                const int n = std::max(dev.acked, dev.unknown) + 1;
                const ProgressSave s = SaveFor(d, n);
                const auto res = post(client, proto::kSavePointPath, test::SaveFields(dev.id, s.point, s.level, s.counters));
                if (res && res->status == 200) {
                    dev.acked = n;
                    ++acked;
                } else {
                    // A 502 from nginx or no reply while a server dies: the save's fate is unknown.
                    dev.unknown = n;
                    ++failed;
                }
            }
        });
    }

    // A while of load, then one server dies mid-flight and comes back on its port.
    // Each phase lasts a little while and sees a number of acknowledgements (bounded either way).
    const auto waitForAcks = [&](long long count) {
        const auto start = Clock::now();
        const auto end = start + std::chrono::seconds(20);
        while ((acked < count || Clock::now() < start + std::chrono::milliseconds(800)) && !stop &&
               Clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    waitForAcks(3000);
    servers[0].Kill();
    const long long atKill = acked;
    waitForAcks(atKill + 2000);
    ASSERT_TRUE(servers[0].Spawn(db.ConnectionString(), &error, ports[0], serverArgs)) << error;
    const long long atRestart = acked;
    waitForAcks(atRestart + 3000);
    stop = true;
    for (auto& t : clients) t.join();
    for (int c = 0; c < kClients; ++c) EXPECT_EQ(failures[c], "") << "client " << c;
    EXPECT_GE(acked.load(), atRestart + 3000) << "the load stalled";

    // Every device's row is its last acknowledged save, or a later one whose answer was lost.
    auto store = db.Open(1);
    ASSERT_TRUE(store);
    const auto rows = store->AllPlayers();
    ASSERT_TRUE(rows.ok()) << rows.error();
    ASSERT_EQ(rows->size(), static_cast<std::size_t>(kDevices));
    long long saved = 0;
    std::map<std::string, int> byKey;
    for (int d = 0; d < kDevices; ++d) byKey[devices[d].key] = d;
    for (const PlayerRecord& row : *rows) {
        ASSERT_EQ(byKey.count(row.deviceKey), 1u) << row.name;
        const int d = byKey[row.deviceKey];
        const Device& dev = devices[d];
        const int held = static_cast<int>(row.point - 1000000LL * d);
        ASSERT_TRUE(row.point == 0 || (held > 0 && held < 1000000)) << dev.id << " holds point " << row.point;
        if (row.point == 0) {
            ASSERT_EQ(row.levelSum, 0) << dev.id;
        }
        if (row.point != 0) {
            const ProgressSave expected = SaveFor(d, held);
            EXPECT_EQ(row.level, expected.level) << dev.id;
            EXPECT_EQ(row.counters, expected.counters) << dev.id;
        }
        const int holds = row.point == 0 ? 0 : held;
        EXPECT_TRUE(holds == dev.acked || (dev.unknown > dev.acked && holds == dev.unknown))
            << dev.id << " holds save " << holds << ", last acknowledged " << dev.acked << ", unanswered "
            << dev.unknown;
        saved += holds != 0;
    }
    EXPECT_GT(saved, kDevices / 2);

    // The rank list, through nginx, is the first 100 of those rows by sum, date and id.
    std::vector<PlayerRecord> sorted = *rows;
    std::sort(sorted.begin(), sorted.end(), [](const PlayerRecord& a, const PlayerRecord& b) {
        if (a.levelSum != b.levelSum) return a.levelSum > b.levelSum;
        if (a.rankDateMs != b.rankDateMs) return a.rankDateMs < b.rankDateMs;
        return a.id < b.id;
    });
    test::HttpClient client("127.0.0.1", nginx.port());
    for (int ask = 0; ask < 2; ++ask) {  // once from each server
        const auto res = client.Get(std::string(proto::kRankPath));
        ASSERT_TRUE(res && res->status == 200);
        const auto rank = JsonNode::Parse(res->body);
        ASSERT_TRUE(rank.ok());
        ASSERT_EQ(rank->Count(), proto::kMaxRankRows);
        for (int i = 0; i < proto::kMaxRankRows; ++i) {
            EXPECT_EQ((*rank)[i]["name"].AsString(), sorted[i].name) << "position " << i;
            EXPECT_EQ((*rank)[i]["level_sum"].AsInt64(), sorted[i].levelSum) << "position " << i;
        }
    }
    std::printf("%lld saves acknowledged, %lld unanswered around the kill\n", acked.load(), failed.load());
}

}  // namespace
}  // namespace lg::server
