// A player's own position and the count of players, on the store under test: the rank-list order
// with its ties, banned players left out, and the counts per level sum always a recount.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <tuple>

#include "engine/core/random.h"
#include "server/field_rules.h"
#include "test_database.h"

namespace lg::server {
namespace {

using test::TestDatabase;

// Puts the whole sum in the first counter and leaves the others at 0, so the level sum is exactly
// the number given.
CategoryCounters WithSum(int sum) {
    CategoryCounters c{};
    c[0] = sum;
    return c;
}

// The same n gives the same key each time, so threads and later checks can name a player by number
// alone.
std::string Key(int n) { return DeviceKey("device-standing-" + std::to_string(n)); }

// A failed lookup is recorded without ending the test, and a default standing is returned so that
// the caller's comparison can still run. The double dereference goes through the result and then
// the optional.
PlayerStanding StandingOf(PlayerStore& store, int n) {
    const auto s = store.Standing(Key(n));
    EXPECT_TRUE(s.ok() && s->has_value()) << (s.ok() ? "unknown device" : s.error());
    return s.ok() && s->has_value() ? **s : PlayerStanding{};
}

/// Positions worked out from every row, in the rank list's order.
void ExpectPositionsMatchAFullSort(PlayerStore& store, int players) {
    // The rows are read once and the standings one by one afterwards, so nothing may write to the
    // store while this runs.
    auto all = store.AllPlayers();
    ASSERT_TRUE(all.ok());
    std::vector<PlayerRecord> listed;
    for (const auto& p : *all) {
        // Banned players are dropped before sorting, so they neither take a position nor count as
        // players.
        if (!p.banned) listed.push_back(p);
    }
    std::sort(listed.begin(), listed.end(), [](const PlayerRecord& a, const PlayerRecord& b) {
        // The sum is negated so that one ascending comparison puts the highest sum first, then the
        // earlier date, then the lower id. With sum 10, date 3 comes before date 5, and equal
        // dates fall back to the id.
        return std::make_tuple(-a.levelSum, a.rankDateMs, a.id) < std::make_tuple(-b.levelSum, b.rankDateMs, b.id);
    });
    // Each number below players must have a row, banned or not; a deleted one would stop the check
    // here.
    for (int n = 0; n < players; ++n) {
        const auto s = store.Standing(Key(n));
        ASSERT_TRUE(s.ok() && s->has_value());
        const auto at = std::find_if(listed.begin(), listed.end(), [&](const PlayerRecord& p) { return p.deviceKey == Key(n); });
        // A row missing from the list is accepted only if its standing says it is banned.
        if (at == listed.end()) {
            EXPECT_TRUE((*s)->banned);
            continue;
        }
        // Positions count from 1, while the iterator distance counts from 0.
        EXPECT_EQ((*s)->position, at - listed.begin() + 1) << "player " << n;
        EXPECT_EQ((*s)->players, static_cast<std::int64_t>(listed.size()));
    }
    EXPECT_TRUE(store.CheckIntegrity().ok()) << store.CheckIntegrity().error();
}

TEST(PlayerStanding, FollowsTheRankListOrderWithItsTies) {
    TestDatabase db;
    auto store = db.Open();
    ASSERT_TRUE(store);
    // Registered in this order, so ids grow with n.
    const struct {
        int sum;
        std::int64_t savedAt;
    } players[] = {{10, 5}, {10, 3}, {20, 9}, {10, 3}, {0, 0}};
    for (int n = 0; n < 5; ++n) ASSERT_EQ(*store->Register(Key(n), "P" + std::to_string(n), 0, 0), WriteOutcome::Created);
    // Player 4 is registered but never saved, so it keeps a level sum of 0 and comes last.
    for (int n = 0; n < 4; ++n) ASSERT_EQ(*store->SaveProgress(Key(n), {0, 1, WithSum(players[n].sum)}, players[n].savedAt), WriteOutcome::Updated);

    // Player 2 leads with 20. The three with sum 10 follow by date: players 1 and 3 at date 3,
    // then player 0 at date 5.
    EXPECT_EQ(StandingOf(*store, 2), (PlayerStanding{1, 5, false}));
    EXPECT_EQ(StandingOf(*store, 1), (PlayerStanding{2, 5, false}));  // same sum and date as 3, lower id
    EXPECT_EQ(StandingOf(*store, 3), (PlayerStanding{3, 5, false}));
    EXPECT_EQ(StandingOf(*store, 0), (PlayerStanding{4, 5, false}));
    EXPECT_EQ(StandingOf(*store, 4), (PlayerStanding{5, 5, false}));
    const auto unknown = store->Standing(DeviceKey("device-never-seen"));
    // An unknown device is not an error: the call succeeds and the optional is empty.
    ASSERT_TRUE(unknown.ok());
    EXPECT_FALSE(unknown->has_value());
}

TEST(PlayerStanding, ABannedPlayerLeavesTheListAndItsWritesAreRefused) {
    TestDatabase db;
    auto store = db.Open();
    ASSERT_TRUE(store);
    // The sums are 10, 20 and 30, so player 2 is the leader who gets banned.
    for (int n = 0; n < 3; ++n) {
        ASSERT_EQ(*store->Register(Key(n), "P" + std::to_string(n), 0, 0), WriteOutcome::Created);
        ASSERT_EQ(*store->SaveProgress(Key(n), {0, 1, WithSum(10 * (n + 1))}, 1), WriteOutcome::Updated);
    }
    // Bans go by row id and not by device key, so the id is looked up first.
    const std::int64_t top = (**store->Find(Key(2))).id;
    ASSERT_EQ(*store->SetBanned(top, true), WriteOutcome::Updated);

    // A banned player has position 0, and the count of players falls to 2 for everyone, the banned
    // player included.
    EXPECT_EQ(StandingOf(*store, 2), (PlayerStanding{0, 2, true}));
    EXPECT_EQ(StandingOf(*store, 1), (PlayerStanding{1, 2, false}));
    const auto ranks = store->TopRanks(100);
    ASSERT_TRUE(ranks.ok());
    ASSERT_EQ(ranks->size(), 2u);
    EXPECT_EQ((*ranks)[0].name, "P1");
    EXPECT_EQ(*store->SaveProgress(Key(2), {0, 1, WithSum(99)}, 2), WriteOutcome::Banned);
    EXPECT_EQ(*store->SaveName(Key(2), "Evil"), WriteOutcome::Banned);
    EXPECT_EQ(*store->RecordMoreGame(Key(2), 2), WriteOutcome::Banned);
    EXPECT_EQ(*store->Register(Key(2), "Evil", 0, 2), WriteOutcome::Banned);
    // The refused writes must have changed nothing: the name is still "P2" and the sum still 30,
    // not 99.
    EXPECT_EQ((**store->Find(Key(2))).name, "P2");
    EXPECT_EQ((**store->Find(Key(2))).levelSum, 30);
    EXPECT_TRUE(store->CheckIntegrity().ok()) << store->CheckIntegrity().error();

    ASSERT_EQ(*store->SetBanned(top, false), WriteOutcome::Updated);
    // Lifting the ban brings the player back with the sum it had, first of three again.
    EXPECT_EQ(StandingOf(*store, 2), (PlayerStanding{1, 3, false}));
    EXPECT_EQ(*store->SetBanned(top + 1000, true), WriteOutcome::UnknownDevice);
}

TEST(PlayerStanding, CountsStayARecountThroughSavesRenamesAndDeletes) {
    TestDatabase db;
    auto store = db.Open();
    ASSERT_TRUE(store);
    constexpr int kPlayers = 40;
    // Registered and saved hours apart, so that ties on a level sum spread over several days.
    constexpr std::int64_t kHours = 3600000;
    // The registration dates run up to 39 * 5 = 195 hours, a little over eight days.
    for (int n = 0; n < kPlayers; ++n) ASSERT_EQ(*store->Register(Key(n), "P", 0, n * 5 * kHours), WriteOutcome::Created);
    // Several writers at once, level sums going up and down, over few sums so that ties abound.
    std::vector<std::thread> writers;
    for (int w = 0; w < 4; ++w) {
        writers.emplace_back([&, w] {
            // Each thread has its own generator with a fixed seed, so the numbers drawn repeat
            // from run to run; only the interleaving of the threads varies.
            Rng rng(static_cast<std::uint64_t>(w + 1));
            for (int i = 0; i < 60; ++i) {
                const int n = rng.Next(kPlayers);
                // The hours i * 7 + w differ for each save, because w stays below 7. They reach 59
                // * 7 + 3 = 416, and a later write may carry an earlier date than the one before
                // it.
                EXPECT_TRUE(store->SaveProgress(Key(n), {0, 1, WithSum(rng.Next(6))}, (i * 7 + w) * kHours).ok());
            }
        });
    }
    for (auto& t : writers) t.join();
    // Three changes with different effects on the counts: a deletion removes the row, a ban keeps
    // the row but takes it off the list, and a rename must leave the counts alone.
    ASSERT_EQ(*store->DeletePlayer((**store->Find(Key(7))).id), WriteOutcome::Updated);
    ASSERT_EQ(*store->SetBanned((**store->Find(Key(8))).id, true), WriteOutcome::Updated);
    ASSERT_EQ(*store->Rename((**store->Find(Key(9))).id, "Renamed"), WriteOutcome::Updated);
    const auto gone = store->Standing(Key(7));
    ASSERT_TRUE(gone.ok());
    EXPECT_FALSE(gone->has_value());
    for (int n = 0; n < kPlayers; ++n) {
        if (n == 7) continue;
        ASSERT_NO_FATAL_FAILURE(StandingOf(*store, n));
    }
    // Every position agrees with a full sort of the rows.
    auto all = store->AllPlayers();
    ASSERT_TRUE(all.ok());
    // Only the deleted player is gone; the banned one still has a row.
    ASSERT_EQ(all->size(), static_cast<std::size_t>(kPlayers - 1));
    // Player 7 has to exist again because the check below asks for the standing of each number
    // under kPlayers. Hour 500 is later than the last possible save at hour 416.
    ASSERT_TRUE(store->Register(Key(7), "Back", 0, 500 * kHours).ok());
    ExpectPositionsMatchAFullSort(*store, kPlayers);
}

}  // namespace
}  // namespace lg::server
