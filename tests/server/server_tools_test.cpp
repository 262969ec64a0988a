// The operators' commands: a backup of the embedded store taken under a stream of saves holds
// every save acknowledged before it began, and the admin commands change exactly one player.
#include "server/server_tools.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/json.h"
#include "server/field_rules.h"
#include "server/sqlite_player_store.h"
#include "server_test_support.h"

namespace lg::server {
namespace {

using test::TestDatabase;

CategoryCounters WithSum(int sum) {
    CategoryCounters c{};
    c[0] = sum;
    return c;
}

TEST(SqlitePlayerStore, ABackupUnderAStreamOfSavesHoldsEverySaveAcknowledgedBeforeItBegan) {
    test::ScratchDir dir;
    SqliteStoreOptions options;
    options.path = dir.File("live.sqlite");
    auto store = SqlitePlayerStore::Open(options);
    ASSERT_TRUE(store.ok()) << store.error();
    constexpr int kWriters = 4;
    for (int w = 0; w < kWriters; ++w) {
        ASSERT_EQ(*(*store)->Register(DeviceKey("device-backup-" + std::to_string(w)), "W", 0, 0), WriteOutcome::Created);
    }
    std::atomic<int> acked[kWriters] = {};
    std::atomic<bool> stop{false};
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            const std::string key = DeviceKey("device-backup-" + std::to_string(w));
            for (int i = 1; !stop; ++i) {
                ASSERT_EQ(*(*store)->SaveProgress(key, {i, 1, WithSum(i)}, i), WriteOutcome::Updated);
                acked[w] = i;
            }
        });
    }
    while (acked[0] < 50) std::this_thread::yield();
    int before[kWriters];
    for (int w = 0; w < kWriters; ++w) before[w] = acked[w];
    const Status backedUp = BackupSqliteDatabase(options.path, dir.File("copy.sqlite"));
    // Saves go on for a while after the copy too; none of them may break it.
    const int after = acked[0] + 20;
    while (acked[0] < after) std::this_thread::yield();
    stop = true;
    for (auto& t : writers) t.join();
    ASSERT_TRUE(backedUp.ok()) << backedUp.error();
    EXPECT_FALSE(std::filesystem::exists(dir.File("copy.sqlite.partial")));

    // Restored: the copy opened as the database of a server.
    SqliteStoreOptions restored;
    restored.path = dir.File("copy.sqlite");
    auto copy = SqlitePlayerStore::Open(restored);
    ASSERT_TRUE(copy.ok()) << copy.error();
    for (int w = 0; w < kWriters; ++w) {
        const auto found = (*copy)->Find(DeviceKey("device-backup-" + std::to_string(w)));
        ASSERT_TRUE(found.ok() && found->has_value());
        EXPECT_GE((*found)->levelSum, before[w]) << "writer " << w;
        EXPECT_EQ((*found)->point, (*found)->levelSum) << "a save is whole or absent";
    }
    EXPECT_TRUE((*copy)->CheckIntegrity().ok()) << (*copy)->CheckIntegrity().error();
}

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

ToolRun RunTool(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = RunServerTool(args, out, err);
    return {status, out.str(), err.str()};
}

