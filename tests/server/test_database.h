#pragma once
// The store the server tests run against. ctest runs the server suite twice: as it is, on the
// embedded SQLite store, and on a private PostgreSQL cluster
// (tests/server/postgres-cluster) that the run starts once and stops at its end, named by
// LUMIGRID_TEST_POSTGRES_STATE. Run by hand with LUMIGRID_TEST_STORE=postgresql, the test program
// starts and stops a cluster of its own.
#include <memory>
#include <string>

#include "server/player_store.h"

namespace lg::server::test {

enum class StoreKind { Sqlite, Postgres };

/// PostgreSQL when LUMIGRID_TEST_STORE is "postgresql" (a cluster of this process's own) or
/// LUMIGRID_TEST_POSTGRES_STATE names the state file of a running one; SQLite otherwise.
StoreKind StoreUnderTest();

/// The private cluster's address of its maintenance database (with its password); empty when the
/// run is on SQLite.
std::string PostgresAdminUrl();

/// Every column of every player row of a PostgreSQL database as text, "|" after each value, a
/// line per row (to look for what must never be stored).
std::string DumpPostgresPlayers(const std::string& url);

/// A fresh, empty database of the store under test, removed at the end: a file in a scratch
/// folder, or a database of its own on the shared cluster.
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    /// The --database value: a file path or a postgresql:// address.
    const std::string& ConnectionString() const { return connection_; }
    /// Opens the store on it, as the server would.
    std::unique_ptr<PlayerStore> Open(int connections = 4) const;
    /// Marks the database as written by a newer schema version (to test the refusal).
    void SetSchemaVersion(int version) const;
    /// Runs SQL of the test's own on the database, outside any store (to build an old schema).
    void Execute(const std::string& sql) const;
    /// The first value of the first row of a query, as text ("" when there is none).
    std::string QueryText(const std::string& sql) const;

private:
    std::string folder_;
    std::string name_;  ///< PostgreSQL database name.
    std::string connection_;
};

}  // namespace lg::server::test
