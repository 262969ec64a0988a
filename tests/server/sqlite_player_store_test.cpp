#include "server/sqlite_player_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "server/field_rules.h"
#include "server_test_support.h"

namespace lg::server {
namespace {

using test::ScratchDir;

std::unique_ptr<SqlitePlayerStore> OpenStore(const std::string& path, int readers = 2) {
    SqliteStoreOptions options;
    options.path = path;
    options.readers = readers;
    auto store = SqlitePlayerStore::Open(options);
    EXPECT_TRUE(store.ok()) << store.error();
    return store.ok() ? std::move(*store) : nullptr;
}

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
        auto store = OpenStore(path);
        store->Register(key, "Ann", 0, 1);
        store->SaveProgress(key, {77, 3, Counters(2)}, 2);
    }
    EXPECT_EQ(Pragma(path, "journal_mode"), "wal");
    auto store = OpenStore(path);
    const auto found = store->Find(key);
    ASSERT_TRUE(found->has_value());
    EXPECT_EQ((*found)->point, 77);
    EXPECT_EQ((*found)->counters, Counters(2));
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
