#include "server/sqlite_player_store.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include <sqlite3.h>

#include "server/daily_results_sql.h"

namespace lg::server {
namespace {

constexpr int kSchemaVersion = 1;

std::string CounterColumns(std::string_view prefix = "") {
    std::string columns;
    for (const auto field : protocol::kCounterFields) {
        if (!columns.empty()) columns += ", ";
        columns += prefix;
        columns += field;
    }
    return columns;
}

std::string SchemaSql() {
    std::string sql =
        "CREATE TABLE IF NOT EXISTS players ("
        " id INTEGER PRIMARY KEY,"
        " device_key TEXT NOT NULL UNIQUE,"
        " name TEXT NOT NULL,"
        " platform_type INTEGER NOT NULL DEFAULT 0,"
        " point INTEGER NOT NULL DEFAULT 0,"
        " level INTEGER NOT NULL DEFAULT 0,";
    for (const auto field : protocol::kCounterFields) {
        sql += " ";
        sql += field;
        sql += " INTEGER NOT NULL DEFAULT 0,";
    }
    sql +=
        " level_sum INTEGER NOT NULL DEFAULT 0,"
        " rank_date INTEGER NOT NULL,"
        " moregame_count INTEGER NOT NULL DEFAULT 0,"
        " moregame_date INTEGER,"
        " created INTEGER NOT NULL,"
        " updated INTEGER NOT NULL);"
        "CREATE INDEX IF NOT EXISTS players_rank ON players (level_sum DESC, rank_date ASC, id ASC);";
    sql += daily_sql::Schema(false);
    return sql;
}

const std::string& PlayerColumns() {
    static const std::string columns = "id, device_key, name, platform_type, point, level, " +
                                       CounterColumns() + ", level_sum, rank_date, moregame_count";
    return columns;
}

std::string SqliteError(sqlite3* db, std::string_view what) {
    return std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
}

/// A prepared statement, reset after each use.
class Statement {
public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt_); }

    bool Prepare(sqlite3* db, const std::string& sql) {
        return sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                  &stmt_, nullptr) == SQLITE_OK;
    }
    sqlite3_stmt* get() const { return stmt_; }
    void Reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    void Bind(int index, std::int64_t value) { sqlite3_bind_int64(stmt_, index, value); }
    void Bind(int index, const std::string& value) {
        sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

/// Resets a statement when the scope that used it ends, whatever the path out.
struct ResetGuard {
    Statement& statement;
    ~ResetGuard() { statement.Reset(); }
};

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

PlayerRecord ReadPlayer(sqlite3_stmt* stmt) {
    PlayerRecord p;
    int c = 0;
    p.id = sqlite3_column_int64(stmt, c++);
    p.deviceKey = ColumnText(stmt, c++);
    p.name = ColumnText(stmt, c++);
    p.platformType = sqlite3_column_int(stmt, c++);
    p.point = sqlite3_column_int64(stmt, c++);
    p.level = sqlite3_column_int(stmt, c++);
    for (auto& counter : p.counters) counter = sqlite3_column_int(stmt, c++);
    p.levelSum = sqlite3_column_int64(stmt, c++);
    p.rankDateMs = sqlite3_column_int64(stmt, c++);
    p.moreGameCount = sqlite3_column_int64(stmt, c++);
    return p;
}

Status Exec(sqlite3* db, const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::string error = std::string("SQL failed: ") + (message ? message : sqlite3_errmsg(db));
        sqlite3_free(message);
        return Status::Fail(error);
    }
    return Status::Ok();
}

Result<sqlite3*> OpenConnection(const std::string& path, bool readOnly, int busyTimeoutMs) {
    sqlite3* db = nullptr;
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) |
                      SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        std::string error = SqliteError(db, "cannot open database " + path);
        sqlite3_close(db);
        return Result<sqlite3*>::Fail(error);
    }
    sqlite3_busy_timeout(db, busyTimeoutMs);
    sqlite3_extended_result_codes(db, 1);
    return db;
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
    Connection connection;
    sqlite3* db = nullptr;
    Statement find;
    Statement top;
    Statement all;
};

}  // namespace

