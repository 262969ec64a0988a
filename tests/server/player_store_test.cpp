// What every player store promises, run on the store under test (SQLite, or PostgreSQL when
// LUMIGRID_TEST_STORE=postgresql): the same answer for every operation, ties in the rank list
// included, and every acknowledged write kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "server/field_rules.h"
#include "server/open_player_store.h"
#include "server/postgres_player_store.h"
#include "test_database.h"

namespace lg::server {
namespace {

using test::TestDatabase;

// Consecutive counters all differ, so two columns swapped or one left out would show in a
// comparison. With 38 counters the level sum is 38 * base + 703, where 703 is 0 + 1 + ... + 37.
CategoryCounters Counters(int base) {
    CategoryCounters c{};
    for (std::size_t i = 0; i < c.size(); ++i) c[i] = base + static_cast<int>(i);
    return c;
}

// For opening a store through OpenPlayerStore itself, where the test needs the returned error and
// not just a store.
ServerSettings Settings(const TestDatabase& db) {
    ServerSettings s;
    s.database = db.ConnectionString();
    s.readers = 2;
    s.poolConnections = 2;
    return s;
}

TEST(PlayerStore, RegistersSavesAndFindsAPlayer) {
    TestDatabase db;
    auto store = db.Open();
    ASSERT_TRUE(store);
    const std::string key = DeviceKey("device-0000000001");

    EXPECT_EQ(*store->Register(key, "Ann", 0, 1000), WriteOutcome::Created);
    auto found = store->Find(key);
    ASSERT_TRUE(found.ok() && found->has_value());
    EXPECT_EQ((*found)->name, "Ann");
    EXPECT_EQ((*found)->point, 0);
    // Until the level sum first changes, the registration date serves as the rank date.
    EXPECT_EQ((*found)->rankDateMs, 1000);

    // The point may be negative and must come back with its sign.
    ProgressSave save{-42, 7, Counters(1)};
    EXPECT_EQ(*store->SaveProgress(key, save, 2000), WriteOutcome::Updated);
    found = store->Find(key);
    EXPECT_EQ((*found)->point, -42);
    EXPECT_EQ((*found)->level, 7);
    EXPECT_EQ((*found)->counters, Counters(1));
    // 38 + 703 = 741 for counters running from 1 to 38.
    EXPECT_EQ((*found)->levelSum, 38 * 1 + 37 * 38 / 2);
    EXPECT_EQ((*found)->rankDateMs, 2000);

    // Registering again refreshes the name only.
    EXPECT_EQ(*store->Register(key, "Annie", 3, 3000), WriteOutcome::Updated);
    found = store->Find(key);
    EXPECT_EQ((*found)->name, "Annie");
    // The second registration passed platform 3, but the platform of the first one stays.
    EXPECT_EQ((*found)->platformType, 0);
    EXPECT_EQ((*found)->counters, Counters(1));

    EXPECT_EQ(*store->SaveName(key, "Bo"), WriteOutcome::Updated);
    EXPECT_EQ(*store->RecordMoreGame(key, 4000), WriteOutcome::Updated);
    found = store->Find(key);
    EXPECT_EQ((*found)->name, "Bo");
    EXPECT_EQ((*found)->moreGameCount, 1);
}

TEST(PlayerStore, ANewPlayerStartsWithTheGivenPointAndRegisteringAgainKeepsTheSavedOne) {
    TestDatabase db;
    auto store = db.Open();
    ASSERT_TRUE(store);
    int n = 0;
    // Zero, an ordinary value and the largest 64-bit one, which would come back changed if the
    // store passed it through a narrower or floating type.
    for (const std::int64_t start : {std::int64_t{0}, std::int64_t{50}, INT64_MAX}) {
        SCOPED_TRACE(start);
        // The counter moves on twice per round, so the three rounds use six different devices in
        // one database.
        const std::string fresh = DeviceKey("device-start-" + std::to_string(n++));
        const std::string saved = DeviceKey("device-start-" + std::to_string(n++));
        // The last argument is the starting point. One device keeps it untouched, the other saves
        // over it, and both are then registered again.
        ASSERT_EQ(*store->Register(fresh, "New", 0, 1, start), WriteOutcome::Created);
        ASSERT_EQ(*store->Register(saved, "Old", 0, 1, start), WriteOutcome::Created);
        EXPECT_EQ((*store->Find(fresh))->point, start);
        EXPECT_EQ((*store->Find(saved))->point, start);

        // A name refresh with a different starting point changes neither the untouched nor the saved point.
        store->SaveProgress(saved, {7, 1, Counters(0)}, 2);
        // The second starting point must differ from the first to prove anything: 0 becomes 1 and
        // 50 becomes 51, but the largest value goes down by one, since adding to it would
        // overflow.
        EXPECT_EQ(*store->Register(fresh, "Newer", 0, 3, start + (start == INT64_MAX ? -1 : 1)),
                  WriteOutcome::Updated);
        EXPECT_EQ(*store->Register(saved, "Older", 0, 3, 999), WriteOutcome::Updated);
        EXPECT_EQ((*store->Find(fresh))->point, start);
        // Neither the original start nor the 999 of the second registration may replace the saved
        // 7.
        EXPECT_EQ((*store->Find(saved))->point, 7);
        EXPECT_EQ((*store->Find(saved))->name, "Older");
    }
}

TEST(PlayerStore, RankDateMovesOnlyWhenTheLevelSumChanges) {
    TestDatabase db;
    auto store = db.Open();
    ASSERT_TRUE(store);
    const std::string key = DeviceKey("device-0000000001");
    store->Register(key, "Ann", 0, 1000);
    // Counters(0) already sums to 703, not 0, so this first save changes the sum and moves the
    // date from 1000 to 2000.
    store->SaveProgress(key, {5, 1, Counters(0)}, 2000);
    store->SaveProgress(key, {99, 2, Counters(0)}, 3000);  // coins only: the rank date stays
    EXPECT_EQ((*store->Find(key))->rankDateMs, 2000);
    // The sum goes from 703 to 741, so the date moves again.
    store->SaveProgress(key, {99, 2, Counters(1)}, 4000);
    EXPECT_EQ((*store->Find(key))->rankDateMs, 4000);
}

TEST(PlayerStore, WritesForAnUnknownDeviceCreateNothing) {
    TestDatabase db;
    auto store = db.Open();
    ASSERT_TRUE(store);
    const std::string key = DeviceKey("never-registered");
    EXPECT_EQ(*store->SaveProgress(key, {1, 1, Counters(1)}, 1), WriteOutcome::UnknownDevice);
    EXPECT_EQ(*store->SaveName(key, "X"), WriteOutcome::UnknownDevice);
    EXPECT_EQ(*store->RecordMoreGame(key, 1), WriteOutcome::UnknownDevice);
    EXPECT_FALSE(store->Find(key)->has_value());
    // Looking up the key alone would miss a row created under some other key; an empty table rules
    // that out too.
    EXPECT_TRUE(store->AllPlayers()->empty());
}

TEST(PlayerStore, RanksByLevelSumThenEarlierDateThenId) {
    TestDatabase db;
    auto store = db.Open();
    ASSERT_TRUE(store);
    struct Player {
        const char* device;
        int counter;   // every counter, so the level sum is 38 times it
        std::int64_t at;
    };
    // Inserted in an order that differs from the expected ranking.
    const Player players[] = {{"device-low-000", 1, 10}, {"device-tie-late", 3, 30}, {"device-tie-id2", 3, 20},
                              {"device-top-000", 9, 50}, {"device-tie-id1", 3, 20}};
    for (const Player& p : players) {
        // The device text doubles as the name, so the expected order below can be read directly.
        // All register at the same date, which leaves the order to the save dates and the ids.
        store->Register(DeviceKey(p.device), p.device, 0, 1);
        // The array starts uninitialised here; fill sets all of it before it is used.
        CategoryCounters c;
        c.fill(p.counter);
        store->SaveProgress(DeviceKey(p.device), {0, 0, c}, p.at);
    }
    // The level sums are 9 * 38 = 342 for the top player, 114 for the three tied ones and 38 for
    // the lowest. Among the tied, date 20 comes before date 30.
    const auto rows = store->TopRanks(100);
    ASSERT_TRUE(rows.ok());
    std::vector<std::string> names;
    for (const auto& r : *rows) names.push_back(r.name);
    // device-tie-id2 registered before device-tie-id1, so it has the lower id.
    EXPECT_EQ(names, (std::vector<std::string>{"device-top-000", "device-tie-id2", "device-tie-id1",
                                               "device-tie-late", "device-low-000"}));
    EXPECT_EQ(store->TopRanks(2)->size(), 2u);
}

// The names go straight to the store, past the rules of the HTTP routes, so quotes, SQL comment
// marks and printf patterns must be kept as plain data by the store itself.
TEST(PlayerStore, StoresHostileNamesLiterally) {
    TestDatabase db;
    auto store = db.Open();
    ASSERT_TRUE(store);
    const std::string names[] = {"'); DROP TABLE players;--", "\" OR 1=1 --", "%s%n", "Robert'); --"};
    int n = 0;
    for (const auto& name : names) {
        const std::string key = DeviceKey("device-hostile-" + std::to_string(n++));
        ASSERT_EQ(*store->Register(key, name, 0, 1), WriteOutcome::Created);
        EXPECT_EQ((*store->Find(key))->name, name);
    }
    // Four rows show that the table still exists and that no name added or removed a row.
    EXPECT_EQ(store->AllPlayers()->size(), 4u);
}

TEST(PlayerStore, RefusesADatabaseOfANewerSchema) {
    TestDatabase db;
    // Opened once and closed at once, so that the database has a schema whose version can be
    // overwritten while no store is using it.
    db.Open().reset();
    db.SetSchemaVersion(99);
    const auto store = OpenPlayerStore(Settings(db));
    ASSERT_FALSE(store.ok());
    // The message names the database with its password masked, so the expected text is built with
    // the same function.
    EXPECT_EQ(store.error(),
              "database " + MaskDatabasePassword(db.ConnectionString()) + " was written by a newer server (schema 99)");
}

TEST(PlayerStore, KeepsDataAcrossReopening) {
    TestDatabase db;
    const std::string key = DeviceKey("device-0000000001");
    {
        // The inner scope destroys the first store before the second is opened, so what is found
        // afterwards must have come from the database and not from memory.
        auto store = db.Open();
        ASSERT_TRUE(store);
        store->Register(key, "Ann", 0, 1);
        store->SaveProgress(key, {77, 3, Counters(2)}, 2);
    }
    auto store = db.Open();
    ASSERT_TRUE(store);
    const auto found = store->Find(key);
    ASSERT_TRUE(found->has_value());
    EXPECT_EQ((*found)->point, 77);
    EXPECT_EQ((*found)->counters, Counters(2));
    // 38 * 2 + 703 = 779.
    EXPECT_EQ((*found)->levelSum, 38 * 2 + 37 * 38 / 2);
    EXPECT_TRUE(store->CheckIntegrity().ok());
}

// 16 threads make 40 saves each, 640 in all. Each thread writes only its own device, so the final
// value of each row is known without any order between the threads.
TEST(PlayerStore, KeepsEveryConcurrentlyAcknowledgedWrite) {
    TestDatabase db;
    auto store = db.Open();
    ASSERT_TRUE(store);
    constexpr int kThreads = 16;
    constexpr int kSaves = 40;
    for (int t = 0; t < kThreads; ++t) store->Register(DeviceKey("device-thread-" + std::to_string(t)), "T", 0, 1);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const std::string key = DeviceKey("device-thread-" + std::to_string(t));
            for (int i = 1; i <= kSaves; ++i) {
                // A thread waits for each answer before it sends the next save, so its saves are
                // acknowledged in the order 1 to 40.
                const auto r = store->SaveProgress(key, {i, t, Counters(i)}, i);
                EXPECT_TRUE(r.ok() && *r == WriteOutcome::Updated);
            }
        });
    }
    for (auto& th : threads) th.join();
    for (int t = 0; t < kThreads; ++t) {
        const auto p = store->Find(DeviceKey("device-thread-" + std::to_string(t)));
        // The row must hold the last acknowledged save. A lost write, or two applied in the wrong
        // order, would leave a lower number.
        EXPECT_EQ((*p)->point, kSaves);
        EXPECT_EQ((*p)->counters, Counters(kSaves));
    }
}

