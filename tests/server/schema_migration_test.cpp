// Schema steps on the store under test: a database of the first schema, with players in it, is
// brought up to date keeping every row, and servers starting together run each step once.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "server/field_rules.h"
#include "server/schema_migrations.h"
#include "test_database.h"

namespace lg::server {
namespace {

using test::StoreKind;
using test::StoreUnderTest;
using test::TestDatabase;

SqlDialect Dialect() { return StoreUnderTest() == StoreKind::Postgres ? SqlDialect::Postgres : SqlDialect::Sqlite; }

/// A database as the first servers left it: the first schema, its version, three players.
void MakeFirstSchemaDatabase(const TestDatabase& db) {
    std::string sql = SchemaMigrations().front().sql(Dialect()) + ";";
    sql += Dialect() == SqlDialect::Sqlite
               ? "PRAGMA user_version=1;"
               : "CREATE TABLE lumigrid_schema (version INTEGER NOT NULL); INSERT INTO lumigrid_schema VALUES (1);";
    const struct {
        const char* device;
        const char* name;
        int c1;
        int rankDate;
    } rows[] = {{"device-old-0001", "Ann", 5, 30}, {"device-old-0002", "Bob", 9, 20}, {"device-old-0003", "Cy", 5, 10}};
    for (const auto& row : rows) {
        sql += "INSERT INTO players (device_key, name, point, c1, level_sum, rank_date, created, updated) VALUES ('" +
               DeviceKey(row.device) + "', '" + row.name + "', 7, " + std::to_string(row.c1) + ", " +
               std::to_string(row.c1) + ", " + std::to_string(row.rankDate) + ", 1, 1);";
    }
    db.Execute(sql);
}

TEST(SchemaMigration, UpgradesAFirstSchemaDatabaseKeepingEveryRow) {
    TestDatabase db;
    MakeFirstSchemaDatabase(db);
    auto store = db.Open();
    ASSERT_TRUE(store);

    const auto players = store->AllPlayers();
    ASSERT_TRUE(players.ok()) << players.error();
    ASSERT_EQ(players->size(), 3u);
    EXPECT_EQ((*players)[0].name, "Ann");
    EXPECT_EQ((*players)[1].levelSum, 9);
    EXPECT_EQ((*players)[2].point, 7);
    for (const auto& p : *players) EXPECT_FALSE(p.banned);
    // The counts per level sum start as a recount of the rows that were there.
    EXPECT_TRUE(store->CheckIntegrity().ok()) << store->CheckIntegrity().error();
    const auto standing = store->Standing(DeviceKey("device-old-0001"));
    ASSERT_TRUE(standing.ok() && standing->has_value());
    EXPECT_EQ(**standing, (PlayerStanding{3, 3, false}));  // behind Bob (9) and Cy (5, earlier)

    EXPECT_EQ(db.QueryText("SELECT max(version) FROM lumigrid_schema"), std::to_string(LatestSchemaVersion()));
    EXPECT_EQ(db.QueryText("SELECT count(*) FROM lumigrid_schema"), std::to_string(LatestSchemaVersion()));
    store.reset();
    // Opening an up-to-date database runs nothing again.
    ASSERT_TRUE(db.Open());
    EXPECT_EQ(db.QueryText("SELECT count(*) FROM lumigrid_schema"), std::to_string(LatestSchemaVersion()));
}

TEST(SchemaMigration, ServersStartingTogetherRunEachStepOnce) {
    TestDatabase db;
    std::vector<std::thread> servers;
    std::vector<bool> opened(4, false);
    for (std::size_t i = 0; i < opened.size(); ++i) {
        servers.emplace_back([&, i] { opened[i] = db.Open(1) != nullptr; });
    }
    for (auto& t : servers) t.join();
    for (const bool ok : opened) EXPECT_TRUE(ok);
    EXPECT_EQ(db.QueryText("SELECT count(*) FROM lumigrid_schema"), std::to_string(LatestSchemaVersion()));
    EXPECT_EQ(db.QueryText("SELECT count(DISTINCT version) FROM lumigrid_schema"),
              std::to_string(LatestSchemaVersion()));
}

TEST(SchemaMigration, StepsAreNumberedWithoutGaps) {
    int expected = 1;
    for (const auto& step : SchemaMigrations()) EXPECT_EQ(step.version, expected++) << step.what;
}

}  // namespace
}  // namespace lg::server