struct SqlitePlayerStore::Impl {
    SqliteStoreOptions options;

    // Writer side: owned by the writer thread once it runs.
    Connection writerConnection;
    sqlite3* writer = nullptr;
    Statement registerUpdate;
    Statement registerInsert;
    Statement saveProgress;
    Statement saveName;
    Statement moreGame;

    struct Job {
        std::function<Result<WriteOutcome>(Impl&)> work;
        std::promise<Result<WriteOutcome>> done;
    };
    std::mutex queueMutex;
    std::condition_variable queueReady;
    std::deque<Job*> queue;
    bool stopping = false;
    std::thread writerThread;
    std::atomic<std::int64_t> commits{0};

    std::mutex readerMutex;
    std::condition_variable readerFree;
    std::vector<std::unique_ptr<Reader>> readers;
    std::vector<Reader*> idleReaders;

    ~Impl() {
        {
            std::lock_guard lock(queueMutex);
            stopping = true;
        }
        queueReady.notify_all();
        if (writerThread.joinable()) writerThread.join();
    }

    Status PrepareWriter() {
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
        const int sumParam = 4 + static_cast<int>(protocol::kCategoryCount);
        const int nowParam = sumParam + 1;
        const std::string saveSql =
            "UPDATE players SET point = ?2, level = ?3" + counterSets + ", level_sum = ?" +
            std::to_string(sumParam) + ", rank_date = CASE WHEN level_sum = ?" + std::to_string(sumParam) +
            " THEN rank_date ELSE ?" + std::to_string(nowParam) + " END, updated = ?" +
            std::to_string(nowParam) + " WHERE device_key = ?1";
        struct Item {
            Statement& statement;
            std::string sql;
        };
        const Item items[] = {
            {registerUpdate, "UPDATE players SET name = ?2, updated = ?3 WHERE device_key = ?1"},
            {registerInsert,
             "INSERT INTO players (device_key, name, platform_type, point, rank_date, created, updated)"
             " VALUES (?1, ?2, ?3, ?5, ?4, ?4, ?4)"},
            {saveProgress, saveSql},
            {saveName, "UPDATE players SET name = ?2 WHERE device_key = ?1"},
            {moreGame,
             "UPDATE players SET moregame_count = moregame_count + 1, moregame_date = ?2 WHERE device_key = ?1"},
        };
        for (const auto& item : items) {
            if (!item.statement.Prepare(writer, item.sql)) return Status::Fail(SqliteError(writer, "cannot prepare"));
        }
        return Status::Ok();
    }

    Result<WriteOutcome> Step(Statement& statement, WriteOutcome onChange) {
        ResetGuard guard{statement};
        if (sqlite3_step(statement.get()) != SQLITE_DONE) {
            return Result<WriteOutcome>::Fail(SqliteError(writer, "write failed"));
        }
        return sqlite3_changes(writer) > 0 ? onChange : WriteOutcome::UnknownDevice;
    }

    Result<WriteOutcome> Submit(std::function<Result<WriteOutcome>(Impl&)> work) {
        Job job{std::move(work), {}};
        auto future = job.done.get_future();
        {
            std::lock_guard lock(queueMutex);
            if (stopping) return Result<WriteOutcome>::Fail("store is closing");
            queue.push_back(&job);
        }
        queueReady.notify_one();
        return future.get();
    }

    void WriterLoop() {
        std::vector<Job*> batch;
        std::vector<Result<WriteOutcome>> results;
        for (;;) {
            {
                std::unique_lock lock(queueMutex);
                queueReady.wait(lock, [&] { return stopping || !queue.empty(); });
                if (queue.empty()) return;  // stopping, and nothing is left to write
                while (!queue.empty() && static_cast<int>(batch.size()) < options.maxBatch) {
                    batch.push_back(queue.front());
                    queue.pop_front();
                }
            }
            RunBatch(batch, results);
            for (std::size_t i = 0; i < batch.size(); ++i) batch[i]->done.set_value(std::move(results[i]));
            batch.clear();
            results.clear();
        }
    }

