/*
 * Keeps the players, their daily results and transfer codes in one SQLite file. Writes become jobs
 * on a queue that a single writer thread drains in batches, each batch being one transaction, so
 * many callers share the cost of one commit and hear their result only after it. Reads run beside
 * it on a pool of read-only connections with prepared statements, each seeing the last committed
 * state. Opening must go in order: write-ahead logging, schema steps, statements, readers, and the
 * writer thread last. Closing lets the writer finish the queue before the connections go away.
 */
#include "server/sqlite_player_store.h"

#include <filesystem>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include <sqlite3.h>

#include "server/daily_results_sql.h"
#include "server/idle_pool.h"
#include "server/schema_migrations.h"

namespace lg::server {
namespace {

// Lists the counter columns in kCounterFields order, separated by commas. For columns a and b and
// the prefix "p." it gives "p.a, p.b".
std::string CounterColumns(std::string_view prefix = "") {
    std::string columns;
    for (const auto field : protocol::kCounterFields) {
        if (!columns.empty()) columns += ", ";
        columns += prefix;
        columns += field;
    }
    return columns;
}

/// A player's position: the players at higher level sums (from the counts), plus those at the
/// same sum on earlier days (from the day counts), plus those of its sum and day ahead of it in
/// rank-list order (an index range), plus one; and the players in all.
std::string StandingSql() {
    // Dividing rank_date by 86400000 gives its day, and multiplying back gives the day's first
    // millisecond: 172800500 is day 2, which starts at 172800000. With 3 players at higher sums, 2
    // on earlier days and 1 ahead on the same day, the position is 3 + 2 + 1 + 1 = 7. A sum over
    // no rows is NULL, which coalesce turns into 0 so that the addition holds. The order by
    // rank_date, then id, must match that of the rank list.
    return "SELECT p.banned,"
           " (SELECT coalesce(sum(players), 0) FROM rank_counts WHERE level_sum > p.level_sum)"
           " + (SELECT coalesce(sum(players), 0) FROM rank_day_counts"
           "    WHERE level_sum = p.level_sum AND day < p.rank_date / 86400000)"
           " + (SELECT count(*) FROM players q WHERE q.banned = 0 AND q.level_sum = p.level_sum"
           "    AND q.rank_date >= p.rank_date / 86400000 * 86400000 AND (q.rank_date, q.id) < (p.rank_date, p.id)) + 1,"
           " (SELECT coalesce(sum(players), 0) FROM rank_counts)"
           " FROM players p WHERE p.device_key = ?1";
}

// The column order is a contract with ReadPlayer, which reads by position. Add or move a column in
// both places together.
const std::string& PlayerColumns() {
    static const std::string columns = "id, device_key, name, platform_type, point, level, " +
                                       CounterColumns() + ", level_sum, rank_date, moregame_count, banned, secret_hash, report_seq";
    return columns;
}

// SQLite leaves the handle null when it could not even allocate one, and then there is nothing to
// ask for a message.
std::string SqliteError(sqlite3* db, std::string_view what) {
    return std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
}

/// Another connection holds the file (busy) or a table of it (locked): the step may pass soon.
ErrorKind SqliteKind(int rc) {
    // The low byte is the basic code, the higher bits carry detail: 517 & 0xff is 5, which is
    // SQLITE_BUSY.
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? ErrorKind::Locked : ErrorKind::Failed;
}

/// A prepared statement, reset after each use.
class Statement {
public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt_); }

    // Call it once per object: a second call would overwrite the pointer without finalising the
    // first statement. The persistent flag tells SQLite that the statement will be kept for long.
    bool Prepare(sqlite3* db, const std::string& sql) {
        return sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                  &stmt_, nullptr) == SQLITE_OK;
    }
    sqlite3_stmt* get() const { return stmt_; }
    // Both calls are needed. The reset ends the statement's hold on its read or write and allows
    // new bindings; clearing keeps an old value from leaking into the next use.
    void Reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    // Parameter numbers start at 1, as in ?1.
    void Bind(int index, std::int64_t value) { sqlite3_bind_int64(stmt_, index, value); }
    void Bind(int index, const std::string& value) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the string may end before the
        // statement is stepped.
        sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

/// Resets a statement when the scope that used it ends, whatever the path out.
struct ResetGuard {
    // A reference, so the guard must not outlive the statement. Declare it before binding, so that
    // an early return resets as well.
    Statement& statement;
    ~ResetGuard() { statement.Reset(); }
};

// NULL becomes an empty string. The length is asked for after the text, because fetching the text
// may convert the value and change its size; using the length keeps zero bytes inside the text.
std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

// Reads the row in PlayerColumns() order and copies everything out, so the record stays valid
// after the statement is reset. Every read advances c, which means a column left out here would
// shift all that follow.
PlayerRecord ReadPlayer(sqlite3_stmt* stmt) {
    PlayerRecord p;
    int c = 0;
    p.id = sqlite3_column_int64(stmt, c++);
    p.deviceKey = ColumnText(stmt, c++);
    p.name = ColumnText(stmt, c++);
    p.platformType = sqlite3_column_int(stmt, c++);
    p.point = sqlite3_column_int64(stmt, c++);
    p.level = sqlite3_column_int(stmt, c++);
    // Takes as many columns as there are counters, in kCounterFields order.
    for (auto& counter : p.counters) counter = sqlite3_column_int(stmt, c++);
    p.levelSum = sqlite3_column_int64(stmt, c++);
    p.rankDateMs = sqlite3_column_int64(stmt, c++);
    p.moreGameCount = sqlite3_column_int64(stmt, c++);
    p.banned = sqlite3_column_int64(stmt, c++) != 0;
    p.secretHash = ColumnText(stmt, c++);
    p.reportSeq = sqlite3_column_int64(stmt, c++);
    return p;
}

// Accepts several statements separated by semicolons, which the schema steps use, and drops any
// rows they return.
Status Exec(sqlite3* db, const std::string& sql) {
    char* message = nullptr;
    if (const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message); rc != SQLITE_OK) {
        // The message is copied before it is freed. The error's kind goes along so that
        // WhileLocked can tell a lock from a real failure.
        std::string error = std::string("SQL failed: ") + (message ? message : sqlite3_errmsg(db));
        sqlite3_free(message);
        return Status::Fail(error, SqliteKind(rc));
    }
    return Status::Ok();
}

/// Runs step until it succeeds, fails for another reason than a lock, or timeoutMs has passed.
template <typename Step>
Status WhileLocked(int timeoutMs, Step step) {
    // A steady clock is not moved by changes of the system time. The step runs at least once, even
    // with a timeout of 0, and the last failure is what the caller gets.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        Status s = step();
        if (s || s.kind() != ErrorKind::Locked || std::chrono::steady_clock::now() >= until) return s;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Hands the connection to the caller, who has to close it. It is opened without SQLite's own
// mutex, so two threads must not use it at once: the writer's belongs to its thread, and a
// reader's to whoever has borrowed it.
Result<sqlite3*> OpenConnection(const std::string& path, bool readOnly, int busyTimeoutMs) {
    sqlite3* db = nullptr;
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) |
                      SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        std::string error = SqliteError(db, "cannot open database " + path);
        // A failed open can still give a handle, which would leak if it were not closed.
        sqlite3_close(db);
        return Result<sqlite3*>::Fail(error);
    }
    // From here SQLite itself waits up to this long for a lock in most cases before it reports
    // busy.
    sqlite3_busy_timeout(db, busyTimeoutMs);
    sqlite3_extended_result_codes(db, 1);
    return db;
}

