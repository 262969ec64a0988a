/*
 * Gives each server test a database of its own, in SQLite or PostgreSQL as environment variables
 * choose, and the means to open, change and read it behind the server's back. For PostgreSQL, an
 * environment registered during static initialization finds or starts a cluster before the first
 * test and leaves its address in a shared variable. Each TestDatabase then creates its database
 * through that address and drops it when destroyed. For SQLite it makes a temporary folder and
 * removes it afterwards. A TestDatabase for PostgreSQL therefore works only once the test run has
 * begun.
 */
#include "test_database.h"

#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glob.h>

#include "server/postgres_player_store.h"
#include "server/sqlite_player_store.h"

namespace lg::server::test {
namespace {

const std::string kClusterScript = std::string(LUMIGRID_TEST_DATA_DIR) + "/../server/postgres-cluster";

// Empty until the environment's SetUp has found a cluster. An empty value means there is none, and
// the code below tests for that.
std::string g_adminUrl;

// Takes the first line that starts with "url=" and drops those four characters. A file that cannot
// be read or has no such line gives an empty string.
std::string ReadStateUrl(const std::string& stateFile) {
    std::ifstream in(stateFile);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("url=", 0) == 0) return line.substr(4);
    }
    return {};
}

// The star stands for the version folder, so any installed version counts. The struct starts
// zeroed, so globfree has nothing to release when nothing matched.
bool PostgresInstalled() {
    glob_t found{};
    const bool any = glob("/usr/lib/postgresql/*/bin/initdb", 0, nullptr, &found) == 0 && found.gl_pathc > 0;
    globfree(&found);
    return any;
}

/// Finds (or, run by hand, starts) the cluster before the first test and stops what it started.
class PostgresEnvironment final : public ::testing::Environment {
public:
    void SetUp() override {
        const char* shared = std::getenv("LUMIGRID_TEST_POSTGRES_STATE");
        if (shared && *shared && std::filesystem::exists(shared)) {
            g_adminUrl = ReadStateUrl(shared);
            ASSERT_FALSE(g_adminUrl.empty()) << shared << " names no cluster";
            return;
        }
        if (!PostgresInstalled()) {
            // A skip in a global environment's SetUp skips the tests instead of failing them, so a
            // machine without PostgreSQL does not report errors.
            GTEST_SKIP() << "PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/initdb); "
                            "scripts/install-deps installs it";
        }
        std::string folder = (std::filesystem::temp_directory_path() / "lumigrid-cluster-XXXXXX").string();
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
        // Set before the start command runs, so TearDown calls stop and removes the folder even if
        // starting failed half-way.
        ownState_ = folder + "/state";
        const std::string command = "bash '" + kClusterScript + "' start '" + ownState_ + "' >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << "cannot start a PostgreSQL cluster with " << kClusterScript;
        g_adminUrl = ReadStateUrl(ownState_);
        ASSERT_FALSE(g_adminUrl.empty());
    }
    void TearDown() override {
        // Empty when the cluster is shared or none was started; a shared one must keep running for
        // the other test processes.
        if (ownState_.empty()) return;
        const std::string command = "bash '" + kClusterScript + "' stop '" + ownState_ + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::filesystem::remove_all(std::filesystem::path(ownState_).parent_path());
    }

private:
    std::string ownState_;
};

// Runs during static initialization, before the tests start. GoogleTest takes ownership of the
// environment and deletes it. With SQLite nothing is registered, so no cluster is looked for.
const bool g_registered = [] {
    if (StoreUnderTest() == StoreKind::Postgres) ::testing::AddGlobalTestEnvironment(new PostgresEnvironment);
    return true;
}();

/// Runs one administrative statement on the cluster; names in it are made of digits and letters
/// of ours only.
void Admin(const std::string& url, const std::string& sql) {
    PGconn* conn = PQconnectdb(url.c_str());
    ASSERT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
    PGresult* r = PQexec(conn, sql.c_str());
    // PGRES_COMMAND_OK is the status of a statement that returns no rows, so a SELECT sent through
    // here would count as a failure.
    EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << sql << ": " << PQresultErrorMessage(r);
    PQclear(r);
    PQfinish(conn);
}

std::string WithDatabase(const std::string& adminUrl, const std::string& name) {
    const std::size_t slash = adminUrl.rfind('/');
    return adminUrl.substr(0, slash + 1) + name;
}

}  // namespace

// Either variable is enough: the store named as "postgresql", or a non-empty path to a shared
// cluster's state file.
StoreKind StoreUnderTest() {
    const char* v = std::getenv("LUMIGRID_TEST_STORE");
    const char* shared = std::getenv("LUMIGRID_TEST_POSTGRES_STATE");
    const bool postgres = (v && std::string_view(v) == "postgresql") || (shared && *shared);
    return postgres ? StoreKind::Postgres : StoreKind::Sqlite;
}