    void RunBatch(const std::vector<Job*>& batch, std::vector<Result<WriteOutcome>>& results) {
        const auto failAll = [&](const std::string& error) {
            results.clear();
            for (std::size_t i = 0; i < batch.size(); ++i) results.push_back(Result<WriteOutcome>::Fail(error));
        };
        if (auto begun = Exec(writer, "BEGIN IMMEDIATE"); !begun) {
            failAll(begun.error());
            return;
        }
        for (Job* job : batch) {
            results.push_back(job->work(*this));
            // Some errors (disk full, I/O) roll back the whole transaction: then nothing of this
            // batch was written and no caller may be told otherwise.
            if (!results.back().ok() && sqlite3_get_autocommit(writer)) {
                failAll(results.back().error());
                return;
            }
        }
        if (auto committed = Exec(writer, "COMMIT"); !committed) {
            Exec(writer, "ROLLBACK");
            failAll(committed.error());
            return;
        }
        commits.fetch_add(1, std::memory_order_relaxed);
    }

    /// Borrows an idle reading connection for the length of fn.
    template <class Fn>
    auto WithReader(Fn&& fn) {
        Reader* reader = nullptr;
        {
            std::unique_lock lock(readerMutex);
            readerFree.wait(lock, [&] { return !idleReaders.empty(); });
            reader = idleReaders.back();
            idleReaders.pop_back();
        }
        struct Return {
            Impl& impl;
            Reader* reader;
            ~Return() {
                {
                    std::lock_guard lock(impl.readerMutex);
                    impl.idleReaders.push_back(reader);
                }
                impl.readerFree.notify_one();
            }
        } giveBack{*this, reader};
        return fn(*reader);
    }
};

SqlitePlayerStore::SqlitePlayerStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SqlitePlayerStore::~SqlitePlayerStore() = default;

Result<std::unique_ptr<SqlitePlayerStore>> SqlitePlayerStore::Open(const SqliteStoreOptions& options) {
    using R = Result<std::unique_ptr<SqlitePlayerStore>>;
    if (options.path.empty()) return R::Fail("no database file given");
    auto impl = std::make_unique<Impl>();
    impl->options = options;
    if (impl->options.readers < 1) impl->options.readers = 1;
    if (impl->options.maxBatch < 1) impl->options.maxBatch = 1;

    auto writer = OpenConnection(options.path, false, options.busyTimeoutMs);
    if (!writer) return R::Fail(writer.error());
    impl->writer = *writer;
    impl->writerConnection.db = *writer;

    // WAL lets readers run beside the writer; FULL makes every commit survive a power cut.
    if (auto s = Exec(impl->writer, "PRAGMA journal_mode=WAL"); !s) return R::Fail(s.error());
    if (auto s = Exec(impl->writer, "PRAGMA synchronous=FULL"); !s) return R::Fail(s.error());
    {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(impl->writer, "PRAGMA journal_mode", -1, &stmt, nullptr);
        const bool wal = stmt && sqlite3_step(stmt) == SQLITE_ROW &&
                         std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) == "wal";
        sqlite3_finalize(stmt);
        if (!wal) return R::Fail("database " + options.path + " cannot use write-ahead logging");
    }
    int version = 0;
    {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(impl->writer, "PRAGMA user_version", -1, &stmt, nullptr) != SQLITE_OK ||
            sqlite3_step(stmt) != SQLITE_ROW) {
            sqlite3_finalize(stmt);
            return R::Fail(SqliteError(impl->writer, "cannot read database " + options.path));
        }
        version = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
    }
    if (version > kSchemaVersion) {
        return R::Fail("database " + options.path + " was written by a newer server (schema " +
                       std::to_string(version) + ")");
    }
    if (auto s = Exec(impl->writer, "BEGIN IMMEDIATE;" + SchemaSql() + "PRAGMA user_version=" +
                                        std::to_string(kSchemaVersion) + ";COMMIT;");
        !s) {
        return R::Fail(s.error());
    }
    if (auto s = impl->PrepareWriter(); !s) return R::Fail(s.error());

    const std::string select = "SELECT " + PlayerColumns() + " FROM players";
    for (int i = 0; i < impl->options.readers; ++i) {
        auto db = OpenConnection(options.path, true, options.busyTimeoutMs);
        if (!db) return R::Fail(db.error());
        auto reader = std::make_unique<Reader>();
        reader->db = *db;
        reader->connection.db = *db;
        if (!reader->find.Prepare(reader->db, select + " WHERE device_key = ?1") ||
            !reader->top.Prepare(reader->db,
                                 "SELECT id, name, level_sum, rank_date FROM players"
                                 " ORDER BY level_sum DESC, rank_date ASC, id ASC LIMIT ?1") ||
            !reader->all.Prepare(reader->db, select + " ORDER BY id")) {
            return R::Fail(SqliteError(reader->db, "cannot prepare"));
        }
        impl->idleReaders.push_back(reader.get());
        impl->readers.push_back(std::move(reader));
    }
    impl->writerThread = std::thread([raw = impl.get()] { raw->WriterLoop(); });
    return std::unique_ptr<SqlitePlayerStore>(new SqlitePlayerStore(std::move(impl)));
}