// Returns the first column of the first row; a query without rows counts as a failure.
Result<std::int64_t> QueryInt(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK || sqlite3_step(stmt) != SQLITE_ROW) {
        // Kind and message are read before the statement is finalised, while they still describe
        // this failure.
        const ErrorKind kind = SqliteKind(sqlite3_extended_errcode(db));
        std::string error = SqliteError(db, "query failed");
        sqlite3_finalize(stmt);
        return Result<std::int64_t>::Fail(std::move(error), kind);
    }
    const std::int64_t value = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return value;
}

/// Brings the file's schema up to date. The version is the file's user_version (which servers
/// from before the steps read as well), the lumigrid_schema table lists the steps it had;
/// BEGIN IMMEDIATE holds the file's write lock over reading the version and running the steps.
/// The counts per level sum must equal a recount of the players.
Status CheckRankCounts(sqlite3* db) {
    // Each count table is compared with a fresh grouping of the players in both directions, since
    // EXCEPT shows only rows missing on its right side. A stored 3 where the players make 2
    // differs either way. Stored rows with 0 players are skipped, as a recount has no group for
    // them. The result is 0 exactly when both tables agree, and a single statement sees a single
    // snapshot.
    const auto wrong = QueryInt(db,
                                "SELECT (SELECT count(*) FROM (SELECT level_sum, players FROM rank_counts WHERE players <> 0"
                                " EXCEPT SELECT level_sum, count(*) FROM players WHERE banned = 0 GROUP BY level_sum))"
                                " + (SELECT count(*) FROM (SELECT level_sum, count(*) FROM players WHERE banned = 0"
                                " GROUP BY level_sum EXCEPT SELECT level_sum, players FROM rank_counts))"
                                " + (SELECT count(*) FROM (SELECT level_sum, day, players FROM rank_day_counts"
                                " WHERE players <> 0 EXCEPT SELECT level_sum, rank_date / 86400000, count(*) FROM players"
                                " WHERE banned = 0 GROUP BY level_sum, rank_date / 86400000))"
                                " + (SELECT count(*) FROM (SELECT level_sum, rank_date / 86400000, count(*) FROM players"
                                " WHERE banned = 0 GROUP BY level_sum, rank_date / 86400000"
                                " EXCEPT SELECT level_sum, day, players FROM rank_day_counts))");
    if (!wrong) return Status::Fail("integrity check failed to run: " + wrong.error());
    if (*wrong != 0) {
        return Status::Fail("integrity check: " + std::to_string(*wrong) +
                            " level sums whose player count is not a recount of the players");
    }
    return Status::Ok();
}

// Takes the write lock first and reads the version after, so of two servers opening the file
// together the second waits and then finds the steps already done. Everything up to COMMIT is one
// transaction: a failing step leaves the file at the version it had.
Status Migrate(sqlite3* db, const std::string& path) {
    // A failure here returns without a rollback, as no transaction was begun.
    if (auto s = Exec(db, "BEGIN IMMEDIATE"); !s) return s;
    // Keeps the kind, so a step that met another writer is tried again.
    const auto fail = [&](const std::string& error, ErrorKind kind) {
        Exec(db, "ROLLBACK");
        return Status::Fail(error, kind);
    };
    const auto version = QueryInt(db, "PRAGMA user_version");
    if (!version) return fail("cannot read database " + path + ": " + version.error(), version.kind());
    // A file with a higher version than this program knows is refused untouched.
    if (*version > LatestSchemaVersion())
        return fail(NewerSchemaError(path, static_cast<int>(*version)), ErrorKind::Failed);
    if (auto s = Exec(db, "CREATE TABLE IF NOT EXISTS lumigrid_schema (version INTEGER NOT NULL)"); !s) {
        return fail(s.error(), s.kind());
    }
    const auto listed = QueryInt(db, "SELECT count(*) FROM lumigrid_schema");
    if (!listed) return fail(listed.error(), listed.kind());
    // A file that has a version but no listed steps gets that version as its first entry. At
    // version 3 the list starts with 3, and the steps run below add 4 and onwards.
    if (*listed == 0 && *version > 0) {
        if (auto s = Exec(db, "INSERT INTO lumigrid_schema VALUES (" + std::to_string(*version) + ")"); !s) {
            return fail(s.error(), s.kind());
        }
    }
    const Status migrated = MigrateSchema(
        static_cast<int>(*version), SqlDialect::Sqlite, [&](const SchemaMigration& step, const std::string& sql) {
            if (auto s = Exec(db, sql); !s) return s;
            return Exec(db, "INSERT INTO lumigrid_schema VALUES (" + std::to_string(step.version) +
                                ");PRAGMA user_version=" + std::to_string(step.version));
        });
    if (!migrated) return fail(migrated.error(), migrated.kind());
    // A commit refused because of a lock leaves the transaction open, so it too goes through fail
    // and its rollback.
    if (auto s = Exec(db, "COMMIT"); !s) return fail(s.error(), s.kind());
    return Status::Ok();
}

/// Owns a connection. Declared before the statements that use it, so that they are finalised
/// first: a connection only closes once it has no live statements.
struct Connection {
    sqlite3* db = nullptr;
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { sqlite3_close(db); }
};

/// One reading connection with its statements.
struct Reader {
    // Comes first so that it is destroyed last, after the statements below.
    Connection connection;
    // The same handle as connection.db, kept for convenience; it does not own it.
    sqlite3* db = nullptr;
    Statement find;
    Statement top;
    Statement all;
    Statement standing;
    Statement byId;
};

}  // namespace

struct SqlitePlayerStore::Impl {
    SqliteStoreOptions options;

    // Writer side: owned by the writer thread once it runs.
    Connection writerConnection;
    // The same handle as writerConnection.db, which owns it. Opening uses it before the writer
    // thread starts, and from then on only that thread may, since the connection has no mutex.
    sqlite3* writer = nullptr;
    Statement registerUpdate;
    Statement registerInsert;
    Statement saveProgress;
    Statement saveName;
    Statement moreGame;
    Statement setSecret;
    Statement bannedOf;
    Statement findForSave;
    Statement rename;
    Statement setBanned;
    Statement remove;

    // One queued write. Submit keeps its job on the waiting caller's stack, while SubmitAsync's is
    // on the heap; whether then is set tells the writer which of the two it has.
    struct Job {
        std::function<Result<WriteOutcome>(Impl&)> work;
        // Answers the caller blocked in Submit; left unused when then is set.
        std::promise<Result<WriteOutcome>> done;
        /// Set for a write nobody waits for: called with the outcome, and the job deleted.
        std::function<void(Result<WriteOutcome>)> then;
    };
    // Guards queue and stopping.
    std::mutex queueMutex;
    std::condition_variable queueReady;
    std::deque<Job*> queue;
    // Once set, no new job is taken, but those already queued are still written.
    bool stopping = false;
    std::thread writerThread;
    // Atomic because the writer thread counts while other threads read.
    std::atomic<std::int64_t> commits{0};
    StoreMetrics metrics;