TEST(PlayerStore, ReadsAtTheSameMomentEachGetTheirOwnAnswer) {
    TestDatabase db;
    auto store = db.Open();
    ASSERT_TRUE(store);
    constexpr int kPlayers = 40;
    for (int i = 0; i < kPlayers; ++i) {
        const std::string key = DeviceKey("device-read-" + std::to_string(1000 + i));
        ASSERT_TRUE(store->Register(key, "R" + std::to_string(i), 0, 1).ok());
        CategoryCounters c{};
        // Players with i % 7 == 0 save zeros, so their level sum does not change and their rank
        // date stays at the registration's 1.
        c.fill(i % 7);  // ties in the rank list, broken by date and id
        // Sum and date repeat together every 21 players: 1 and 22 both have counters of 1 and date
        // 101, so only the id can order them.
        ASSERT_TRUE(store->SaveProgress(key, {i, i, c}, 100 + i % 3).ok());
    }
    // A negative limit asks for the whole list. It is taken before the readers start and nothing
    // writes afterwards, so it is the reference for each concurrent read.
    const auto expectedTop = store->TopRanks(-1);
    ASSERT_TRUE(expectedTop.ok());
    ASSERT_EQ(expectedTop->size(), static_cast<std::size_t>(kPlayers));
    std::vector<std::thread> threads;
    // The threads only count mismatches, and the count is checked once after they have been
    // joined.
    std::atomic<int> wrong{0};
    for (int t = 0; t < 16; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 30; ++round) {
                // The numbers run from 0 to 44, and 40 to 44 were never registered. Thread 5 in
                // round 5 asks for 35 + 5 = 40 and must get a successful but empty answer.
                const int i = (t * 7 + round) % (kPlayers + 5);  // a few never registered
                const auto found = store->Find(DeviceKey("device-read-" + std::to_string(1000 + i)));
                // The order of the conditions matters: the result is tested before the optional,
                // and the record is read only for a registered number whose lookup has already
                // proved to hold a value.
                if (!found.ok() || found->has_value() != (i < kPlayers) ||
                    (i < kPlayers && ((*found)->name != "R" + std::to_string(i) || (*found)->point != i))) {
                    ++wrong;
                }
                // When t + round is a multiple of 5 the whole list is asked for; otherwise the
                // limit is the sum itself, from 1 to 44. Zero is never asked for, as it counts as
                // a multiple of 5.
                const int limit = (t + round) % 5 == 0 ? -1 : (t + round) % 45;
                const auto top = store->TopRanks(limit);
                // Limits from 41 to 44 exceed the number of players, so the expected size is
                // capped at 40.
                const std::size_t want = limit < 0 ? expectedTop->size() : std::min<std::size_t>(limit, kPlayers);
                // The size must be checked before std::equal, which reads as many rows from the
                // reference as top holds and would run past its end if top were longer.
                if (!top.ok() || top->size() != want ||
                    !std::equal(top->begin(), top->end(), expectedTop->begin())) {
                    ++wrong;
                }
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace lg::server
