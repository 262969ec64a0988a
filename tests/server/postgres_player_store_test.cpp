// The PostgreSQL store's own rules: a password never reaches a log line or an error text, and a
// database that cannot be reached fails the start with a clear reason.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include "server/field_rules.h"
#include "server/game_server.h"
#include "server/open_player_store.h"
#include "server/postgres_player_store.h"
#include "server_test_support.h"
#include "test_database.h"
#include "case_names.h"

namespace lg::server {
namespace {

struct MaskCase {
    const char* database;
    const char* logged;
};

class DatabasePasswordMask : public ::testing::TestWithParam<MaskCase> {};

TEST_P(DatabasePasswordMask, HidesThePasswordAndNothingElse) {
    EXPECT_EQ(MaskDatabasePassword(GetParam().database), GetParam().logged);
}

INSTANTIATE_TEST_SUITE_P(
    Urls, DatabasePasswordMask,
    ::testing::Values(
        MaskCase{"postgresql://lumigrid:s3cret@db.example:5432/game", "postgresql://lumigrid:***@db.example:5432/game"},
        MaskCase{"postgres://u:p%40ss@h/db", "postgres://u:***@h/db"},
        MaskCase{"postgresql://:s3cret@h/db", "postgresql://:***@h/db"},
        // Typed without escaping: all of it is still hidden.
        MaskCase{"postgresql://u:a@b/c?d@h:5432/db", "postgresql://u:***@h:5432/db"},
        MaskCase{"postgresql://u@h/db?password=s3cret&sslmode=require",
                 "postgresql://u@h/db?password=***&sslmode=require"},
        MaskCase{"postgresql://u@h/db?sslmode=require&password=s3cret", "postgresql://u@h/db?sslmode=require&password=***"},
        MaskCase{"postgresql://u@[::1]:5432/db", "postgresql://u@[::1]:5432/db"},
        MaskCase{"postgresql://db.example:5432/game", "postgresql://db.example:5432/game"},
        MaskCase{"postgresql://lumigrid@db.example/game", "postgresql://lumigrid@db.example/game"},
        MaskCase{"players.db", "players.db"}, MaskCase{"/srv/lumigrid/postgres.db", "/srv/lumigrid/postgres.db"}),
                         [](const auto& info) { return case_names::FromTextAt(info.param.database, info.index); });

TEST(PostgresPlayerStore, OnlyPostgresAddressesChooseIt) {
    EXPECT_TRUE(IsPostgresUrl("postgresql://h/db"));
    EXPECT_TRUE(IsPostgresUrl("postgres://h/db"));
    EXPECT_FALSE(IsPostgresUrl("postgresql.db"));
    EXPECT_FALSE(IsPostgresUrl("./postgresql://h"));
    EXPECT_FALSE(IsPostgresUrl(""));
}

TEST(PostgresPlayerStore, AnUnreachableDatabaseFailsTheStartWithoutShowingThePassword) {
    // Port 1 on loopback: nothing listens there.
    ServerSettings s;
    s.database = "postgresql://lumigrid:hunter2-secret@127.0.0.1:1/game?connect_timeout=2";
    test::LogLines log;
    s.log = log.Sink();
    GameServer server;
    std::string error;
    EXPECT_FALSE(server.Start(s, &error));
    EXPECT_FALSE(server.Running());
    EXPECT_EQ(error.rfind("cannot connect to postgresql://lumigrid:***@127.0.0.1:1/game?connect_timeout=2: ", 0), 0u)
        << error;
    EXPECT_EQ(error.find("hunter2"), std::string::npos);
    for (const auto& line : log.Lines()) EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
}

// Runs only where the store under test is PostgreSQL.
TEST(PostgresCluster, AServerOnItNeverLogsItsPassword) {
    ASSERT_EQ(test::StoreUnderTest(), test::StoreKind::Postgres);
    test::ServerHarness h;
    ASSERT_TRUE(h.server().Running());
    h.Post(protocol::kMakeDeviceIdPath, test::RegisterFields("device-0000000001", "Ann"));
    const std::string url = h.settings().database;
    const std::size_t at = url.rfind('@');
    const std::string password = url.substr(url.find(':', 13) + 1, at - url.find(':', 13) - 1);
    ASSERT_GE(password.size(), 8u);
    ASSERT_FALSE(h.log().Lines().empty());
    for (const auto& line : h.log().Lines()) EXPECT_EQ(line.find(password), std::string::npos) << line;
}

}  // namespace
}  // namespace lg::server