    // Owns the readers, while the pool below holds plain pointers to them.
    std::vector<std::unique_ptr<Reader>> readers;
    // Refers to metrics.poolIdle, so metrics has to be declared above it.
    IdlePool<Reader> idleReaders{metrics.poolIdle};

    ~Impl() {
        {
            // The flag is set under the lock so that the writer cannot check its condition, miss
            // the change and go to sleep for good.
            std::lock_guard lock(queueMutex);
            stopping = true;
        }
        queueReady.notify_all();
        // Joined before the members are destroyed, because the thread uses nearly all of them.
        // There is no thread to join when opening failed before it was started.
        if (writerThread.joinable()) writerThread.join();
    }

    // Needs the finished schema, as preparing fails on tables or columns that do not exist yet.
    Status PrepareWriter() {
        if (!findForSave.Prepare(writer, "SELECT " + PlayerColumns() + " FROM players WHERE device_key = ?1")) {
            return Status::Fail(SqliteError(writer, "cannot prepare"));
        }
        // Builds the counters' part of the save statement. Numbers start at 4 because ?1 to ?3 are
        // the device key, the points and the level: two counters a and b give ", a = ?4, b = ?5".
        const std::string counterSets = [] {
            std::string sets;
            int index = 4;
            for (const auto field : protocol::kCounterFields) {
                sets += ", ";
                sets += field;
                sets += " = ?" + std::to_string(index++);
            }
            return sets;
        }();
        // The numbers after the counters depend on how many there are: with two, the sum is ?6,
        // the time ?7 and the report number ?8. WriteSave binds in this same order.
        const int sumParam = 4 + static_cast<int>(protocol::kCategoryCount);
        const int nowParam = sumParam + 1;
        // In an UPDATE the right-hand sides see the old row, so the CASE compares the stored sum
        // with the new one and moves rank_date only when they differ; saving the same progress
        // again does not cost a player its place. max() keeps report_seq from going back when a
        // save with a lower number arrives.
        const std::string saveSql =
            "UPDATE players SET point = ?2, level = ?3" + counterSets + ", level_sum = ?" +
            std::to_string(sumParam) + ", rank_date = CASE WHEN level_sum = ?" + std::to_string(sumParam) +
            " THEN rank_date ELSE ?" + std::to_string(nowParam) + " END, updated = ?" +
            std::to_string(nowParam) + ", report_seq = max(report_seq, ?" + std::to_string(nowParam + 1) +
            ") WHERE device_key = ?1 AND banned = 0";
        struct Item {
            Statement& statement;
            std::string sql;
        };
        // registerUpdate, saveProgress, saveName and moreGame pass over a banned player by their
        // condition, and DeviceStep finds out afterwards why nothing changed. The statements keyed
        // by id have no such condition, so they reach banned players too. In registerInsert ?4,
        // the time, fills three columns, and the points are ?5.
        const Item items[] = {
            {registerUpdate, "UPDATE players SET name = ?2, updated = ?3 WHERE device_key = ?1 AND banned = 0"},
            {registerInsert,
             "INSERT INTO players (device_key, name, platform_type, point, rank_date, created, updated)"
             " VALUES (?1, ?2, ?3, ?5, ?4, ?4, ?4)"},
            {saveProgress, saveSql},
            {saveName, "UPDATE players SET name = ?2 WHERE device_key = ?1 AND banned = 0"},
            {moreGame,
             "UPDATE players SET moregame_count = moregame_count + 1, moregame_date = ?2"
             " WHERE device_key = ?1 AND banned = 0"},
            {bannedOf, "SELECT banned FROM players WHERE device_key = ?1"},
            {rename, "UPDATE players SET name = ?2 WHERE id = ?1"},
            {setBanned, "UPDATE players SET banned = ?2 WHERE id = ?1"},
            {remove, "DELETE FROM players WHERE id = ?1"},
            {setSecret,
             "UPDATE players SET secret_hash = ?3 WHERE device_key = ?1 AND COALESCE(secret_hash, '') = ?2"},
        };
        for (const auto& item : items) {
            if (!item.statement.Prepare(writer, item.sql)) return Status::Fail(SqliteError(writer, "cannot prepare"));
        }
        return Status::Ok();
    }

    // Runs a bound write and turns the number of rows it matched into an outcome. It suits only
    // INSERT, UPDATE and DELETE: after another statement sqlite3_changes would still report an
    // earlier write. The error text is read before the guard resets the statement.
    Result<WriteOutcome> Step(Statement& statement, WriteOutcome onChange) {
        ResetGuard guard{statement};
        if (sqlite3_step(statement.get()) != SQLITE_DONE) {
            return Result<WriteOutcome>::Fail(SqliteError(writer, "write failed"));
        }
        return sqlite3_changes(writer) > 0 ? onChange : WriteOutcome::UnknownDevice;
    }

    /// Writes a save on the writer, inside its batch's transaction.
    Result<WriteOutcome> WriteSave(const std::string& deviceKey, const ProgressSave& save, std::int64_t nowMs) {
        // Binds in the order PrepareWriter numbered the parameters.
        Statement& s = saveProgress;
        s.Bind(1, deviceKey);
        s.Bind(2, save.point);
        s.Bind(3, save.level);
        std::int64_t sum = 0;
        int index = 4;
        for (const auto counter : save.counters) {
            s.Bind(index++, counter);
            // The level sum is worked out here from the very counters being stored, so the two
            // cannot disagree: counters 4, 0 and 3 give 7.
            sum += counter;
        }
        // After the loop index stands just past the last counter, which is the sum's number.
        s.Bind(index++, sum);
        s.Bind(index++, nowMs);
        s.Bind(index, save.reportSeq);
        return DeviceStep(s, WriteOutcome::Updated, deviceKey);
    }

    /// A device write that changed nothing: the device is unknown, or its player is banned.
    Result<WriteOutcome> DeviceStep(Statement& statement, WriteOutcome onChange, const std::string& deviceKey) {
        // The extra read happens only when no row matched, so an ordinary write costs one
        // statement. It runs in the same transaction, hence no other write can change the answer
        // in between.
        auto outcome = Step(statement, onChange);
        if (!outcome || *outcome != WriteOutcome::UnknownDevice) return outcome;
        ResetGuard guard{bannedOf};
        bannedOf.Bind(1, deviceKey);
        const int rc = sqlite3_step(bannedOf.get());
        // A row that is not banned keeps the original outcome.
        if (rc == SQLITE_ROW) return sqlite3_column_int(bannedOf.get(), 0) != 0 ? WriteOutcome::Banned : *outcome;
        if (rc != SQLITE_DONE) return Result<WriteOutcome>::Fail(SqliteError(writer, "read failed"));
        return outcome;
    }