TEST(ServerTools, AdminCommandsChangeExactlyOnePlayer) {
    TestDatabase db;
    auto store = db.Open();
    ASSERT_TRUE(store);
    const std::string device = "device-admin-0123456789";
    ASSERT_EQ(*store->Register(DeviceKey(device), "Rude Name", 0, 0), WriteOutcome::Created);
    ASSERT_EQ(*store->Register(DeviceKey("device-admin-other"), "Other", 0, 0), WriteOutcome::Created);
    ASSERT_EQ(*store->SaveProgress(DeviceKey(device), {12, 3, WithSum(7)}, 5), WriteOutcome::Updated);
    const std::int64_t id = (**store->Find(DeviceKey(device))).id;
    const std::string database = db.ConnectionString();
    const std::string idText = std::to_string(id);

    auto r = RunTool({"admin", "rename", "--database", database, "--id", idText, "--name", "Nice Name"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ((**store->Find(DeviceKey(device))).name, "Nice Name");

    r = RunTool({"admin", "ban", "--database", database, "--device", device});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(*store->SaveName(DeviceKey(device), "Rude Again"), WriteOutcome::Banned);
    EXPECT_EQ(store->TopRanks(100)->size(), 1u);

    r = RunTool({"admin", "export", "--database", database, "--id=" + idText});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find(device), std::string::npos) << "the device id itself is never stored";
    auto record = JsonNode::Parse(r.out);
    ASSERT_TRUE(record.ok()) << r.out;
    EXPECT_EQ((*record)["name"].AsString(), "Nice Name");
    EXPECT_EQ((*record)["point"].AsInt(), 12);
    EXPECT_EQ((*record)["level_sum"].AsInt(), 7);
    EXPECT_EQ((*record)["categories"]["c1"].AsInt(), 7);
    EXPECT_EQ((*record)["banned"].AsString(), "true");

    r = RunTool({"admin", "unban", "--database", database, "--id", idText});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(store->TopRanks(100)->size(), 2u);

    r = RunTool({"admin", "delete", "--database", database, "--id", idText});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(store->Find(DeviceKey(device))->has_value());
    EXPECT_TRUE(store->Find(DeviceKey("device-admin-other"))->has_value());
    EXPECT_TRUE(store->CheckIntegrity().ok()) << store->CheckIntegrity().error();

    r = RunTool({"admin", "export", "--database", database, "--id", idText});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "no such player\n");
}

struct Misuse {
    const char* name;
    std::vector<std::string> args;
    const char* says = "usage: ";
};

class ServerToolsMisuse : public ::testing::TestWithParam<Misuse> {};

