#include "server/sqlite_player_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <future>
#include <thread>

#include "server/field_rules.h"
#include "server_test_support.h"

namespace lg::server {
namespace {

using test::ScratchDir;

// A failed open is recorded as a test failure and gives null.
std::unique_ptr<SqlitePlayerStore> OpenStore(const std::string& path, int readers = 2) {
    SqliteStoreOptions options;
    options.path = path;
    options.readers = readers;
    auto store = SqlitePlayerStore::Open(options);
    EXPECT_TRUE(store.ok()) << store.error();
    return store.ok() ? std::move(*store) : nullptr;
}

// Gives each category its own value, so counters stored in the wrong order compare unequal:
// Counters(2) is 2, 3, 4 and so on.
CategoryCounters Counters(int base) {
    CategoryCounters c{};
    for (std::size_t i = 0; i < c.size(); ++i) c[i] = base + static_cast<int>(i);
    return c;
}

std::string Pragma(const std::string& path, const std::string& pragma) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    std::string value;
    if (sqlite3_prepare_v2(db, ("PRAGMA " + pragma).c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return value;
}

TEST(SqlitePlayerStore, UsesWriteAheadLoggingAndKeepsDataAcrossReopening) {
    ScratchDir dir;
    const std::string path = dir.File("p.db");
    const std::string key = DeviceKey("device-0000000001");
    {
        // The inner block destroys this store before the file is inspected and reopened, so the
        // values found later come from disk.
        auto store = OpenStore(path);
        store->Register(key, "Ann", 0, 1);
        store->SaveProgress(key, {77, 3, Counters(2)}, 2);
    }
    // WAL mode is recorded in the database file itself, so a new read-only connection reports it
    // too.
    EXPECT_EQ(Pragma(path, "journal_mode"), "wal");
    auto store = OpenStore(path);
    const auto found = store->Find(key);
    ASSERT_TRUE(found->has_value());
    EXPECT_EQ((*found)->point, 77);
    EXPECT_EQ((*found)->counters, Counters(2));
    EXPECT_TRUE(store->CheckIntegrity().ok());
}

/// A checked save handed to the writer, waited for: the record its check saw, and the outcome.
struct CheckedSave {
    std::optional<PlayerRecord> seen;
    Result<WriteOutcome> outcome = Result<WriteOutcome>::Fail("not answered");
};

CheckedSave SaveChecked(SqlitePlayerStore& store, const std::string& key, const ProgressSave& save, bool allow) {
    CheckedSave result;
    std::promise<Result<WriteOutcome>> done;
    auto answered = done.get_future();
    const auto taken = store.SaveProgressCheckedAsync(
        key, save, 5, 16,
        [&](const std::optional<PlayerRecord>& stored) {
            result.seen = stored;
            return allow;
        },
        [&](Result<WriteOutcome> outcome) { done.set_value(std::move(outcome)); });
    EXPECT_EQ(taken, PlayerStore::Handover::Queued);
    if (taken == PlayerStore::Handover::Queued) result.outcome = answered.get();
    return result;
}

TEST(SqlitePlayerStore, ACheckedSaveIsDecidedOnTheRecordAsStoredAndARefusalChangesNothing) {
    ScratchDir dir;
    auto store = OpenStore(dir.File("p.db"));
    const std::string key = DeviceKey("device-0000000002");
    // A device that never registered: the check sees no record, and nothing is created.
    const auto unknown = SaveChecked(*store, key, {10, 1, Counters(1)}, true);
    EXPECT_FALSE(unknown.seen.has_value());
    ASSERT_TRUE(unknown.outcome.ok());
    EXPECT_EQ(*unknown.outcome, WriteOutcome::UnknownDevice);
    EXPECT_FALSE(store->Find(key)->has_value());

    store->Register(key, "Ann", 0, 1);
    store->SaveProgress(key, {77, 3, Counters(2), 4}, 2);
    const PlayerRecord before = **store->Find(key);
    // Refused by its check: the check saw the stored record, and the record stays as it was.
    const auto refused = SaveChecked(*store, key, {999, 9, Counters(5), 9}, false);
    ASSERT_TRUE(refused.seen.has_value());
    EXPECT_EQ(*refused.seen, before);
    ASSERT_TRUE(refused.outcome.ok());
    EXPECT_EQ(*refused.outcome, WriteOutcome::UnknownDevice);
    EXPECT_EQ(**store->Find(key), before);
    // Allowed: written as an ordinary save.
    const auto written = SaveChecked(*store, key, {80, 4, Counters(3), 5}, true);
    ASSERT_TRUE(written.outcome.ok());
    EXPECT_EQ(*written.outcome, WriteOutcome::Updated);
    const PlayerRecord after = **store->Find(key);
    EXPECT_EQ(after.point, 80);
    EXPECT_EQ(after.counters, Counters(3));
    EXPECT_EQ(after.reportSeq, 5);
    // A banned player's save, allowed by its check, is still not written.
    ASSERT_TRUE(store->SetBanned(after.id, true).ok());
    const auto banned = SaveChecked(*store, key, {90, 5, Counters(4), 6}, true);
    ASSERT_TRUE(banned.seen.has_value());
    EXPECT_TRUE(banned.seen->banned);
    ASSERT_TRUE(banned.outcome.ok());
    EXPECT_EQ(*banned.outcome, WriteOutcome::Banned);
    EXPECT_EQ((*store->Find(key))->point, 80);
    EXPECT_TRUE(store->CheckIntegrity().ok());
}

TEST(SqlitePlayerStore, RefusesAFileThatIsNotADatabase) {
    ScratchDir dir;
    const std::string path = dir.File("p.db");
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fputs("this is not a database, just some text that is long enough to look like a header....", f);
        std::fclose(f);
    }
    SqliteStoreOptions options;
    options.path = path;
    EXPECT_FALSE(SqlitePlayerStore::Open(options).ok());
}

// A database that cannot be made (the disk fills while its first page is written) leaves no empty
// file behind, which the next start would take for a database.
TEST(SqlitePlayerStoreFullDisk, AFailedCreationLeavesNoFile) {
    ScratchDir dir;
    const std::string path = dir.File("server.sqlite");
    const pid_t child = fork();
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit none{0, 0};
        if (setrlimit(RLIMIT_FSIZE, &none) != 0) _exit(10);
        SqliteStoreOptions options;
        options.path = path;
        _exit(SqlitePlayerStore::Open(options).ok() ? 11 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        EXPECT_FALSE(std::filesystem::exists(path + suffix)) << suffix;
}

}  // namespace
}  // namespace lg::server