    // Hands a write over without waiting for it. On Full the job is dropped and then is not
    // called, so the caller has to answer for itself; on Queued the writer calls it exactly once,
    // from its own thread.
    Handover SubmitAsync(std::function<Result<WriteOutcome>(Impl&)> work, std::size_t maxQueued,
                         std::function<void(Result<WriteOutcome>)> then) {
        auto job = std::make_unique<Job>();
        job->work = std::move(work);
        job->then = std::move(then);
        {
            std::lock_guard lock(queueMutex);
            // Counts only jobs still waiting, not the batch being written: with 3 waiting and a
            // limit of 3 the next one is refused. A limit of 0 refuses every job.
            if (stopping || queue.size() >= maxQueued) return Handover::Full;
            // From here the queue owns the job, and WriterLoop deletes it after the callback.
            queue.push_back(job.release());
            // Stored while the lock is held so the figure matches the queue; relaxed order will do
            // for a number that is only displayed.
            metrics.writesWaiting.store(static_cast<int>(queue.size()), std::memory_order_relaxed);
        }
        queueReady.notify_one();
        return Handover::Queued;
    }

    // Blocks until the write's batch has been committed or has failed, with no limit on the queue.
    // It must not be called from the writer thread, for example from inside a job or a callback,
    // which would then wait for itself.
    Result<WriteOutcome> Submit(std::function<Result<WriteOutcome>(Impl&)> work) {
        // May live on this stack because the function does not return before the writer has
        // answered.
        Job job{std::move(work), {}, {}};
        auto future = job.done.get_future();
        {
            std::lock_guard lock(queueMutex);
            if (stopping) return Result<WriteOutcome>::Fail("store is closing");
            queue.push_back(&job);
            metrics.writesWaiting.store(static_cast<int>(queue.size()), std::memory_order_relaxed);
        }
        // Woken after the lock is released, so the writer does not run straight into it.
        queueReady.notify_one();
        return future.get();
    }

    // The body of the writer thread. It takes what is waiting, writes it as one transaction and
    // passes out the results, until it is told to stop and the queue is empty.
    void WriterLoop() {
        std::vector<Job*> batch;
        std::vector<Result<WriteOutcome>> results;
        for (;;) {
            {
                std::unique_lock lock(queueMutex);
                queueReady.wait(lock, [&] { return stopping || !queue.empty(); });
                if (queue.empty()) return;  // stopping, and nothing is left to write
                // Takes at most maxBatch jobs, oldest first: with a limit of 64 and 100 waiting,
                // the first round takes 64 and the next 36. What stays behind needs no new signal,
                // since the wait's condition already holds.
                while (!queue.empty() && static_cast<int>(batch.size()) < options.maxBatch) {
                    batch.push_back(queue.front());
                    queue.pop_front();
                }
                metrics.writesWaiting.store(static_cast<int>(queue.size()), std::memory_order_relaxed);
            }
            // Runs without the lock, so callers can queue further writes during a commit; these
            // form the next batch.
            RunBatch(batch, results);
            // Answers go out only now, after the commit. RunBatch leaves one result per job in the
            // same order, which the indexing relies on.
            for (std::size_t i = 0; i < batch.size(); ++i) {
                // The callback runs on this thread and holds up all further writes while it lasts.
                // In the other branch set_value must be the last use of the job, as the caller
                // wakes up and its stack frame ends.
                if (batch[i]->then) {
                    batch[i]->then(std::move(results[i]));
                    delete batch[i];
                } else {
                    batch[i]->done.set_value(std::move(results[i]));
                }
            }
            batch.clear();
            results.clear();
        }
    }

    // Leaves exactly one result per job on every path out.
    void RunBatch(const std::vector<Job*>& batch, std::vector<Result<WriteOutcome>>& results) {
        const auto started = std::chrono::steady_clock::now();
        // Throws away results gathered so far, successes included, because none of those writes
        // were kept.
        const auto failAll = [&](const std::string& error) {
            metrics.commitFailures.fetch_add(1, std::memory_order_relaxed);
            results.clear();
            for (std::size_t i = 0; i < batch.size(); ++i) results.push_back(Result<WriteOutcome>::Fail(error));
        };
        // Takes the write lock at the start, waiting up to the busy timeout. A deferred
        // transaction could do its reads first and then be refused the lock. If this fails, no job
        // has run.
        if (auto begun = Exec(writer, "BEGIN IMMEDIATE"); !begun) {
            failAll(begun.error());
            return;
        }
        for (Job* job : batch) {
            // A job that fails on its own does not stop the others: its caller gets the error and
            // the rest are still committed.
            results.push_back(job->work(*this));
            // Some errors (disk full, I/O) roll back the whole transaction: then nothing of this
            // batch was written and no caller may be told otherwise.
            if (!results.back().ok() && sqlite3_get_autocommit(writer)) {
                failAll(results.back().error());
                return;
            }
        }
        if (auto committed = Exec(writer, "COMMIT"); !committed) {
            // A failed commit can leave the transaction open, and then the next batch could not
            // begin its own.
            Exec(writer, "ROLLBACK");
            failAll(committed.error());
            return;
        }
        commits.fetch_add(1, std::memory_order_relaxed);
        // Covers the time from before BEGIN to after COMMIT, so waiting for another server's lock
        // is included.
        metrics.commitSeconds.Observe(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        metrics.batchSizes.Observe(static_cast<double>(batch.size()));
    }

    /// Borrows an idle reading connection for the length of fn.
    template <class Fn>
    auto WithReader(Fn&& fn) {
        return idleReaders.With(std::forward<Fn>(fn));
    }
};

SqlitePlayerStore::SqlitePlayerStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defined here, where Impl is complete, as the unique_ptr needs that to delete it.
SqlitePlayerStore::~SqlitePlayerStore() = default;

// Wraps OpenExisting so that a failed first start leaves no half-made database behind.
Result<std::unique_ptr<SqlitePlayerStore>> SqlitePlayerStore::Open(const SqliteStoreOptions& options) {
    using R = Result<std::unique_ptr<SqlitePlayerStore>>;
    if (options.path.empty()) return R::Fail("no database file given");
    std::error_code ec;
    // Asked before opening, because opening creates the file.
    const bool existed = std::filesystem::exists(options.path, ec);
    R opened = OpenExisting(options);
    if (!opened && !existed) {
        // OpenExisting has already closed its connections by now. The empty suffix stands for the
        // database file itself, the others for the files SQLite keeps beside it.
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(options.path + suffix, ec);
    }
    return opened;
}

// Does the actual opening, and creates the file when there is none. An early return destroys impl,
// which closes whatever was opened so far.
Result<std::unique_ptr<SqlitePlayerStore>> SqlitePlayerStore::OpenExisting(const SqliteStoreOptions& options) {
    using R = Result<std::unique_ptr<SqlitePlayerStore>>;
    auto impl = std::make_unique<Impl>();
    impl->options = options;
    // Values below 1 are raised: without a reader no read could run, and a batch limit of 0 would
    // let the writer loop without taking a job.
    if (impl->options.readers < 1) impl->options.readers = 1;
    if (impl->options.maxBatch < 1) impl->options.maxBatch = 1;

    auto writer = OpenConnection(options.path, false, options.busyTimeoutMs);
    if (!writer) return R::Fail(writer.error());
    impl->writer = *writer;
    impl->writerConnection.db = *writer;

    // WAL lets readers run beside the writer; FULL makes every commit survive a power cut. The
    // switch to WAL and the schema steps can find the file locked by another server opening it at
    // the same moment without SQLite's busy wait stepping in, so they are tried again for as long
    // as a lock may be waited for.
    if (auto s = WhileLocked(options.busyTimeoutMs, [&] { return Exec(impl->writer, "PRAGMA journal_mode=WAL"); }); !s)
        return R::Fail(s.error());
    // Belongs to this connection and is not stored in the file, so it has to be set at every
    // start.
    if (auto s = Exec(impl->writer, "PRAGMA synchronous=FULL"); !s) return R::Fail(s.error());
    {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(impl->writer, "PRAGMA journal_mode", -1, &stmt, nullptr);
        const bool wal = stmt && sqlite3_step(stmt) == SQLITE_ROW &&
                         std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) == "wal";
        sqlite3_finalize(stmt);
        if (!wal) return R::Fail("database " + options.path + " cannot use write-ahead logging");
    }
    // Each try is a new transaction, as Migrate rolls back before it reports a lock.
    if (auto s = WhileLocked(options.busyTimeoutMs, [&] { return Migrate(impl->writer, options.path); }); !s)
        return R::Fail(s.error());
    if (auto s = impl->PrepareWriter(); !s) return R::Fail(s.error());