TEST_P(ServerToolsMisuse, IsRefusedWithTheUsage) {
    const ToolRun r = RunTool(GetParam().args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(GetParam().says), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Tools, ServerToolsMisuse,
    ::testing::Values(Misuse{"UnknownCommand", {"admin", "promote", "--database", "x", "--id", "1"}},
                      Misuse{"NoPlayer", {"admin", "ban", "--database", "x"}},
                      Misuse{"BothIdAndDevice", {"admin", "ban", "--database", "x", "--id", "1", "--device", "d"}},
                      Misuse{"RenameWithoutName", {"admin", "rename", "--database", "x", "--id", "1"}},
                      Misuse{"NameOnBan", {"admin", "ban", "--database", "x", "--id", "1", "--name", "n"}},
                      Misuse{"BackupWithoutTarget", {"backup", "--database", "x"}},
                      Misuse{"BackupOfPostgres", {"backup", "--database", "postgresql://h/db", "--to", "f"},
                             "deploy/postgres/backup.sh"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lg::server

namespace lg::server {
namespace {

/// "postgresql://user:password@host:port/db" split into the address without the password and a
/// pgpass line for it.
struct PgAddress {
    std::string url;
    std::string pgpass;
};

PgAddress WithoutPassword(const std::string& url) {
    const std::size_t scheme = url.find("://") + 3;
    const std::size_t colon = url.find(':', scheme);
    const std::size_t at = url.find('@', scheme);
    const std::size_t port = url.find(':', at);
    const std::size_t slash = url.find('/', at);
    const std::string user = url.substr(scheme, colon - scheme);
    const std::string password = url.substr(colon + 1, at - colon - 1);
    const std::string host = url.substr(at + 1, port - at - 1);
    const std::string portText = url.substr(port + 1, slash - port - 1);
    return {url.substr(0, scheme) + user + url.substr(at), host + ":" + portText + ":*:" + user + ":" + password + "\n"};
}

TEST(PostgresCluster, ADumpUnderAStreamOfSavesRestoresEverySaveAcknowledgedBeforeItBegan) {
    ASSERT_EQ(test::StoreUnderTest(), test::StoreKind::Postgres);
    TestDatabase live;
    TestDatabase restored;
    auto store = live.Open();
    ASSERT_TRUE(store);
    constexpr int kWriters = 4;
    for (int w = 0; w < kWriters; ++w) {
        ASSERT_EQ(*store->Register(DeviceKey("device-dump-" + std::to_string(w)), "W", 0, 0), WriteOutcome::Created);
    }
    std::atomic<int> acked[kWriters] = {};
    std::atomic<bool> stop{false};
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            const std::string key = DeviceKey("device-dump-" + std::to_string(w));
            for (int i = 1; !stop; ++i) {
                ASSERT_EQ(*store->SaveProgress(key, {i, 1, WithSum(i)}, i), WriteOutcome::Updated);
                acked[w] = i;
            }
        });
    }
    while (acked[0] < 20) std::this_thread::yield();
    int before[kWriters];
    for (int w = 0; w < kWriters; ++w) before[w] = acked[w];

    test::ScratchDir dir;
    const PgAddress from = WithoutPassword(live.ConnectionString());
    const PgAddress to = WithoutPassword(restored.ConnectionString());
    std::ofstream(dir.File("pgpass")) << from.pgpass;
    std::filesystem::permissions(dir.File("pgpass"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const std::string script = std::string(LUMIGRID_TEST_DATA_DIR) + "/../../deploy/postgres/backup.sh";
    const std::string env = "PGPASSFILE=" + dir.File("pgpass") + " ";
    const int dumped = std::system((env + "sh " + script + " dump " + from.url + " " + dir.File("dumps") + " > " +
                                    dir.File("dump.out") + " 2>&1").c_str());
    stop = true;
    for (auto& t : writers) t.join();
    ASSERT_EQ(dumped, 0) << std::ifstream(dir.File("dump.out")).rdbuf();
    std::string file;
    for (const auto& entry : std::filesystem::directory_iterator(dir.File("dumps"))) file = entry.path().string();
    ASSERT_NE(file.find("lumigrid-"), std::string::npos);
    const int loaded = std::system((env + "sh " + script + " restore " + to.url + " " + file + " > " +
                                    dir.File("restore.out") + " 2>&1").c_str());
    ASSERT_EQ(loaded, 0) << std::ifstream(dir.File("restore.out")).rdbuf();

    auto copy = restored.Open();
    ASSERT_TRUE(copy);
    for (int w = 0; w < kWriters; ++w) {
        const auto found = copy->Find(DeviceKey("device-dump-" + std::to_string(w)));
        ASSERT_TRUE(found.ok() && found->has_value());
        EXPECT_GE((*found)->levelSum, before[w]) << "writer " << w;
        EXPECT_EQ((*found)->point, (*found)->levelSum) << "a save is whole or absent";
    }
    EXPECT_TRUE(copy->CheckIntegrity().ok()) << copy->CheckIntegrity().error();
    // The address with its password is refused: it would show in the process list.
    EXPECT_NE(std::system(("sh " + script + " dump " + live.ConnectionString() + " " + dir.File("x") + " 2>/dev/null").c_str()), 0);
}

}  // namespace
}  // namespace lg::server

namespace lg::server {
namespace {

// A store opened while another program holds the file's write lock waits for it and is told it
// was locked; once the lock is let go the same file opens (the wait goes by the lock's kind, not
// by the wording of SQLite's message).
TEST(SqlitePlayerStore, AFileLockedByAnotherWriterIsWaitedForThenOpens) {
    test::ScratchDir dir;
    SqliteStoreOptions options;
    options.path = dir.File("held.sqlite");
    options.busyTimeoutMs = 20;
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(options.path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    auto held = SqlitePlayerStore::Open(options);
    ASSERT_FALSE(held.ok());
    EXPECT_NE(held.error().find("locked"), std::string::npos) << held.error();
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    auto freed = SqlitePlayerStore::Open(options);
    EXPECT_TRUE(freed.ok()) << freed.error();
}

}  // namespace
}  // namespace lg::server