Result<WriteOutcome> SqlitePlayerStore::Register(const std::string& deviceKey, const std::string& name,
                                                 std::int32_t platformType, std::int64_t nowMs,
                                                 std::int64_t newPlayerPoint) {
    return impl_->Submit([&](Impl& impl) -> Result<WriteOutcome> {
        impl.registerUpdate.Bind(1, deviceKey);
        impl.registerUpdate.Bind(2, name);
        impl.registerUpdate.Bind(3, nowMs);
        auto updated = impl.Step(impl.registerUpdate, WriteOutcome::Updated);
        if (!updated || *updated == WriteOutcome::Updated) return updated;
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
    return impl_->Submit([&](Impl& impl) {
        Statement& s = impl.saveProgress;
        s.Bind(1, deviceKey);
        s.Bind(2, save.point);
        s.Bind(3, save.level);
        std::int64_t sum = 0;
        int index = 4;
        for (const auto counter : save.counters) {
            s.Bind(index++, counter);
            sum += counter;
        }
        s.Bind(index++, sum);
        s.Bind(index, nowMs);
        return impl.Step(s, WriteOutcome::Updated);
    });
}

Result<WriteOutcome> SqlitePlayerStore::SaveName(const std::string& deviceKey, const std::string& name) {
    return impl_->Submit([&](Impl& impl) {
        impl.saveName.Bind(1, deviceKey);
        impl.saveName.Bind(2, name);
        return impl.Step(impl.saveName, WriteOutcome::Updated);
    });
}

Result<WriteOutcome> SqlitePlayerStore::RecordMoreGame(const std::string& deviceKey, std::int64_t nowMs) {
    return impl_->Submit([&](Impl& impl) {
        impl.moreGame.Bind(1, deviceKey);
        impl.moreGame.Bind(2, nowMs);
        return impl.Step(impl.moreGame, WriteOutcome::Updated);
    });
}

Result<std::optional<PlayerRecord>> SqlitePlayerStore::Find(const std::string& deviceKey) {
    using R = Result<std::optional<PlayerRecord>>;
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
        reader.top.Bind(1, limit);
        std::vector<RankRow> rows;
        int rc = SQLITE_OK;
        while ((rc = sqlite3_step(reader.top.get())) == SQLITE_ROW) {
            sqlite3_stmt* s = reader.top.get();
            rows.push_back({sqlite3_column_int64(s, 0), ColumnText(s, 1), sqlite3_column_int64(s, 2),
                            sqlite3_column_int64(s, 3)});
        }
        if (rc != SQLITE_DONE) return R::Fail(SqliteError(reader.db, "read failed"));
        return rows;
    });
}