    const std::string select = "SELECT " + PlayerColumns() + " FROM players";
    // Readers come after the schema steps: they are read-only and their statements are prepared
    // against the finished tables.
    for (int i = 0; i < impl->options.readers; ++i) {
        auto db = OpenConnection(options.path, true, options.busyTimeoutMs);
        if (!db) return R::Fail(db.error());
        auto reader = std::make_unique<Reader>();
        reader->db = *db;
        reader->connection.db = *db;
        // The ORDER BY of top is the same order that StandingSql counts in: higher sum, then
        // earlier date, then lower id. Change one and a player's position no longer matches its
        // place in the list.
        if (!reader->find.Prepare(reader->db, select + " WHERE device_key = ?1") ||
            !reader->top.Prepare(reader->db,
                                 "SELECT id, name, level_sum, rank_date, device_key FROM players WHERE banned = 0"
                                 " ORDER BY level_sum DESC, rank_date ASC, id ASC LIMIT ?1") ||
            !reader->all.Prepare(reader->db, select + " ORDER BY id") ||
            !reader->standing.Prepare(reader->db, StandingSql()) ||
            !reader->byId.Prepare(reader->db, select + " WHERE id = ?1")) {
            return R::Fail(SqliteError(reader->db, "cannot prepare"));
        }
        // The pool keeps the plain pointer; moving the unique_ptr afterwards does not move the
        // Reader itself.
        impl->idleReaders.Add(reader.get());
        impl->readers.push_back(std::move(reader));
    }
    impl->metrics.poolSize = impl->options.readers;
    // Started last, when everything the thread uses is in place. The raw pointer stays valid when
    // impl moves into the store, and the destructor of Impl joins the thread.
    impl->writerThread = std::thread([raw = impl.get()] { raw->WriterLoop(); });
    return std::unique_ptr<SqlitePlayerStore>(new SqlitePlayerStore(std::move(impl)));
}

Result<WriteOutcome> SqlitePlayerStore::Register(const std::string& deviceKey, const std::string& name,
                                                 std::int32_t platformType, std::int64_t nowMs,
                                                 std::int64_t newPlayerPoint) {
    // Tries the update first and inserts only when the device is unknown. Both run in one
    // transaction under the write lock, so two registrations of a device cannot both insert. A
    // known player gets the new name but keeps its platform and points; a banned one comes back as
    // Banned. Capturing by reference works because Submit waits.
    return impl_->Submit([&](Impl& impl) -> Result<WriteOutcome> {
        impl.registerUpdate.Bind(1, deviceKey);
        impl.registerUpdate.Bind(2, name);
        impl.registerUpdate.Bind(3, nowMs);
        auto updated = impl.DeviceStep(impl.registerUpdate, WriteOutcome::Updated, deviceKey);
        if (!updated || *updated != WriteOutcome::UnknownDevice) return updated;
        impl.registerInsert.Bind(1, deviceKey);
        impl.registerInsert.Bind(2, name);
        impl.registerInsert.Bind(3, platformType);
        impl.registerInsert.Bind(4, nowMs);
        impl.registerInsert.Bind(5, newPlayerPoint);
        return impl.Step(impl.registerInsert, WriteOutcome::Created);
    });
}

Result<WriteOutcome> SqlitePlayerStore::SaveProgress(const std::string& deviceKey, const ProgressSave& save,
                                                     std::int64_t nowMs) {
    return impl_->Submit([&](Impl& impl) { return impl.WriteSave(deviceKey, save, nowMs); });
}

PlayerStore::Handover SqlitePlayerStore::SaveProgressAsync(const std::string& deviceKey, const ProgressSave& save,
                                                           std::int64_t nowMs, std::size_t maxQueued,
                                                           std::function<void(Result<WriteOutcome>)> done) {
    // Captures copies, because the caller may be gone by the time the writer runs this.
    return impl_->SubmitAsync([deviceKey, save, nowMs](Impl& impl) { return impl.WriteSave(deviceKey, save, nowMs); },
                              maxQueued, std::move(done));
}

PlayerStore::Handover SqlitePlayerStore::SaveProgressCheckedAsync(const std::string& deviceKey,
                                                                  const ProgressSave& save, std::int64_t nowMs,
                                                                  std::size_t maxQueued, SaveCheck check,
                                                                  std::function<void(Result<WriteOutcome>)> done) {
    // check runs on the writer thread, inside the transaction and while the write lock is held, so
    // it should be quick and must not submit to this store.
    return impl_->SubmitAsync(
        [deviceKey, save, nowMs, check = std::move(check)](Impl& impl) -> Result<WriteOutcome> {
            // The record as this transaction sees it: no other write comes between this read
            // and the update, the writer being the only one.
            std::optional<PlayerRecord> stored;
            {
                // The inner scope resets the statement before the row is updated. stored is a full
                // copy and stays valid; it is empty for an unknown device, and check is still
                // asked. A banned player's record is passed on too, with the refusal coming from
                // WriteSave.
                Statement& find = impl.findForSave;
                ResetGuard guard{find};
                find.Bind(1, deviceKey);
                const int rc = sqlite3_step(find.get());
                if (rc == SQLITE_ROW) {
                    stored = ReadPlayer(find.get());
                } else if (rc != SQLITE_DONE) {
                    return Result<WriteOutcome>::Fail(SqliteError(impl.writer, "read failed"));
                }
            }
            // A refused save reports the same outcome as an unknown device, so a caller who needs
            // the difference must note it inside check.
            if (!check(stored)) return WriteOutcome::UnknownDevice;
            return impl.WriteSave(deviceKey, save, nowMs);
        },
        maxQueued, std::move(done));
}

