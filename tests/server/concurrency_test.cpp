// Many clients at once: 64 threads and 1 000 devices, saves and reads interleaved for a bounded
// time. Each thread owns its devices, so "the last acknowledged save" of a device is well defined;
// afterwards every row must be exactly that save, and the rank list a sort of the rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <latch>
#include <random>
#include <thread>

#include "engine/core/json.h"
#include "protocol/category_levels.h"
#include "server/field_rules.h"
#include "server_test_support.h"

namespace lg::server {
namespace {

namespace proto = lg::protocol;
using test::FormBody;
using test::RegisterFields;
using test::SaveFields;

// Also the latch's count and the stride by which devices are dealt out, so the three cannot drift
// apart.
constexpr int kThreads = 64;
// Must be at least kThreads, or a thread would own no device and the modulo by mine.size() would
// divide by zero. It must also reach kMaxRankRows, because the final check expects a full rank
// list.
constexpr int kDevices = 1000;
constexpr auto kRunFor = std::chrono::milliseconds(1500);

// What the server should hold for one device. There is no lock: only the owning thread touches an
// entry while the workers run, and the main thread reads it after joining them.
struct DeviceModel {
    std::string id;
    std::string name;
    long long point = 0;
    int level = 0;
    CategoryCounters counters{};
    // Feeds the number in generated names; it is never compared with the server.
    int saves = 0;
    std::string secret;
};

// Adding to 100000 keeps every id the same length, from 100000 for device 0 to 100999 for device
// 999.
std::string DeviceId(int d) {
    std::string id = "device-load-";
    id += std::to_string(100000 + d);
    return id;
}

test::HttpResult PostForm(test::HttpClient& client, std::string_view path, const test::Fields& fields) {
    return client.Post(std::string(path), FormBody(fields), "application/x-www-form-urlencoded");
}

/// Compares a point reply with the model; returns a description of the first difference.
std::string Mismatch(const JsonNode& r, const DeviceModel& m) {
    if (r["name"].AsString() != m.name) return "name " + r["name"].AsString() + " != " + m.name;
    // Compared as text, so a point of up to 63 bits needs no conversion on the way.
    if (r["point"].AsString() != std::to_string(m.point)) return "point " + r["point"].AsString();
    if (r["level"].AsInt() != m.level) return "level " + r["level"].AsString();
    for (std::size_t i = 0; i < proto::kCategoryCount; ++i) {
        if (r[proto::kCounterFields[i]].AsInt() != m.counters[i]) return std::string(proto::kCounterFields[i]);
    }
    return {};
}

TEST(GameServerConcurrency, EveryRowIsItsLastAcknowledgedSaveAndTheRankListIsTheirSort) {
    ServerSettings settings;
    settings.threads = kThreads;  // every client may have a write in flight
    settings.coinAllowance = INT64_MAX;  // coins jump at random here; the rules have tests of their own
    test::ServerHarness h(settings);

    std::vector<DeviceModel> devices(kDevices);
    for (int d = 0; d < kDevices; ++d) {
        devices[d].id = DeviceId(d);
        devices[d].name = "N" + std::to_string(d);
    }
    // Set by the first failure in any thread, so the others end their loops early instead of
    // running out the time.
    std::atomic<bool> stop{false};
    std::atomic<long long> acknowledged{0};
    std::atomic<long long> reads{0};
    // One slot per thread, each written only by its own thread and read after the join, so no
    // mutex is needed.
    std::vector<std::string> failures(kThreads);
    std::latch allRegistered(kThreads);

    const auto worker = [&](int t) {
        test::HttpClient client("127.0.0.1", h.server().Port());
        client.set_keep_alive(true);
        client.set_tcp_nodelay(true);
        client.set_read_timeout(20, 0);
        // A fixed seed per thread repeats its sequence of choices from run to run; how the threads
        // interleave still varies.
        std::mt19937_64 rng(1234 + t);
        std::vector<int> mine;
        // Deals devices out by stride: thread 3 owns 3, 67, 131 and so on. With 1000 devices the
        // first 40 threads get 16 and the other 24 get 15.
        for (int d = t; d < kDevices; d += kThreads) mine.push_back(d);
        // Keeps only the thread's first message, since later ones may just follow from it.
        const auto fail = [&](const std::string& what) {
            if (failures[t].empty()) failures[t] = what;
            stop = true;
        };
        bool registered = true;
        for (int d : mine) {
            const auto res = PostForm(client, proto::kMakeDeviceIdPath, RegisterFields(devices[d].id, devices[d].name));
            if (!res || res->status != 200) {
                fail("register " + devices[d].id);
                // Leaves the loop rather than the function: a thread that returned here would
                // never arrive at the latch, and all the others would wait forever.
                registered = false;
                break;
            }
            devices[d].secret = test::ServerHarness::SecretOf(res->body);
        }
        // Every device exists before anyone reads a foreign one.
        allRegistered.arrive_and_wait();
        if (!registered) return;
        // The clock starts after the latch, so time spent registering does not shorten the mixed
        // load.
        const auto start = std::chrono::steady_clock::now();
        while (!stop && std::chrono::steady_clock::now() - start < kRunFor) {
            DeviceModel& m = devices[mine[rng() % mine.size()]];
            // Shares out the work: 45 in 100 are saves, 5 renames, 35 reads of an own device, 10
            // reads of a random device and 5 rank lists.
            const int roll = static_cast<int>(rng() % 100);
            if (roll < 45) {
                // Changes go to a copy, so the model stays at the last acknowledged state until
                // the reply is in.
                DeviceModel next = m;
                // The first shift clears the sign bit; the second, by 0 to 62, spreads the sizes.
                // A shift of 62 leaves 0 or 1, a shift of 0 the full 63 bits. Without it nearly
                // all points would be huge.
                next.point = static_cast<long long>((rng() >> 1) >> (rng() % 63));
                next.level = static_cast<int>(rng() % (proto::kMaxPlayerLevel + 1));
                // Progress only grows, and never past a category's levels.
                for (std::size_t i = 0; i < next.counters.size(); ++i) {
                    // Adds 0 to 2 levels and stops at the category's limit, so a counter already
                    // there stays put.
                    next.counters[i] = std::min(proto::kCategoryLevelCounts[i], next.counters[i] + static_cast<int>(rng() % 3));
                }
                test::Fields fields = SaveFields(m.id, next.point, next.level, next.counters);
                fields.emplace_back(std::string(proto::kFieldDeviceSecret), m.secret);
                const auto res = PostForm(client, proto::kSavePointPath, fields);
                if (!res || res->status != 200) return fail("save " + m.id);
                next.saves = m.saves + 1;
                m = next;  // acknowledged: from here on this is what the server must hold
                ++acknowledged;
            } else if (roll < 50) {
                // The counter moves on with saves and renames alike, so a device never gets its
                // own earlier name again and a stale name shows in the next read. mine[0] equals
                // the thread's number.
                const std::string name = "N" + std::to_string(mine[0]) + "-" + std::to_string(m.saves++);
                const auto res = PostForm(client, proto::kSaveNamePath,
                                          {{"device_uid", m.id}, {"user_name", name}, {"device_secret", m.secret}});
                if (!res || res->status != 200) return fail("name " + m.id);
                m.name = name;
                ++acknowledged;
            } else if (roll < 85) {
                const auto res = PostForm(client, proto::kGetPointPath, {{"Device_uid", m.id}});
                if (!res || res->status != 200) return fail("read " + m.id);
                // The reply is an array whose first element is the record. The exact comparison
                // holds because no other thread writes this device and this one has no request
                // outstanding.
                const auto doc = JsonNode::Parse(res->body);
                // A read after an acknowledged save sees that save.
                const std::string diff = doc.ok() ? Mismatch((*doc)[0], m) : "unparsable";
                if (!diff.empty()) return fail("read " + m.id + ": " + diff);
                ++reads;
            } else if (roll < 95) {
                // Somebody else's device: just a well-formed record.
                const auto res = PostForm(client, proto::kGetPointPath, {{"Device_uid", DeviceId(static_cast<int>(rng() % kDevices))}});
                // The values cannot be checked here: the owner may be saving at this moment, and
                // reading its model from this thread would be a data race.
                if (!res || res->status != 200 || res->body.find("\"point\"") == std::string::npos) {
                    return fail("foreign read");
                }
                ++reads;
            } else {
                const auto res = client.Get(std::string(proto::kRankPath));
                if (!res || res->status != 200) return fail("rank");
                const auto doc = JsonNode::Parse(res->body);
                if (!doc.ok() || doc->Count() > proto::kMaxRankRows) return fail("rank shape");
                // Compares neighbours, starting at the second row, so an empty or one-row list
                // passes; equal sums are allowed.
                for (int i = 1; i < doc->Count(); ++i) {
                    if ((*doc)[i]["level_sum"].AsInt64() > (*doc)[i - 1]["level_sum"].AsInt64()) return fail("rank order");
                }
                ++reads;
            }
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) threads.emplace_back(worker, t);
    // After the joins the main thread may read models and failures without locking, and no more
    // writes come in.
    for (auto& th : threads) th.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(failures[t], "") << "thread " << t;
    // Guards against a run that passes only because nothing was saved or read.
    ASSERT_GT(acknowledged.load(), 0);
    ASSERT_GT(reads.load(), 0);

    // Every device's final row is its last acknowledged save.
    const auto players = h.store().AllPlayers();
    ASSERT_TRUE(players.ok());
    // An exact count shows a lost registration as well as a doubled row.
    ASSERT_EQ(players->size(), static_cast<std::size_t>(kDevices));
    for (const DeviceModel& m : devices) {
        const auto res = h.Post(proto::kGetPointPath, {{"Device_uid", m.id}});
        ASSERT_EQ(res->status, 200);
        EXPECT_EQ(Mismatch((*JsonNode::Parse(res->body))[0], m), "") << m.id;
        // Mismatch does not look at the level sum, so the stored one is read from the row and
        // compared with the model's counters added up.
        const auto row = h.store().Find(DeviceKey(m.id));
        std::int64_t sum = 0;
        for (auto c : m.counters) sum += c;
        EXPECT_EQ((*row)->levelSum, sum) << m.id;
    }

    // The rank list is the first 100 of the rows sorted by sum, date and id.
    std::vector<PlayerRecord> sorted = *players;
    // Higher sum first, then the earlier date, then the smaller id. The id settles remaining ties,
    // so the expected order is a single one even when sums and dates agree.
    std::sort(sorted.begin(), sorted.end(), [](const PlayerRecord& a, const PlayerRecord& b) {
        if (a.levelSum != b.levelSum) return a.levelSum > b.levelSum;
        if (a.rankDateMs != b.rankDateMs) return a.rankDateMs < b.rankDateMs;
        return a.id < b.id;
    });
    const auto rank = JsonNode::Parse(h.Get(proto::kRankPath)->body);
    ASSERT_TRUE(rank.ok());
    ASSERT_EQ(rank->Count(), proto::kMaxRankRows);
    for (int i = 0; i < proto::kMaxRankRows; ++i) {
        EXPECT_EQ((*rank)[i]["name"].AsString(), sorted[i].name) << "position " << i;
        EXPECT_EQ((*rank)[i]["level_sum"].AsInt64(), sorted[i].levelSum) << "position " << i;
    }
}

}  // namespace
}  // namespace lg::server
