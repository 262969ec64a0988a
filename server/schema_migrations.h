#pragma once
// The players' schema as a numbered list of steps. Both stores run every step a database has not
// had yet, in order, in one transaction under a lock (so that servers starting together do not
// run a step twice), and record each in the lumigrid_schema table. A database at a version past
// the last step was written by a newer server and is refused. A new schema change is a new step
// at the end; a step that shipped is never edited.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"

namespace lg::server {

enum class SqlDialect { Sqlite, Postgres };

/// One schema step.
struct SchemaMigration {
    int version;                 ///< 1, 2, 3 ... without gaps.
    std::string_view what;       ///< What it changes, for logs and errors.
    std::string (*sql)(SqlDialect);  ///< The statements of the step, separated by semicolons.
};

/// Every step, in order.
const std::vector<SchemaMigration>& SchemaMigrations();

/// The version a database has after the last step.
int LatestSchemaVersion();

/// Runs the steps after version `from` (at most LatestSchemaVersion()) through run, which executes
/// one step's statements and records its version; stops at the first failure with its reason.
Status MigrateSchema(int from, SqlDialect dialect, const std::function<Status(const SchemaMigration&, const std::string&)>& run);

/// The refusal of a database at a version this server does not know.
std::string NewerSchemaError(const std::string& database, int version);

}  // namespace lg::server