Result<WriteOutcome> SqlitePlayerStore::SaveName(const std::string& deviceKey, const std::string& name) {
    // Giving the name a player already has still counts as Updated, since SQLite counts matched
    // rows and not altered values.
    return impl_->Submit([&](Impl& impl) {
        impl.saveName.Bind(1, deviceKey);
        impl.saveName.Bind(2, name);
        return impl.DeviceStep(impl.saveName, WriteOutcome::Updated, deviceKey);
    });
}

Result<WriteOutcome> SqlitePlayerStore::RecordMoreGame(const std::string& deviceKey, std::int64_t nowMs) {
    // The count is raised inside the statement, so no earlier read can make it lose a step.
    return impl_->Submit([&](Impl& impl) {
        impl.moreGame.Bind(1, deviceKey);
        impl.moreGame.Bind(2, nowMs);
        return impl.DeviceStep(impl.moreGame, WriteOutcome::Updated, deviceKey);
    });
}

Result<WriteOutcome> SqlitePlayerStore::SetSecret(const std::string& deviceKey, const std::string& expectedHash,
                                                  const std::string& newHash) {
    // Replaces the hash only if the stored one is still the expected one, so of two callers
    // starting from the same hash only the first succeeds. COALESCE is there because a NULL would
    // equal nothing. UnknownDevice therefore also means that the hash was different, and as this
    // uses Step, a ban is not reported.
    return impl_->Submit([&](Impl& impl) {
        impl.setSecret.Bind(1, deviceKey);
        impl.setSecret.Bind(2, expectedHash);
        impl.setSecret.Bind(3, newHash);
        return impl.Step(impl.setSecret, WriteOutcome::Updated);
    });
}

namespace {

/// Runs one statement with its parameters on the writer; the rows it changed, or an error.
Result<int> RunOn(sqlite3* db, const std::string& sql, const std::vector<std::string>& texts,
                  const std::vector<std::pair<int, std::int64_t>>& numbers, std::vector<std::string>* row = nullptr) {
    // Lives for this call only, so the statement is finalised on return and cannot hold up a later
    // savepoint or commit.
    Statement s;
    if (!s.Prepare(db, sql)) return Result<int>::Fail(SqliteError(db, "cannot prepare"));
    // Texts fill ?1, ?2 and so on; numbers name their own index and have to continue after them.
    // With three texts the first free number is 4.
    for (std::size_t i = 0; i < texts.size(); ++i) s.Bind(static_cast<int>(i + 1), texts[i]);
    for (const auto& [index, value] : numbers) s.Bind(index, value);
    const int rc = sqlite3_step(s.get());
    // Reads the first row only, every column as text. With row given the result says whether there
    // was one, 1 or 0; without it, the result is the number of rows changed.
    if (rc == SQLITE_ROW && row) {
        row->clear();
        for (int c = 0; c < sqlite3_column_count(s.get()); ++c) row->push_back(ColumnText(s.get(), c));
        return 1;
    }
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) return Result<int>::Fail(SqliteError(db, "write failed"));
    return row ? 0 : sqlite3_changes(db);
}

}  // namespace

Result<WriteOutcome> SqlitePlayerStore::SetTransferCode(const std::string& deviceKey, const std::string& codeHash,
                                                        std::int64_t expiresMs, const TransferExtras& extras) {
    // Stores one transfer code per device: a second request replaces the first one's code, expiry
    // and extras, so the older code stops working.
    return impl_->Submit([&](Impl& impl) -> Result<WriteOutcome> {
        std::vector<std::string> row;
        // Looks for the player first, as the insert alone would store a code for a device that has
        // none.
        auto known = RunOn(impl.writer, "SELECT id FROM players WHERE device_key = ?1", {deviceKey}, {}, &row);
        if (!known) return Result<WriteOutcome>::Fail(known.error());
        if (*known == 0) return WriteOutcome::UnknownDevice;
        // The parameters are out of line with the texts on purpose: unlocked is the third text,
        // while expires and keys are bound as ?4 and ?5.
        auto set = RunOn(impl.writer,
                         "INSERT INTO transfer_codes (code_hash, device_key, unlocked, expires, keys)"
                         " VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (device_key) DO UPDATE SET code_hash = excluded.code_hash,"
                         " expires = excluded.expires, keys = excluded.keys, unlocked = excluded.unlocked",
                         {codeHash, deviceKey, extras.unlocked}, {{4, expiresMs}, {5, extras.keys}});
        if (!set) return Result<WriteOutcome>::Fail(set.error());
        return WriteOutcome::Updated;
    });
}

Result<std::optional<TransferExtras>> SqlitePlayerStore::TakeOver(const std::string& codeHash,
                                                                  const std::string& newDeviceKey,
                                                                  const std::string& newSecretHash, std::int64_t nowMs) {
    using R = Result<std::optional<TransferExtras>>;
    // Filled on the writer thread and read here after Submit has returned. It stays empty when the
    // code did not lead to a player, which is a normal result and not an error.
    std::optional<TransferExtras> extras;
    auto outcome = impl_->Submit([&](Impl& impl) -> Result<WriteOutcome> {
        sqlite3* db = impl.writer;
        // A savepoint of its own: the writes it shares a transaction with keep theirs either way.
        if (auto s = Exec(db, "SAVEPOINT take_over"); !s) return Result<WriteOutcome>::Fail(s.error());
        // ROLLBACK TO undoes the changes but leaves the savepoint open, so it has to be released
        // as well before the next job runs.
        const auto undo = [&](const std::string& error) {
            Exec(db, "ROLLBACK TO take_over");
            Exec(db, "RELEASE take_over");
            return Result<WriteOutcome>::Fail(error);
        };
        std::vector<std::string> row;
        // The comparison is strict: a code expiring at 1000 is no longer found when nowMs is 1000.
        auto found = RunOn(db, "SELECT device_key, keys, unlocked FROM transfer_codes WHERE code_hash = ?1 AND expires > ?2",
                           {codeHash}, {{2, nowMs}}, &row);
        if (!found) return undo(found.error());
        // Nothing has been changed yet, so releasing the savepoint is enough.
        if (*found == 0) {
            Exec(db, "RELEASE take_over");
            return WriteOutcome::UnknownDevice;
        }
        const std::string oldKey = row[0];
        // RunOn returns every column as text, so the key count is turned back into a number.
        TransferExtras carried{std::strtoll(row[1].c_str(), nullptr, 10), row[2]};
        // Makes the code good for one use; the removal is undone with the rest if a later step
        // fails.
        if (auto r = RunOn(db, "DELETE FROM transfer_codes WHERE code_hash = ?1", {codeHash}, {}); !r) return undo(r.error());
        // The receiving device's own player and code make way, so that its key does not belong to
        // two. When both keys are the same this must be skipped, or it would delete the very
        // player to be moved.
        if (oldKey != newDeviceKey) {
            if (auto r = RunOn(db, "DELETE FROM players WHERE device_key = ?1", {newDeviceKey}, {}); !r) return undo(r.error());
            if (auto r = RunOn(db, "DELETE FROM transfer_codes WHERE device_key = ?1", {newDeviceKey}, {}); !r) {
                return undo(r.error());
            }
        }
        // Only the key and the secret change; the row itself stays, and with it the id, name,
        // progress and rank date.
        auto moved = RunOn(db, "UPDATE players SET device_key = ?1, secret_hash = ?2 WHERE device_key = ?3",
                           {newDeviceKey, newSecretHash, oldKey}, {});
        if (!moved) return undo(moved.error());
        if (auto s = Exec(db, "RELEASE take_over"); !s) return undo(s.error());
        if (*moved == 0) return WriteOutcome::UnknownDevice;
        extras = carried;
        return WriteOutcome::Updated;
    });
    // Covers a failed commit too: extras may be filled by then, but it is not handed out.
    if (!outcome) return R::Fail(outcome.error());
    return extras;
}