Result<std::vector<PlayerRecord>> SqlitePlayerStore::AllPlayers() {
    using R = Result<std::vector<PlayerRecord>>;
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
    OneShot(sqlite3* db, const std::string& sql) { sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr); }
    ~OneShot() { sqlite3_finalize(stmt); }
    OneShot(const OneShot&) = delete;
    OneShot& operator=(const OneShot&) = delete;
};

}  // namespace

Result<DailyOutcome> SqlitePlayerStore::ReportDaily(const DailyResult& r) {
    DailyOutcome outcome = DailyOutcome::UnknownDevice;
    auto written = impl_->Submit([&](Impl& impl) -> Result<WriteOutcome> {
        using R = Result<WriteOutcome>;
        OneShot registered(impl.writer, daily_sql::Registered(false));
        if (!registered.stmt) return R::Fail(SqliteError(impl.writer, "cannot prepare"));
        sqlite3_bind_text(registered.stmt, 1, r.deviceKey.data(), static_cast<int>(r.deviceKey.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(registered.stmt) != SQLITE_ROW) return R::Fail(SqliteError(impl.writer, "read failed"));
        if (sqlite3_column_int64(registered.stmt, 0) == 0) {
            outcome = DailyOutcome::UnknownDevice;
            return WriteOutcome::UnknownDevice;
        }
        OneShot kept(impl.writer, daily_sql::Kept(false));
        if (!kept.stmt) return R::Fail(SqliteError(impl.writer, "cannot prepare"));
        sqlite3_bind_text(kept.stmt, 1, r.deviceKey.data(), static_cast<int>(r.deviceKey.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(kept.stmt, 2, r.day);
        sqlite3_bind_int64(kept.stmt, 3, r.difficulty);
        const int rc = sqlite3_step(kept.stmt);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) return R::Fail(SqliteError(impl.writer, "read failed"));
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
    return impl_->WithReader([&](Reader& reader) -> R {
        OneShot count(reader.db, daily_sql::Count(false));
        if (!count.stmt) return R::Fail(SqliteError(reader.db, "cannot prepare"));
        sqlite3_bind_int64(count.stmt, 1, day);
        sqlite3_bind_int64(count.stmt, 2, difficulty);
        if (sqlite3_step(count.stmt) != SQLITE_ROW) return R::Fail(SqliteError(reader.db, "read failed"));
        if (players) *players = sqlite3_column_int64(count.stmt, 0);
        if (deviceKey.empty()) return std::optional<DailyRow>();
        OneShot place(reader.db, daily_sql::Place(false));
        if (!place.stmt) return R::Fail(SqliteError(reader.db, "cannot prepare"));
        sqlite3_bind_int64(place.stmt, 1, day);
        sqlite3_bind_int64(place.stmt, 2, difficulty);
        sqlite3_bind_text(place.stmt, 3, deviceKey.data(), static_cast<int>(deviceKey.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(place.stmt);
        if (rc == SQLITE_DONE) return std::optional<DailyRow>();
        if (rc != SQLITE_ROW) return R::Fail(SqliteError(reader.db, "read failed"));
        return std::optional<DailyRow>(
            DailyRow{ColumnText(place.stmt, 2), sqlite3_column_int(place.stmt, 0), sqlite3_column_int64(place.stmt, 1)});
    });
}

Status SqlitePlayerStore::CheckIntegrity() {
    return impl_->WithReader([&](Reader& reader) -> Status {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(reader.db, "PRAGMA integrity_check", -1, &stmt, nullptr) != SQLITE_OK) {
            return Status::Fail(SqliteError(reader.db, "integrity check failed to run"));
        }
        std::string report;
        int rc = SQLITE_OK;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            if (!report.empty()) report += "; ";
            report += ColumnText(stmt, 0);
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) return Status::Fail(SqliteError(reader.db, "integrity check failed to run"));
        if (report != "ok") return Status::Fail("integrity check: " + report);
        return Status::Ok();
    });
}

std::int64_t SqlitePlayerStore::CommitCount() const { return impl_->commits.load(std::memory_order_relaxed); }

}  // namespace lg::server