std::string PostgresAdminUrl() { return g_adminUrl; }

// Rows come in id order so that two dumps can be compared as text. A row holding 1 and a null
// reads "1|NULL|". If the query fails, the error text is returned in place of the rows.
std::string DumpPostgresPlayers(const std::string& url) {
    PGconn* conn = PQconnectdb(url.c_str());
    PGresult* r = PQexec(conn, "SELECT * FROM players ORDER BY id");
    std::string dump;
    if (PQresultStatus(r) != PGRES_TUPLES_OK) dump = std::string("no players table: ") + PQresultErrorMessage(r);
    for (int row = 0; PQresultStatus(r) == PGRES_TUPLES_OK && row < PQntuples(r); ++row) {
        for (int c = 0; c < PQnfields(r); ++c) {
            dump += PQgetisnull(r, row, c) ? "NULL" : PQgetvalue(r, row, c);
            dump += '|';
        }
        dump += '\n';
    }
    PQclear(r);
    PQfinish(conn);
    return dump;
}

TestDatabase::TestDatabase() {
    (void)g_registered;
    if (StoreUnderTest() == StoreKind::Sqlite) {
        folder_ = (std::filesystem::temp_directory_path() / "lumigrid-db-XXXXXX").string();
        if (!mkdtemp(folder_.data())) ADD_FAILURE() << "mkdtemp failed";
        connection_ = folder_ + "/players.db";
        return;
    }
    static std::atomic<int> counter{0};
    // The process id keeps test programs that share a cluster apart, and the counter keeps
    // databases within one program apart: process 4711 makes lg_test_4711_0, then lg_test_4711_1.
    name_ = "lg_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    if (g_adminUrl.empty()) {
        ADD_FAILURE() << "no PostgreSQL cluster";
        return;
    }
    Admin(g_adminUrl, "CREATE DATABASE " + name_);
    connection_ = WithDatabase(g_adminUrl, name_);
}

TestDatabase::~TestDatabase() {
    if (!folder_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    // FORCE ends sessions that are still open, which would otherwise block the drop. It goes
    // through the admin address because a database cannot be dropped from a connection to itself.
    if (!name_.empty() && !g_adminUrl.empty()) Admin(g_adminUrl, "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
}

// The number sets the connections for PostgreSQL but the readers for SQLite. A failed opening is
// recorded as a test failure and gives null, so callers have to check the pointer.
std::unique_ptr<PlayerStore> TestDatabase::Open(int connections) const {
    if (StoreUnderTest() == StoreKind::Postgres) {
        PostgresStoreOptions options;
        options.url = connection_;
        options.connections = connections;
        auto store = PostgresPlayerStore::Open(options);
        EXPECT_TRUE(store.ok()) << store.error();
        return store.ok() ? std::unique_ptr<PlayerStore>(std::move(*store)) : nullptr;
    }
    SqliteStoreOptions options;
    options.path = connection_;
    options.readers = connections;
    auto store = SqlitePlayerStore::Open(options);
    EXPECT_TRUE(store.ok()) << store.error();
    return store.ok() ? std::unique_ptr<PlayerStore>(std::move(*store)) : nullptr;
}

void TestDatabase::Execute(const std::string& sql) const {
    if (StoreUnderTest() == StoreKind::Postgres) {
        Admin(connection_, sql);
        return;
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(connection_.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

// Returns the first column of the first row as text. No row, a null value and a failed query all
// give an empty string; only the failed query is also recorded as a test failure.
std::string TestDatabase::QueryText(const std::string& sql) const {
    std::string text;
    if (StoreUnderTest() == StoreKind::Postgres) {
        PGconn* conn = PQconnectdb(connection_.c_str());
        PGresult* r = PQexec(conn, sql.c_str());
        EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << sql << ": " << PQresultErrorMessage(r);
        if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0) text = PQgetvalue(r, 0, 0);
        PQclear(r);
        PQfinish(conn);
        return text;
    }
    sqlite3* db = nullptr;
    sqlite3_open(connection_.c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    if (stmt && sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0)) {
        // The text is copied here because finalizing the statement frees the memory that SQLite's
        // pointer refers to.
        text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return text;
}

void TestDatabase::SetSchemaVersion(int version) const {
    if (StoreUnderTest() == StoreKind::Postgres) {
        Admin(connection_, "UPDATE lumigrid_schema SET version = " + std::to_string(version));
        return;
    }
    sqlite3* db = nullptr;
    sqlite3_open(connection_.c_str(), &db);
    sqlite3_exec(db, ("PRAGMA user_version=" + std::to_string(version)).c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

}  // namespace lg::server::test