Result<std::optional<PlayerRecord>> SqlitePlayerStore::Find(const std::string& deviceKey) {
    using R = Result<std::optional<PlayerRecord>>;
    // No row is an empty optional; only a failing step is an error. The record is copied before
    // the guard resets the statement and the reader goes back to the pool.
    return impl_->WithReader([&](Reader& reader) -> R {
        ResetGuard guard{reader.find};
        reader.find.Bind(1, deviceKey);
        const int rc = sqlite3_step(reader.find.get());
        if (rc == SQLITE_DONE) return std::optional<PlayerRecord>();
        if (rc != SQLITE_ROW) return R::Fail(SqliteError(reader.db, "read failed"));
        return std::optional<PlayerRecord>(ReadPlayer(reader.find.get()));
    });
}

Result<std::vector<RankRow>> SqlitePlayerStore::TopRanks(int limit) {
    using R = Result<std::vector<RankRow>>;
    return impl_->WithReader([&](Reader& reader) -> R {
        ResetGuard guard{reader.top};
        // SQLite takes a negative limit as no limit at all.
        reader.top.Bind(1, limit);
        std::vector<RankRow> rows;
        int rc = SQLITE_OK;
        while ((rc = sqlite3_step(reader.top.get())) == SQLITE_ROW) {
            sqlite3_stmt* s = reader.top.get();
            // The values follow the column order of the top statement and the field order of
            // RankRow, so both must be changed together.
            rows.push_back({sqlite3_column_int64(s, 0), ColumnText(s, 1), sqlite3_column_int64(s, 2),
                            sqlite3_column_int64(s, 3), ColumnText(s, 4)});
        }
        // A loop that ended for any other reason than the last row discards what it has read, so a
        // short list is not taken for the whole one.
        if (rc != SQLITE_DONE) return R::Fail(SqliteError(reader.db, "read failed"));
        return rows;
    });
}

Result<std::vector<PlayerRecord>> SqlitePlayerStore::AllPlayers() {
    using R = Result<std::vector<PlayerRecord>>;
    // Holds all players in memory at once, banned ones included, and keeps one reader and its
    // snapshot busy until the last row is read.
    return impl_->WithReader([&](Reader& reader) -> R {
        ResetGuard guard{reader.all};
        std::vector<PlayerRecord> players;
        int rc = SQLITE_OK;
        while ((rc = sqlite3_step(reader.all.get())) == SQLITE_ROW) players.push_back(ReadPlayer(reader.all.get()));
        if (rc != SQLITE_DONE) return R::Fail(SqliteError(reader.db, "read failed"));
        return players;
    });
}

namespace {

/// A statement prepared for one use and finalised with the scope.
struct OneShot {
    sqlite3_stmt* stmt = nullptr;
    // A failed prepare leaves stmt null; users have to check it before binding.
    OneShot(sqlite3* db, const std::string& sql) { sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr); }
    ~OneShot() { sqlite3_finalize(stmt); }
    OneShot(const OneShot&) = delete;
    OneShot& operator=(const OneShot&) = delete;
};

}  // namespace