namespace lg::server {
namespace {

/// Ends every session but this one's on the test's database, as a database restart or a cut
/// network would.
void DropSessions(const std::string& url) {
    PGconn* conn = PQconnectdb(url.c_str());
    ASSERT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
    PGresult* r = PQexec(conn,
                         "SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
                         " WHERE datname = current_database() AND pid <> pg_backend_pid()");
    EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQresultErrorMessage(r);
    EXPECT_GT(PQntuples(r), 0);
    PQclear(r);
    PQfinish(conn);
}

// Runs only where the store under test is PostgreSQL.
TEST(PostgresCluster, LostSessionsAreOpenedAgainAndAWriteWhoseFateIsUnknownIsNeverAcknowledged) {
    ASSERT_EQ(test::StoreUnderTest(), test::StoreKind::Postgres);
    test::TestDatabase db;
    auto store = db.Open(4);
    ASSERT_TRUE(store);
    const std::string key = DeviceKey("device-0000000001");
    ASSERT_TRUE(store->Register(key, "Ann", 0, 1).ok());
    CategoryCounters counters{};
    counters.fill(2);
    ASSERT_TRUE(store->SaveProgress(key, {10, 1, counters}, 2).ok());

    DropSessions(db.ConnectionString());
    // A read goes through at once: it is simply asked again on a new session.
    for (int i = 0; i < 8; ++i) {
        const auto found = store->Find(key);
        ASSERT_TRUE(found.ok()) << found.error();
        EXPECT_EQ((*found)->point, 10);
        const auto top = store->TopRanks(10);
        ASSERT_TRUE(top.ok()) << top.error();
        EXPECT_EQ(top->size(), 1u);
    }

    DropSessions(db.ConnectionString());
    // A write on a lost session fails (it may or may not have reached the database) and the next
    // one on that session works; whatever was acknowledged is what the row holds.
    std::int64_t acknowledged = 10;
    int failures = 0;
    for (int point = 11; point <= 40; ++point) {
        const auto saved = store->SaveProgress(key, {point, 1, counters}, 3);
        if (saved.ok()) {
            EXPECT_EQ(*saved, WriteOutcome::Updated);
            acknowledged = point;
        } else {
            ++failures;
            EXPECT_EQ(saved.error().find("save_progress failed"), 0u) << saved.error();
        }
    }
    EXPECT_LE(failures, 4);  // at most one per pooled session
    EXPECT_EQ(acknowledged, 40);
    EXPECT_EQ((*store->Find(key))->point, 40);
    EXPECT_TRUE(store->CheckIntegrity().ok());
}

}  // namespace
}  // namespace lg::server

namespace lg::server {
namespace {

TEST(PostgresCluster, FoldingTheAppendedCountChangesKeepsEveryPlaceAndEmptiesThem) {
    ASSERT_EQ(test::StoreUnderTest(), test::StoreKind::Postgres);
    test::TestDatabase db;
    PostgresStoreOptions options;
    options.url = db.ConnectionString();
    options.connections = 2;
    auto store = PostgresPlayerStore::Open(options);
    ASSERT_TRUE(store.ok()) << store.error();
    PostgresPlayerStore& s = **store;
    ASSERT_TRUE(s.FoldRankDeltas().ok());
    constexpr int kPlayers = 12;
    for (int n = 0; n < kPlayers; ++n) {
        const std::string key = DeviceKey("device-fold-" + std::to_string(n));
        ASSERT_EQ(*s.Register(key, "F", 0, n * 3600000LL), WriteOutcome::Created);
        CategoryCounters c{};
        c[0] = n % 4;
        ASSERT_EQ(*s.SaveProgress(key, {0, 1, c}, n * 7200000LL), WriteOutcome::Updated);
    }
    ASSERT_EQ(*s.SetBanned((**s.Find(DeviceKey("device-fold-3"))).id, true), WriteOutcome::Updated);
    std::vector<PlayerStanding> before;
    for (int n = 0; n < kPlayers; ++n) before.push_back(**s.Standing(DeviceKey("device-fold-" + std::to_string(n))));
    ASSERT_TRUE(s.CheckIntegrity().ok()) << s.CheckIntegrity().error();

    ASSERT_TRUE(s.FoldRankDeltas().ok());
    EXPECT_EQ(db.QueryText("SELECT count(*) FROM rank_deltas"), "0");
    for (int n = 0; n < kPlayers; ++n) {
        EXPECT_EQ(**s.Standing(DeviceKey("device-fold-" + std::to_string(n))), before[static_cast<std::size_t>(n)]) << n;
    }
    EXPECT_TRUE(s.CheckIntegrity().ok()) << s.CheckIntegrity().error();
    EXPECT_EQ(before[3], (PlayerStanding{0, kPlayers - 1, true}));
}

}  // namespace
}  // namespace lg::server