Result<DailyOutcome> SqlitePlayerStore::ReportDaily(const DailyResult& r) {
    // Carries the finer result out of the job, as WriteOutcome cannot tell stored, improved and
    // kept apart. The job writes it before the commit, so it counts only once written is known to
    // have succeeded.
    DailyOutcome outcome = DailyOutcome::UnknownDevice;
    auto written = impl_->Submit([&](Impl& impl) -> Result<WriteOutcome> {
        using R = Result<WriteOutcome>;
        OneShot registered(impl.writer, daily_sql::Registered(false));
        if (!registered.stmt) return R::Fail(SqliteError(impl.writer, "cannot prepare"));
        sqlite3_bind_text(registered.stmt, 1, r.deviceKey.data(), static_cast<int>(r.deviceKey.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(registered.stmt) != SQLITE_ROW) return R::Fail(SqliteError(impl.writer, "read failed"));
        // The query answers with a number in any case, and 0 means that no such player is
        // registered.
        if (sqlite3_column_int64(registered.stmt, 0) == 0) {
            outcome = DailyOutcome::UnknownDevice;
            return WriteOutcome::UnknownDevice;
        }
        // The earlier time is read before the upsert, which may replace it. Nothing can slip in
        // between, as both run in the writer's transaction.
        OneShot kept(impl.writer, daily_sql::Kept(false));
        if (!kept.stmt) return R::Fail(SqliteError(impl.writer, "cannot prepare"));
        sqlite3_bind_text(kept.stmt, 1, r.deviceKey.data(), static_cast<int>(r.deviceKey.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(kept.stmt, 2, r.day);
        sqlite3_bind_int64(kept.stmt, 3, r.difficulty);
        const int rc = sqlite3_step(kept.stmt);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) return R::Fail(SqliteError(impl.writer, "read failed"));
        // A finished statement without a row is the first result for this device, day and
        // difficulty.
        const bool had = rc == SQLITE_ROW;
        const std::int64_t before = had ? sqlite3_column_int64(kept.stmt, 0) : 0;
        OneShot upsert(impl.writer, daily_sql::Upsert(false));
        if (!upsert.stmt) return R::Fail(SqliteError(impl.writer, "cannot prepare"));
        sqlite3_bind_text(upsert.stmt, 1, r.deviceKey.data(), static_cast<int>(r.deviceKey.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(upsert.stmt, 2, r.day);
        sqlite3_bind_int64(upsert.stmt, 3, r.difficulty);
        sqlite3_bind_int64(upsert.stmt, 4, r.seconds);
        sqlite3_bind_int64(upsert.stmt, 5, r.nowMs);
        if (sqlite3_step(upsert.stmt) != SQLITE_DONE) return R::Fail(SqliteError(impl.writer, "write failed"));
        // With 90 seconds on record, 75 is Improved, while 90 or 95 is Kept; with none it is
        // Stored.
        outcome = !had ? DailyOutcome::Stored : r.seconds < before ? DailyOutcome::Improved : DailyOutcome::Kept;
        return WriteOutcome::Updated;
    });
    if (!written) return Result<DailyOutcome>::Fail(written.error());
    return outcome;
}

Result<std::vector<DailyRow>> SqlitePlayerStore::DailyTop(std::int32_t day, std::int32_t difficulty, int limit) {
    using R = Result<std::vector<DailyRow>>;
    return impl_->WithReader([&](Reader& reader) -> R {
        OneShot top(reader.db, daily_sql::Top(false));
        if (!top.stmt) return R::Fail(SqliteError(reader.db, "cannot prepare"));
        sqlite3_bind_int64(top.stmt, 1, day);
        sqlite3_bind_int64(top.stmt, 2, difficulty);
        sqlite3_bind_int64(top.stmt, 3, limit);
        std::vector<DailyRow> rows;
        int rc = SQLITE_OK;
        // The place is the number of rows already collected plus one, so the first row gets 1.
        // Players with equal times get different places, in the order the query returns them.
        while ((rc = sqlite3_step(top.stmt)) == SQLITE_ROW)
            rows.push_back({ColumnText(top.stmt, 0), sqlite3_column_int(top.stmt, 1),
                            static_cast<std::int64_t>(rows.size()) + 1});
        if (rc != SQLITE_DONE) return R::Fail(SqliteError(reader.db, "read failed"));
        return rows;
    });
}

Result<std::optional<DailyRow>> SqlitePlayerStore::DailyPlace(const std::string& deviceKey, std::int32_t day,
                                                              std::int32_t difficulty, std::int64_t* players) {
    using R = Result<std::optional<DailyRow>>;
    // Two questions in one borrow of a reader. The count statement is still open at its row while
    // the second runs, which keeps the read transaction going, so both answers come from the same
    // snapshot.
    return impl_->WithReader([&](Reader& reader) -> R {
        OneShot count(reader.db, daily_sql::Count(false));
        if (!count.stmt) return R::Fail(SqliteError(reader.db, "cannot prepare"));
        sqlite3_bind_int64(count.stmt, 1, day);
        sqlite3_bind_int64(count.stmt, 2, difficulty);
        if (sqlite3_step(count.stmt) != SQLITE_ROW) return R::Fail(SqliteError(reader.db, "read failed"));
        // Filled before the device is looked up, so the caller has the total even if the device
        // has no result. The pointer may be null.
        if (players) *players = sqlite3_column_int64(count.stmt, 0);
        // Without a device key only the total was asked for.
        if (deviceKey.empty()) return std::optional<DailyRow>();
        OneShot place(reader.db, daily_sql::Place(false));
        if (!place.stmt) return R::Fail(SqliteError(reader.db, "cannot prepare"));
        sqlite3_bind_int64(place.stmt, 1, day);
        sqlite3_bind_int64(place.stmt, 2, difficulty);
        sqlite3_bind_text(place.stmt, 3, deviceKey.data(), static_cast<int>(deviceKey.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(place.stmt);
        if (rc == SQLITE_DONE) return std::optional<DailyRow>();
        if (rc != SQLITE_ROW) return R::Fail(SqliteError(reader.db, "read failed"));
        // The query returns the time, the place and the name in that order, which is rearranged
        // here into DailyRow's.
        return std::optional<DailyRow>(
            DailyRow{ColumnText(place.stmt, 2), sqlite3_column_int(place.stmt, 0), sqlite3_column_int64(place.stmt, 1)});
    });
}

Status SqlitePlayerStore::CheckIntegrity() {
    // Two checks in turn: SQLite's own on the file's structure, then the recount of the rank
    // tables, which is only worth running on a sound file.
    return impl_->WithReader([&](Reader& reader) -> Status {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(reader.db, "PRAGMA integrity_check", -1, &stmt, nullptr) != SQLITE_OK) {
            return Status::Fail(SqliteError(reader.db, "integrity check failed to run"));
        }
        std::string report;
        int rc = SQLITE_OK;
        // A damaged file gives one row per finding, joined here with semicolons; a sound one gives
        // the single row "ok".
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            if (!report.empty()) report += "; ";
            report += ColumnText(stmt, 0);
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) return Status::Fail(SqliteError(reader.db, "integrity check failed to run"));
        if (report != "ok") return Status::Fail("integrity check: " + report);
        return CheckRankCounts(reader.db);
    });
}

Result<std::optional<PlayerStanding>> SqlitePlayerStore::Standing(const std::string& deviceKey) {
    using R = Result<std::optional<PlayerStanding>>;
    return impl_->WithReader([&](Reader& reader) -> R {
        ResetGuard guard{reader.standing};
        reader.standing.Bind(1, deviceKey);
        sqlite3_stmt* s = reader.standing.get();
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_DONE) return std::optional<PlayerStanding>();
        if (rc != SQLITE_ROW) return R::Fail(SqliteError(reader.db, "read failed"));
        PlayerStanding standing;
        standing.banned = sqlite3_column_int(s, 0) != 0;
        // The SQL works out a number for a banned player as well, but that player is not among
        // those counted, so 0 stands for no position. The total of players is still given.
        standing.position = standing.banned ? 0 : sqlite3_column_int64(s, 1);
        standing.players = sqlite3_column_int64(s, 2);
        return std::optional<PlayerStanding>(standing);
    });
}

Result<std::optional<PlayerRecord>> SqlitePlayerStore::FindById(std::int64_t id) {
    using R = Result<std::optional<PlayerRecord>>;
    return impl_->WithReader([&](Reader& reader) -> R {
        // Also finds banned players, which is what lets an operator lift a ban by id.
        ResetGuard guard{reader.byId};
        reader.byId.Bind(1, id);
        const int rc = sqlite3_step(reader.byId.get());
        if (rc == SQLITE_DONE) return std::optional<PlayerRecord>();
        if (rc != SQLITE_ROW) return R::Fail(SqliteError(reader.db, "read failed"));
        return std::optional<PlayerRecord>(ReadPlayer(reader.byId.get()));
    });
}

Result<WriteOutcome> SqlitePlayerStore::Rename(std::int64_t id, const std::string& name) {
    // Works on the id alone, so it also renames a banned player, unlike SaveName. An id without a
    // row gives UnknownDevice.
    return impl_->Submit([&](Impl& impl) {
        impl.rename.Bind(1, id);
        impl.rename.Bind(2, name);
        return impl.Step(impl.rename, WriteOutcome::Updated);
    });
}

Result<WriteOutcome> SqlitePlayerStore::SetBanned(std::int64_t id, bool banned) {
    // Setting the state a player already has still reports Updated, because the row is matched.
    // The statements prepared here do not write rank_counts or rank_day_counts; CheckRankCounts
    // compares those with the players.
    return impl_->Submit([&](Impl& impl) {
        impl.setBanned.Bind(1, id);
        impl.setBanned.Bind(2, banned ? 1 : 0);
        return impl.Step(impl.setBanned, WriteOutcome::Updated);
    });
}

Result<WriteOutcome> SqlitePlayerStore::DeletePlayer(std::int64_t id) {
    // Deleting the same id a second time matches no row and reports UnknownDevice.
    return impl_->Submit([&](Impl& impl) {
        impl.remove.Bind(1, id);
        return impl.Step(impl.remove, WriteOutcome::Updated);
    });
}

// Points into the store, so it must not be used after the store is gone.
const StoreMetrics* SqlitePlayerStore::Metrics() const { return &impl_->metrics; }

// Counts transactions and not writes: 100 writes taken in two batches add 2.
std::int64_t SqlitePlayerStore::CommitCount() const { return impl_->commits.load(std::memory_order_relaxed); }

}  // namespace lg::server
