/*
 * Keeps players, transfer codes and daily results in PostgreSQL through libpq, on a fixed pool of
 * sessions that prepare the same statements. Finds, top lists and saves are queued as jobs, and
 * runner threads answer a batch in one round trip while the callers wait; calls such as Standing
 * borrow a session on the caller's thread. A save that moves a player's level sum or rank day
 * appends to rank_deltas, which a background thread folds into count tables, and Standing adds
 * both. The schema must exist before statements are prepared, and the threads stop before the pool
 * closes.
 */
#include "server/postgres_player_store.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include <libpq-fe.h>

#include "server/daily_results_sql.h"
#include "server/idle_pool.h"
#include "server/schema_migrations.h"

namespace lg::server {
namespace {

/// Serialises schema set-up between servers that start at the same moment ("Lumigrid" in ASCII).
constexpr const char* kSchemaLock = "5509000958015840356";
/// Held by the one server folding rank deltas into the counts at a time.
constexpr const char* kFoldLock = "5509000958015840357";
// Limits how long deltas pile up. A longer period makes Standing sum more rows but does not change
// its answer, because that query counts the deltas not folded yet.
constexpr int kFoldPeriodMs = 500;

// Joins the counter column names, with suffix after each. For columns a and b, the separator " + "
// and the suffix "::bigint" it gives "a::bigint + b::bigint", where the cast makes the database
// add in 64 bits.
std::string CounterList(std::string_view separator, std::string_view suffix = "") {
    std::string list;
    for (const auto field : protocol::kCounterFields) {
        if (!list.empty()) list += separator;
        list += field;
        list += suffix;
    }
    return list;
}

// The column order is a contract with ReadPlayer, which reads by position, and with RunFinds,
// which takes column 1 as the device key. The text is built once, on first use.
const std::string& PlayerColumns() {
    static const std::string columns = "id, device_key, name, platform_type, point, level, " + CounterList(", ") +
                                       ", level_sum, rank_date, moregame_count, banned, secret_hash, report_seq";
    return columns;
}

/// libpq's messages end in a newline and may run over several lines; a log line wants one.
std::string OneLine(const char* message) {
    // Constructing a string from a null pointer is undefined, so a null message becomes empty text
    // and leaves as "unknown error".
    std::string text = message ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    for (char& c : text) {
        if (c == '\n' || c == '\t') c = ' ';
    }
    return text.empty() ? "unknown error" : text;
}

// libpq hands out a SQL NULL as an empty string, which reads as 0 here. Where NULL means something
// else, the caller asks PQgetisnull first, as CreateSchema and ReportDaily do.
std::int64_t Int(const PGresult* r, int row, int column) { return std::strtoll(PQgetvalue(r, row, column), nullptr, 10); }

// Takes the length from libpq instead of looking for a terminator. A SQL NULL gives an empty
// string, so a player without a secret_hash gets an empty secretHash.
std::string Text(const PGresult* r, int row, int column) {
    return std::string(PQgetvalue(r, row, column), static_cast<std::size_t>(PQgetlength(r, row, column)));
}

// Reads one row of a query that selected PlayerColumns(). The running index has to follow that
// list exactly: the counters start at column 6, and a column added in one place only would shift
// the fields after it without an error.
PlayerRecord ReadPlayer(const PGresult* r, int row) {
    PlayerRecord p;
    int c = 0;
    p.id = Int(r, row, c++);
    p.deviceKey = Text(r, row, c++);
    p.name = Text(r, row, c++);
    p.platformType = static_cast<std::int32_t>(Int(r, row, c++));
    p.point = Int(r, row, c++);
    p.level = static_cast<std::int32_t>(Int(r, row, c++));
    for (auto& counter : p.counters) counter = static_cast<std::int32_t>(Int(r, row, c++));
    p.levelSum = Int(r, row, c++);
    p.rankDateMs = Int(r, row, c++);
    p.moreGameCount = Int(r, row, c++);
    p.banned = Int(r, row, c++) != 0;
    p.secretHash = Text(r, row, c++);
    p.reportSeq = Int(r, row, c++);
    return p;
}

/// Clears a result when it goes out of scope.
class PgResult {
public:
    // Takes ownership of r. Null is allowed, since PQclear ignores it.
    explicit PgResult(PGresult* r = nullptr) : r_(r) {}
    // The source is set to null so that the result is cleared once, not by both objects.
    PgResult(PgResult&& other) noexcept : r_(other.r_) { other.r_ = nullptr; }
    PgResult& operator=(PgResult&& other) noexcept {
        if (this != &other) {
            PQclear(r_);
            r_ = other.r_;
            other.r_ = nullptr;
        }
        return *this;
    }
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;
    ~PgResult() { PQclear(r_); }
    // Lends the pointer; it is valid only while this object lives and is not assigned to.
    PGresult* get() const { return r_; }

private:
    PGresult* r_;
};

/// The statements every connection prepares, by name.
struct Prepared {
    // Starts with "lg_": Run skips those three characters when it names the statement in an error.
    const char* name;
    std::string sql;
};

// Builds the SQL that Setup prepares on each new session. The parameter numbers are a contract
// with the callers: in lg_save_progress $1 is the device key, $2 the point, $3 the level, and the
// counters follow from $4 in the order of protocol::kCounterFields.
std::vector<Prepared> Statements() {
    std::string counterSets;
    int index = 4;
    for (const auto field : protocol::kCounterFields) {
        counterSets += ", ";
        counterSets += field;
        counterSets += " = $" + std::to_string(index++);
    }
    // The last three parameters come after the counters: with three categories the counters are $4
    // to $6, the sum $7, the time $8 and the report sequence $9. SaveProgress pushes its values in
    // this order.
    const std::string sum = "$" + std::to_string(4 + protocol::kCategoryCount);
    const std::string now = "$" + std::to_string(5 + protocol::kCategoryCount);
    // The statement stores the greater of this and the saved number, so a late report with a lower
    // one does not turn the sequence back.
    const std::string seq = "$" + std::to_string(6 + protocol::kCategoryCount);
    // The statements built on this end in ReadPlayer, so they must not select columns of their
    // own.
    const std::string select = "SELECT " + PlayerColumns() + " FROM players";
    // Dividing a rank date in milliseconds by 86400000 gives its UTC day. When a save takes a
    // player from sum 10 on day 3 to sum 12 on day 5, lg_save_progress appends (10, 3, -1) and
    // (12, 5, 1) to rank_deltas; a save with the same sum keeps its rank date and appends nothing.
    // Device updates that test banned = 0 change no row for a banned player, so their callers need
    // a second look to tell that from an unknown device.
    return {
        {"lg_register_update", "UPDATE players SET name = $2, updated = $3 WHERE device_key = $1 AND banned = 0"},
        // A device registering on two servers at once: the loser of the race inserts nothing and
        // refreshes the name instead, so neither call fails.
        {"lg_register_insert",
         "INSERT INTO players (device_key, name, platform_type, point, rank_date, created, updated)"
         " VALUES ($1, $2, $3, $5, $4, $4, $4) ON CONFLICT (device_key) DO NOTHING"},
        // Answers whether the device is known and whether it is banned; a level-sum change is
        // appended to rank_deltas, which no other transaction locks.
        {"lg_save_progress",
         "WITH old AS (SELECT id, level_sum, rank_date, banned FROM players WHERE device_key = $1 FOR UPDATE),"
         " upd AS (UPDATE players p SET point = $2, level = $3" + counterSets + ", level_sum = " + sum +
             ", rank_date = CASE WHEN p.level_sum = " + sum + " THEN p.rank_date ELSE " + now + " END, updated = " +
             now + ", report_seq = GREATEST(p.report_seq, " + seq + "::bigint)"
             " FROM old WHERE p.id = old.id AND old.banned = 0 RETURNING old.level_sum AS was_sum, p.level_sum AS new_sum,"
             " old.rank_date / 86400000 AS was_day, p.rank_date / 86400000 AS new_day),"
         " moved AS (INSERT INTO rank_deltas SELECT was_sum, was_day, -1 FROM upd"
         "  WHERE was_sum <> new_sum OR was_day <> new_day"
         "  UNION ALL SELECT new_sum, new_day, 1 FROM upd WHERE was_sum <> new_sum OR was_day <> new_day)"
         " SELECT (SELECT count(*) FROM old), (SELECT coalesce(max(banned), 0) FROM old)"},
        // The deltas appended so far go into the counts (run under the fold lock).
        {"lg_fold_deltas",
         "WITH moved AS (DELETE FROM rank_deltas RETURNING level_sum, day, delta),"
         " sums AS (INSERT INTO rank_counts (level_sum, players)"
         "  SELECT level_sum, sum(delta) FROM moved GROUP BY level_sum ORDER BY level_sum"
         "  ON CONFLICT (level_sum) DO UPDATE SET players = rank_counts.players + EXCLUDED.players)"
         " INSERT INTO rank_day_counts (level_sum, day, players)"
         " SELECT level_sum, day, sum(delta) FROM moved GROUP BY level_sum, day ORDER BY level_sum, day"
         " ON CONFLICT (level_sum, day) DO UPDATE SET players = rank_day_counts.players + EXCLUDED.players"},
        {"lg_save_name", "UPDATE players SET name = $2 WHERE device_key = $1 AND banned = 0"},
        {"lg_more_game",
         "UPDATE players SET moregame_count = moregame_count + 1, moregame_date = $2 WHERE device_key = $1"
         " AND banned = 0"},
        {"lg_banned_of", "SELECT banned FROM players WHERE device_key = $1"},
        {"lg_set_secret",
         "UPDATE players SET secret_hash = $3 WHERE device_key = $1 AND COALESCE(secret_hash, '') = $2"},
        {"lg_find", select + " WHERE device_key = $1"},
        {"lg_find_many", select + " WHERE device_key = ANY($1::text[])"},
        {"lg_find_id", select + " WHERE id = $1"},
        {"lg_top",
         "SELECT id, name, level_sum, rank_date, device_key FROM players WHERE banned = 0"
         " ORDER BY level_sum DESC, rank_date ASC, id ASC LIMIT $1"},
        // Players at higher sums from the counts, ties ahead of it by an index range.
        {"lg_standing",
         "SELECT p.banned,"
         " (SELECT coalesce(sum(players), 0) FROM rank_counts WHERE level_sum > p.level_sum)"
         " + (SELECT coalesce(sum(delta), 0) FROM rank_deltas WHERE level_sum > p.level_sum)"
         " + (SELECT coalesce(sum(players), 0) FROM rank_day_counts"
         "    WHERE level_sum = p.level_sum AND day < p.rank_date / 86400000)"
         " + (SELECT coalesce(sum(delta), 0) FROM rank_deltas"
         "    WHERE level_sum = p.level_sum AND day < p.rank_date / 86400000)"
         " + (SELECT count(*) FROM players q WHERE q.banned = 0 AND q.level_sum = p.level_sum"
         "    AND q.rank_date >= p.rank_date / 86400000 * 86400000 AND (q.rank_date, q.id) < (p.rank_date, p.id)) + 1,"
         " (SELECT coalesce(sum(players), 0) FROM rank_counts) + (SELECT coalesce(sum(delta), 0) FROM rank_deltas)"
         " FROM players p WHERE p.device_key = $1"},
        {"lg_rename", "UPDATE players SET name = $2 WHERE id = $1"},
        {"lg_set_banned", "UPDATE players SET banned = $2 WHERE id = $1"},
        {"lg_delete", "DELETE FROM players WHERE id = $1"},
        {"lg_all", select + " ORDER BY id"},
        {"lg_integrity", "SELECT count(*) FROM players WHERE level_sum <> " + CounterList(" + ", "::bigint")},
        // One round trip: whether the device registered, the time kept before, and whether this
        // report replaced it (the upsert keeps the better time only).
        {"lg_daily_report",
         "WITH known AS (SELECT count(*) AS n FROM players WHERE device_key = $1),"
         " before AS (SELECT seconds FROM daily_results WHERE device_key = $1 AND day = $2::integer AND"
         " difficulty = $3::integer),"
         " written AS (INSERT INTO daily_results (device_key, day, difficulty, seconds, at)"
         " SELECT $1, $2::integer, $3::integer, $4::integer, $5::bigint WHERE (SELECT n FROM known) > 0"
         " ON CONFLICT (day, difficulty, device_key) DO UPDATE SET seconds = excluded.seconds, at = excluded.at"
         " WHERE daily_results.seconds > excluded.seconds RETURNING 1)"
         " SELECT (SELECT n FROM known), (SELECT seconds FROM before), (SELECT count(*) FROM written)"},
        {"lg_daily_top", daily_sql::Top(true)},
        {"lg_daily_place", daily_sql::Place(true)},
        {"lg_daily_count", daily_sql::Count(true)},
        // The counts (their rows plus the deltas not folded yet) against a recount.
        {"lg_count_check",
         "WITH sums AS (SELECT level_sum, sum(n) AS n FROM (SELECT level_sum, players AS n FROM rank_counts"
         "   UNION ALL SELECT level_sum, delta FROM rank_deltas) x GROUP BY level_sum HAVING sum(n) <> 0),"
         " days AS (SELECT level_sum, day, sum(n) AS n FROM (SELECT level_sum, day, players AS n FROM rank_day_counts"
         "   UNION ALL SELECT level_sum, day, delta FROM rank_deltas) x GROUP BY level_sum, day HAVING sum(n) <> 0),"
         " sumsNow AS (SELECT level_sum, count(*) AS n FROM players WHERE banned = 0 GROUP BY level_sum),"
         " daysNow AS (SELECT level_sum, rank_date / 86400000 AS day, count(*) AS n FROM players WHERE banned = 0"
         "   GROUP BY level_sum, rank_date / 86400000)"
         " SELECT (SELECT count(*) FROM (SELECT * FROM sums EXCEPT SELECT * FROM sumsNow) a)"
         " + (SELECT count(*) FROM (SELECT * FROM sumsNow EXCEPT SELECT * FROM sums) b)"
         " + (SELECT count(*) FROM (SELECT * FROM days EXCEPT SELECT * FROM daysNow) c)"
         " + (SELECT count(*) FROM (SELECT * FROM daysNow EXCEPT SELECT * FROM days) d)"},
    };
}

// One pooled session. Impl::connections owns it and the idle pool lends it to one borrower at a
// time, so its fields need no lock.
struct Connection {
    // Null until OpenSession has run.
    PGconn* conn = nullptr;
    bool ready = false;  ///< Session set and statements prepared.
    // PQfinish accepts null, so a session that was never opened needs no special case.
    ~Connection() { PQfinish(conn); }
};

/// Calls that arrive while the database is busy go together: a runner takes every call waiting
/// (up to maxBatch) and serves them all with one round trip, as a group commit does for writes.
/// A batch's query starts after each of its calls arrived, so it sees every write acknowledged
/// before any of them.
template <class Job>
class Batcher {
public:
    using RunFn = std::function<void(std::vector<Job*>&)>;
    // No thread runs until Start.
    Batcher() = default;
    // The runner threads hold this object's address, so it can be neither copied nor moved.
    Batcher(const Batcher&) = delete;
    Batcher& operator=(const Batcher&) = delete;
    ~Batcher() { Stop(); }

    // Has to run before the first Submit, since without a runner a queued job would wait forever.
    // Zero or negative arguments are raised to one runner and batches of one. run_ and maxBatch_
    // are set before the threads exist and not changed afterwards, which is why Loop reads them
    // without the lock.
    void Start(int runners, int maxBatch, RunFn run) {
        run_ = std::move(run);
        maxBatch_ = std::max(1, maxBatch);
        for (int i = 0; i < std::max(1, runners); ++i) threads_.emplace_back([this] { Loop(); });
    }
    // Refuses new jobs, lets the runners finish what is queued, and joins them. Calling it again,
    // or without Start, finds no threads and does nothing more.
    void Stop() {
        {
            // The flag changes under the mutex so that a runner cannot test its condition, miss
            // the notification and then sleep on.
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        ready_.notify_all();
        for (auto& t : threads_) t.join();
        threads_.clear();
    }
    /// Runs job in some batch and returns once it is done; false when the store is closing.
    bool Submit(Job& job) {
        // A promise gives out its future once, so a job object is good for a single Submit.
        auto done = job.done.get_future();
        {
            std::lock_guard lock(mutex_);
            // The job's result keeps the "store is closing" failure it was created with, so
            // callers may ignore the returned false and simply return the result.
            if (stopping_) return false;
            // The queue holds a bare pointer to a job on the caller's stack. That is why this
            // method must not return before the runner has set done.
            queue_.push_back(&job);
        }
        // Notifying after the lock is released spares the woken runner from blocking on it at
        // once.
        ready_.notify_one();
        done.wait();
        return true;
    }

private:
    // The body of one runner thread. It takes jobs oldest first: with 100 waiting and a limit of
    // 64 it leaves with 64, and the other 36 go to another runner or to its next turn.
    void Loop() {
        std::vector<Job*> batch;
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                // The condition is tested again after each wake-up, because a condition variable
                // may wake without cause and another runner may have emptied the queue already.
                ready_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
                // While stopping_ is set but jobs remain, the runner goes on serving them; this is
                // how Stop drains the queue.
                if (queue_.empty()) return;  // stopping, nothing left
                while (!queue_.empty() && static_cast<int>(batch.size()) < maxBatch_) {
                    batch.push_back(queue_.front());
                    queue_.pop_front();
                }
            }
            // Runs without the lock, so callers can queue up meanwhile and form the next batch.
            // run_ must fill in the result of every job before it returns, and it may reorder the
            // batch but not drop jobs from it.
            run_(batch);
            // Once done is set the caller may return and its job disappear, so the pointers are
            // not used after this and the batch is cleared.
            for (Job* job : batch) job->done.set_value();
            batch.clear();
        }
    }

    RunFn run_;
    int maxBatch_ = 1;
    // Guards queue_ and stopping_.
    std::mutex mutex_;
    std::condition_variable ready_;
    // Jobs are owned by the callers waiting in Submit.
    std::deque<Job*> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// A Find call in flight. key points at the caller's string, which stays in place because the
// caller waits; the initial failure stands if the job is never accepted.
struct FindJob {
    const std::string* key = nullptr;
    Result<std::optional<PlayerRecord>> result = Result<std::optional<PlayerRecord>>::Fail("store is closing");
    std::promise<void> done;
};

// A TopRanks call in flight; a negative limit asks for the whole list.
struct TopJob {
    int limit = 0;
    Result<std::vector<RankRow>> result = Result<std::vector<RankRow>>::Fail("store is closing");
    std::promise<void> done;
};

// A SaveProgress call in flight. The numbers are already text, so the runner only has to collect
// pointers to them.
struct SaveJob {
    const std::string* key = nullptr;
    std::vector<std::string> values;  ///< Parameters 2 onwards, as text.
    Result<WriteOutcome> result = Result<WriteOutcome>::Fail("store is closing");
    std::promise<void> done;
};

/// A PostgreSQL array literal of text values, for "= ANY($1::text[])".
std::string TextArray(const std::vector<const std::string*>& values) {
    // Each value is quoted, so commas, braces, an empty value or the word NULL inside a key stay
    // plain text. The keys a"b and c give {"a\"b","c"}.
    std::string out = "{";
    for (const std::string* v : values) {
        // The text is longer than its opening brace as soon as one element is written, so this
        // puts a comma between elements and none before the first.
        if (out.size() > 1) out += ',';
        out += '"';
        for (const char c : *v) {
            // Inside a quoted element the quote would end it and the backslash would swallow the
            // next character, so both get a backslash in front.
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        out += '"';
    }
    out += '}';
    return out;
}

}  // namespace

// The state behind the public class. The threads hold its address, so it stays at one place on the
// heap from Open until the store is destroyed; only the pointer to it moves.
struct PostgresPlayerStore::Impl {
    PostgresStoreOptions options;
    std::string masked;  ///< The URL as logs may show it.

    // Owns the sessions, while idle deals in plain pointers to them. Members are destroyed in
    // reverse order, so being declared first keeps the sessions alive longer than the pool and the
    // batchers.
    std::vector<std::unique_ptr<Connection>> connections;
    StoreMetrics metrics;
    // Built from metrics.poolIdle, so metrics has to be declared above it.
    IdlePool<Connection> idle{metrics.poolIdle};

    // Folds rank_deltas into the counts every so often; one server at a time (an advisory lock).
    std::thread folder;
    // Guards foldStop. FoldLoop releases it while it folds, so the destructor does not have to
    // wait for a fold to set the flag.
    std::mutex foldMutex;
    std::condition_variable foldWake;
    bool foldStop = false;

    // Ends the folder before the members are destroyed, because a fold borrows a session from the
    // pool. The thread is not joinable when Open failed before starting it.
    ~Impl() {
        {
            std::lock_guard lock(foldMutex);
            foldStop = true;
        }
        foldWake.notify_all();
        if (folder.joinable()) folder.join();
    }

    // Declared after the pool: they stop (finishing their batches) before it closes.
    Batcher<FindJob> finds;
    Batcher<TopJob> tops;
    Batcher<SaveJob> saves;

    // Call it before sending anything else on conn: PQerrorMessage describes the latest operation,
    // so a ROLLBACK in between would replace the text wanted here.
    Status Fail(std::string_view what, PGconn* conn) const {
        return Status::Fail(std::string(what) + ": " + OneLine(PQerrorMessage(conn)));
    }

    /// Opens a new session on c (closing what it had), without preparing anything yet.
    Status OpenSession(Connection& c) {
        // Also the path for a lost session: the old one is closed, and its prepared statements go
        // with it, so ready has to be cleared as well.
        PQfinish(c.conn);
        c.ready = false;
        const std::string timeout = std::to_string(options.connectTimeoutS);
        // In PostgreSQL a statement_timeout of 0 means no limit, and a negative option is treated
        // as that. An option of 5000 gives "-c statement_timeout=5000", in milliseconds.
        const std::string statement = "-c statement_timeout=" + std::to_string(std::max(0, options.statementTimeoutMs));
        const std::string userTimeout = std::to_string(std::max(0, options.statementTimeoutMs));
        // Entries before the URL are defaults it may override; the encoding after it is ours. A
        // database that stops answering (a stalled host, a cut network) is noticed by keepalives
        // on an idle session and by tcp_user_timeout on a busy one.
        const char* keys[] = {"connect_timeout", "application_name", "keepalives", "keepalives_idle",
                              "keepalives_interval", "keepalives_count", "tcp_user_timeout", "options",
                              "dbname", "client_encoding", nullptr};
        // Paired with keys by position, with both lists ending in null. The keepalive values mean
        // a first probe after 10 idle seconds and then 3 probes 3 seconds apart, so a dead peer is
        // noticed after about 10 + 3 * 3 = 19 seconds.
        const char* values[] = {timeout.c_str(), "lumigrid-server", "1", "10", "3", "3", userTimeout.c_str(),
                                statement.c_str(), options.url.c_str(), "UTF8", nullptr};
        // The last argument lets the dbname entry hold a complete connection URL instead of a bare
        // database name.
        c.conn = PQconnectdbParams(keys, values, 1);
        // libpq returns null when it cannot even allocate the connection, so there is no object to
        // ask for a message.
        if (!c.conn) return Status::Fail("cannot connect to " + masked + ": out of memory");
        if (PQstatus(c.conn) != CONNECTION_OK) return Fail("cannot connect to " + masked, c.conn);
        // Notices ("already exists, skipping") are not errors and have no place on stderr.
        PQsetNoticeProcessor(c.conn, [](void*, const char*) {}, nullptr);
        // Errors end up in log lines: their primary message only, never a DETAIL quoting row values.
        PQsetErrorVerbosity(c.conn, PQERRORS_TERSE);
        // ready is still false at this point: Setup sets it when the statements are in place.
        return Status::Ok();
    }

    // Open calls the two halves separately for its first session, because CreateSchema has to run
    // between them. Later sessions find the tables there and take both at once.
    Status Connect(Connection& c) {
        if (auto s = OpenSession(c); !s) return s;
        return Setup(c);
    }

    Status Setup(Connection& c) {
        // A save is acknowledged once committed, so a commit must wait for the disk: keep whatever
        // the database asks for beyond that (remote_write, remote_apply), but never less.
        PgResult mode(PQexec(c.conn, "SHOW synchronous_commit"));
        // The value in force can come from the server, the database, the role or the URL, so it is
        // read back instead of assumed.
        if (PQresultStatus(mode.get()) != PGRES_TUPLES_OK) return Fail("cannot read synchronous_commit", c.conn);
        const std::string value = Text(mode.get(), 0, 0);
        if (value == "off" || value == "local") {
            PgResult set(PQexec(c.conn, "SET synchronous_commit = on"));
            if (PQresultStatus(set.get()) != PGRES_COMMAND_OK) return Fail("cannot set synchronous_commit", c.conn);
        }
        // Prepared statements belong to one session, so a reopened session prepares them all
        // again. PostgreSQL checks table and column names at this point, which is why the schema
        // has to come first.
        for (const Prepared& p : Statements()) {
            PgResult r(PQprepare(c.conn, p.name, p.sql.c_str(), 0, nullptr));
            if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) return Fail("cannot prepare", c.conn);
        }
        // Set only when every statement is prepared. After a failure halfway the next borrower
        // sees false and opens a fresh session, instead of preparing names that already exist.
        c.ready = true;
        return Status::Ok();
    }

    // Brings the tables up to the latest version in one transaction. PostgreSQL can roll back
    // table changes too, so a step that fails leaves the database at the version it was found in.
    Status CreateSchema(Connection& c) {
        PGconn* conn = c.conn;
        // Accepts both kinds of success, since the SQL passed in is partly commands and partly
        // queries, such as the one that takes the lock.
        const auto run = [&](const std::string& sql) {
            PgResult r(PQexec(conn, sql.c_str()));
            const auto status = PQresultStatus(r.get());
            return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
        };
        PgResult encoding(PQexec(conn, "SHOW server_encoding"));
        if (PQresultStatus(encoding.get()) != PGRES_TUPLES_OK) return Fail("cannot read " + masked, conn);
        const std::string serverEncoding = Text(encoding.get(), 0, 0);
        // SQL_ASCII passes as well: such a database stores the bytes it is given without
        // converting them, so UTF-8 names come back as they went in.
        if (serverEncoding != "UTF8" && serverEncoding != "SQL_ASCII") {
            return Status::Fail("database " + masked + " uses encoding " + serverEncoding +
                                "; player names need UTF8");
        }
        if (!run("BEGIN")) return Fail("cannot set up " + masked, conn);
        // The Status argument is built before the ROLLBACK runs, so it still carries the message
        // of the command that failed.
        const auto abort = [&](Status s) {
            run("ROLLBACK");
            return s;
        };
        // A second server starting now waits at the lock, then reads the version the first one
        // left. The lock belongs to the transaction, so COMMIT or ROLLBACK releases it and no
        // unlock is needed.
        if (!run(std::string("SELECT pg_advisory_xact_lock(") + kSchemaLock + ")") ||
            !run("CREATE TABLE IF NOT EXISTS lumigrid_schema (version INTEGER NOT NULL)")) {
            return abort(Fail("cannot set up " + masked, conn));
        }
        PgResult version(PQexec(conn, "SELECT max(version) FROM lumigrid_schema"));
        if (PQresultStatus(version.get()) != PGRES_TUPLES_OK) return abort(Fail("cannot read " + masked, conn));
        // max() over an empty table still returns one row, holding NULL; that is a new database
        // and counts as version 0.
        const std::int64_t found = PQgetisnull(version.get(), 0, 0) ? 0 : Int(version.get(), 0, 0);
        // Tables of a newer version may not match the statements prepared here, so the server
        // refuses to start on them.
        if (found > LatestSchemaVersion()) return abort(Status::Fail(NewerSchemaError(masked, static_cast<int>(found))));
        const Status migrated = MigrateSchema(
            static_cast<int>(found), SqlDialect::Postgres, [&](const SchemaMigration& step, const std::string& sql) {
                // The step's version row goes into the same transaction as its SQL, so the
                // recorded version cannot run ahead of the tables.
                if (!run(sql) || !run("INSERT INTO lumigrid_schema (version) VALUES (" + std::to_string(step.version) + ")")) {
                    return Status::Fail(OneLine(PQerrorMessage(conn)));
                }
                return Status::Ok();
            });
        if (!migrated) return abort(Status::Fail("cannot set up " + masked + ": " + migrated.error()));
        if (!run("COMMIT")) return abort(Fail("cannot set up " + masked, conn));
        return Status::Ok();
    }

    /// Borrows an idle connection for the length of fn.
    template <class Fn>
    auto WithConnection(Fn&& fn) {
        return idle.With(std::forward<Fn>(fn));
    }

    /// Runs a prepared statement with text parameters (null pointers are SQL NULL). A session the
    /// database dropped (a restart, a network cut) is opened anew; a read is then tried once more,
    /// a write is not: whether it committed is unknown, so it fails and the caller says so.
    Result<PgResult> Run(Connection& c, const char* statement, const std::vector<const char*>& params,
                         ExecStatusType expected, bool retry) {
        using R = Result<PgResult>;
        // A read on a dropped session goes round twice: attempt 0 fails and clears ready, then
        // attempt 1 reconnects and runs the statement again. An error there is returned, even if
        // the new session was lost too.
        for (int attempt = 0;; ++attempt) {
            // PQstatus knows only what libpq has already noticed. A session the database closed
            // meanwhile can still look good here, and the statement below is then the first to
            // fail.
            if (!c.ready || PQstatus(c.conn) != CONNECTION_OK) {
                if (auto s = Connect(c); !s) return R::Fail(s.error());
            }
            PgResult r(PQexecPrepared(c.conn, statement, static_cast<int>(params.size()), params.data(), nullptr,
                                      nullptr, 0));
            // expected is PGRES_TUPLES_OK for statements that return rows and PGRES_COMMAND_OK for
            // the others; a different status counts as failure.
            if (PQresultStatus(r.get()) == expected) return r;
            // Without a result object the message is found on the connection instead.
            const std::string error = OneLine(r.get() ? PQresultErrorMessage(r.get()) : PQerrorMessage(c.conn));
            const bool lost = PQstatus(c.conn) != CONNECTION_OK;
            if (lost) c.ready = false;
            // An error on a live session, such as a statement timeout, is returned at once; only a
            // lost session is worth another try.
            if (!(lost && retry && attempt == 0)) return R::Fail(std::string(statement + 3) + " failed: " + error);
        }
    }

    // Answers a batch of finds with one SELECT over an array of their keys. If the query fails,
    // each job of the batch gets the same error.
    void RunFinds(std::vector<FindJob*>& batch) {
        std::vector<const std::string*> keys;
        for (FindJob* job : batch) keys.push_back(job->key);
        const std::string array = TextArray(keys);
        WithConnection([&](Connection& c) {
            auto r = Run(c, "lg_find_many", {array.c_str()}, PGRES_TUPLES_OK, true);
            if (!r) {
                for (FindJob* job : batch) job->result = Result<std::optional<PlayerRecord>>::Fail(r.error());
                return;
            }
            // Rows come back in no particular order, and unknown keys have none, so they are
            // matched to the jobs by device key. Two jobs for the same device both read the one
            // row.
            std::map<std::string, int> rowOf;
            for (int i = 0; i < PQntuples(r->get()); ++i) rowOf[Text(r->get(), i, 1)] = i;
            for (FindJob* job : batch) {
                const auto it = rowOf.find(*job->key);
                job->result = it == rowOf.end() ? std::optional<PlayerRecord>()
                                                : std::optional<PlayerRecord>(ReadPlayer(r->get(), it->second));
            }
        });
    }

    void RunTops(std::vector<TopJob*>& batch) {
        // One query for the longest list asked for (a negative limit: all rows).
        int limit = 0;
        // Limits of 10 and 50 give 50. Once a negative limit turns up the result stays -1,
        // whatever follows.
        for (TopJob* job : batch) limit = (job->limit < 0 || limit < 0) ? -1 : std::max(limit, job->limit);
        const std::string text = std::to_string(limit);
        WithConnection([&](Connection& c) {
            // A null pointer becomes SQL NULL, and LIMIT NULL means no limit.
            auto r = Run(c, "lg_top", {limit < 0 ? nullptr : text.c_str()}, PGRES_TUPLES_OK, true);
            if (!r) {
                for (TopJob* job : batch) job->result = Result<std::vector<RankRow>>::Fail(r.error());
                return;
            }
            const int n = PQntuples(r->get());
            for (TopJob* job : batch) {
                // The rows are sorted best first, so a shorter list is the beginning of a longer
                // one: of 50 rows fetched, a job that asked for 10 takes the first 10.
                const int take = job->limit < 0 ? n : std::min(n, job->limit);
                std::vector<RankRow> rows;
                rows.reserve(static_cast<std::size_t>(take));
                for (int i = 0; i < take; ++i) {
                    // The order follows the columns of lg_top, which are those of RankRow.
                    rows.push_back({Int(r->get(), i, 0), Text(r->get(), i, 1), Int(r->get(), i, 2), Int(r->get(), i, 3),
                                    Text(r->get(), i, 4)});
                }
                job->result = std::move(rows);
            }
        });
    }

    /// Saves that queued up together commit as one transaction, sent in one round trip. Rows are
    /// locked in device order (saves of one device keep theirs), so batches of two servers never
    /// deadlock; should the database still report a deadlock or a serialisation failure, nothing
    /// was written and the batch runs again. Only a committed batch is acknowledged.
    void RunSaves(std::vector<SaveJob*>& batch) {
        // A stable sort matters when one device has two saves in the batch: the one that was
        // queued later is also applied later, so its values remain.
        std::stable_sort(batch.begin(), batch.end(), [](const SaveJob* a, const SaveJob* b) { return *a->key < *b->key; });
        WithConnection([&](Connection& c) {
            // Taken before the first attempt, so the time recorded for a commit includes a run
            // that had to be repeated.
            const auto started = std::chrono::steady_clock::now();
            std::string error;
            for (int attempt = 0; attempt < 3; ++attempt) {
                bool again = false;
                std::vector<int> changed;
                if (SaveBatch(c, batch, changed, error, again)) {
                    for (std::size_t i = 0; i < batch.size(); ++i) {
                        // changed matches the batch by index, since SaveBatch sends the saves in
                        // the order sorted above. No job is told of success before the commit has
                        // been seen.
                        batch[i]->result = changed[i] > 1   ? WriteOutcome::Banned
                                           : changed[i] > 0 ? WriteOutcome::Updated
                                                            : WriteOutcome::UnknownDevice;
                    }
                    metrics.commitSeconds.Observe(
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
                    metrics.batchSizes.Observe(static_cast<double>(batch.size()));
                    return;
                }
                if (!again) break;
            }
            // Counts failed batches, not the saves in them. Relaxed order is enough for a counter
            // that no other data depends on.
            metrics.commitFailures.fetch_add(1, std::memory_order_relaxed);
            for (SaveJob* job : batch) job->result = Result<WriteOutcome>::Fail(error);
        });
    }

    // Sends BEGIN, the saves and COMMIT in libpq's pipeline mode without waiting in between, then
    // reads the answers. If a command fails, the server skips the rest up to the sync point,
    // COMMIT included, so a batch is written as a whole or not at all. It returns true only when
    // COMMIT itself answered, and sets again when the same batch may be sent once more.
    bool SaveBatch(Connection& c, const std::vector<SaveJob*>& batch, std::vector<int>& changed, std::string& error,
                   bool& again) {
        if (!c.ready || PQstatus(c.conn) != CONNECTION_OK) {
            if (auto s = Connect(c); !s) {
                error = s.error();
                return false;
            }
        }
        PGconn* conn = c.conn;
        if (PQenterPipelineMode(conn) != 1) {
            error = "save_progress failed: " + OneLine(PQerrorMessage(conn));
            return false;
        }
        // Pipeline mode accepts only the extended query protocol, so even a command without
        // parameters goes through the parameter form.
        bool sent = PQsendQueryParams(conn, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
        std::vector<const char*> params;
        for (const SaveJob* job : batch) {
            // Starts the list afresh for each save: the key is $1 and the prepared values follow
            // from $2. libpq copies the texts while sending, so the list can be reused for the
            // next save.
            params.assign({job->key->c_str()});
            for (const auto& v : job->values) params.push_back(v.c_str());
            // After the first send that fails, the short-circuit skips the remaining ones and the
            // reading loop below is not entered.
            sent = sent && PQsendQueryPrepared(conn, "lg_save_progress", static_cast<int>(params.size()), params.data(),
                                               nullptr, nullptr, 0) == 1;
        }
        sent = sent && PQsendQueryParams(conn, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
        // Marks the end of the batch and flushes it; the reading loop stops at the answer to this.
        sent = sent && PQpipelineSync(conn) == 1;
        // Results: BEGIN, one per save, COMMIT, each followed by a null, then the sync point. A
        // save answers (rows found, banned): changed is 0 unknown, 1 saved, 2 banned.
        const std::size_t commitIndex = batch.size() + 1;
        // Position of the command being answered. For two saves, 0 is BEGIN, 1 and 2 are the saves
        // and 3 is COMMIT, so commitIndex is 3 and the save at position 1 fills changed[0].
        std::size_t command = 0;
        bool committed = false;
        changed.assign(batch.size(), 0);
        while (sent) {
            PGresult* r = PQgetResult(conn);
            // A null normally just ends one command's results. On a lost connection PQgetResult
            // would return null forever, so the status check is what ends the loop then.
            if (!r) {
                if (PQstatus(conn) != CONNECTION_OK) break;
                continue;
            }
            const ExecStatusType status = PQresultStatus(r);
            if (status == PGRES_PIPELINE_SYNC) {
                PQclear(r);
                break;
            }
            // The first error is the cause and is kept; a later one does not overwrite it.
            if (status == PGRES_FATAL_ERROR && error.empty()) {
                error = "save_progress failed: " + OneLine(PQresultErrorMessage(r));
                const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
                // The two states are the deadlock and the serialisation failure; in both the
                // database has undone the transaction, so sending the batch again cannot apply a
                // save twice.
                again = state && (std::string_view(state) == "40P01" || std::string_view(state) == "40001");
            }
            if (status == PGRES_TUPLES_OK && command >= 1 && command <= batch.size() && PQntuples(r) == 1) {
                changed[command - 1] = Int(r, 0, 0) == 0 ? 0 : Int(r, 0, 1) != 0 ? 2 : 1;
            }
            // The one place that marks the batch as written. A save that answered with a row is
            // not proof, since the transaction could still fail afterwards.
            if (status == PGRES_COMMAND_OK && command == commitIndex) committed = true;
            PQclear(r);
            ++command;
        }
        if (PQstatus(conn) != CONNECTION_OK) {
            // Whether the commit got through is unknown: no save of this batch is acknowledged.
            c.ready = false;
            if (error.empty()) error = "save_progress failed: " + OneLine(PQerrorMessage(conn));
            again = false;
            return false;
        }
        // libpq leaves this mode only when no results are pending, which holds because everything
        // up to the sync point was read.
        PQexitPipelineMode(conn);
        // After a failed save the explicit transaction is still open. Without this ROLLBACK the
        // next borrower's statements would be rejected as part of an aborted transaction.
        if (PQtransactionStatus(conn) != PQTRANS_IDLE) PgResult(PQexec(conn, "ROLLBACK"));
        if (!committed && error.empty()) error = "save_progress failed: " + OneLine(PQerrorMessage(conn));
        return committed;
    }

    // wait_for returns the value of the condition: false after a quiet period, so a fold is due,
    // and true once foldStop is set, which ends the loop. A stop requested during a fold is seen
    // as soon as the lock is taken again.
    void FoldLoop() {
        std::unique_lock lock(foldMutex);
        while (!foldWake.wait_for(lock, std::chrono::milliseconds(kFoldPeriodMs), [this] { return foldStop; })) {
            lock.unlock();
            Fold();  // a failure is tried again next time; the counts stay right meanwhile
            lock.lock();
        }
    }

    /// Folds the deltas appended so far into the counts, unless another server is at it.
    Status Fold() {
        // Deltas are deleted and added to the counts in one statement, so a reader sees them in
        // one place or the other. The deltas (12, 5, 1), (12, 5, 1) and (12, 6, -1) add 1 to the
        // count of sum 12, 2 to its day 5 and -1 to its day 6.
        return WithConnection([&](Connection& c) -> Status {
            if (!c.ready || PQstatus(c.conn) != CONNECTION_OK) {
                if (auto s = Connect(c); !s) return s;
            }
            // PQexec returns the result of the last statement in the string, here the row saying
            // whether the lock was obtained. The call does not wait: if another server holds the
            // lock, it answers false at once.
            PgResult begun(PQexec(c.conn, (std::string("BEGIN; SELECT pg_try_advisory_xact_lock(") + kFoldLock + ")").c_str()));
            const bool mine = PQresultStatus(begun.get()) == PGRES_TUPLES_OK && PQntuples(begun.get()) == 1 &&
                              std::string_view(PQgetvalue(begun.get(), 0, 0)) == "t";
            if (mine) {
                PgResult folded(PQexecPrepared(c.conn, "lg_fold_deltas", 0, nullptr, nullptr, nullptr, 0));
                if (PQresultStatus(folded.get()) == PGRES_COMMAND_OK) {
                    PgResult committed(PQexec(c.conn, "COMMIT"));
                    if (PQresultStatus(committed.get()) == PGRES_COMMAND_OK) return Status::Ok();
                }
            }
            // The message is read before the ROLLBACK below can replace it. A lock held elsewhere
            // is not an error, since the other server is doing the work.
            const Status failed = mine ? Fail("cannot fold the rank deltas", c.conn) : Status::Ok();
            // Also needed when the lock was not obtained, because BEGIN had already opened a
            // transaction. Ending it releases the advisory lock if this session held it.
            PgResult(PQexec(c.conn, "ROLLBACK"));
            return failed;
        });
    }

    /// A device write; one that changed nothing tells an unknown device from a banned one.
    Result<WriteOutcome> DeviceWrite(const char* statement, const std::vector<const char*>& params,
                                     WriteOutcome onChange) {
        // The second query runs only when no row changed, so the usual write stays at one round
        // trip. Write has finished its own borrowing by then.
        auto outcome = Write(statement, params, onChange);
        if (!outcome || *outcome != WriteOutcome::UnknownDevice) return outcome;
        return WithConnection([&](Connection& c) -> Result<WriteOutcome> {
            // Relies on params[0] being the device key, which holds for the statements passed in
            // here: register update, save name and more game.
            auto r = Run(c, "lg_banned_of", {params[0]}, PGRES_TUPLES_OK, true);
            if (!r) return Result<WriteOutcome>::Fail(r.error());
            const bool banned = PQntuples(r->get()) == 1 && Int(r->get(), 0, 0) != 0;
            return banned ? WriteOutcome::Banned : WriteOutcome::UnknownDevice;
        });
    }

    // Runs a statement that returns no rows, without a retry. onChange is what a changed row means
    // to the caller, for example Created for an insert.
    Result<WriteOutcome> Write(const char* statement, const std::vector<const char*>& params,
                               WriteOutcome onChange) {
        return WithConnection([&](Connection& c) -> Result<WriteOutcome> {
            auto r = Run(c, statement, params, PGRES_COMMAND_OK, false);
            if (!r) return Result<WriteOutcome>::Fail(r.error());
            // libpq gives the number of affected rows as text. Zero is reported as UnknownDevice
            // even when the cause is another one, such as an insert that met an existing row, so
            // Register and DeviceWrite interpret it further.
            return std::atoi(PQcmdTuples(r->get())) > 0 ? onChange : WriteOutcome::UnknownDevice;
        });
    }
};

PostgresPlayerStore::PostgresPlayerStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defined here because destroying the unique_ptr needs the complete Impl.
PostgresPlayerStore::~PostgresPlayerStore() = default;

// Sets up the first session and the schema, fills the pool, then starts the threads. Each failure
// returns before a thread exists, and the sessions opened so far close as their owners go out of
// scope.
Result<std::unique_ptr<PostgresPlayerStore>> PostgresPlayerStore::Open(const PostgresStoreOptions& options) {
    using R = Result<std::unique_ptr<PostgresPlayerStore>>;
    // Even a rejected address is masked, since the error text may reach a log.
    if (!IsPostgresUrl(options.url)) return R::Fail("not a postgresql:// address: " + MaskDatabasePassword(options.url));
    auto impl = std::make_unique<Impl>();
    impl->options = options;
    impl->masked = MaskDatabasePassword(options.url);
    if (impl->options.connections < 1) impl->options.connections = 1;
    if (impl->options.connectTimeoutS < 1) impl->options.connectTimeoutS = 1;

    // The schema is set up before any statement is prepared against it.
    auto first = std::make_unique<Connection>();
    if (auto s = impl->OpenSession(*first); !s) return R::Fail(s.error());
    if (auto s = impl->CreateSchema(*first); !s) return R::Fail(s.error());
    if (auto s = impl->Setup(*first); !s) return R::Fail(s.error());
    impl->idle.Add(first.get());
    // Moving the unique_ptr leaves the Connection where it is, so the pointer just given to idle
    // stays valid, also when the vector grows.
    impl->connections.push_back(std::move(first));
    // Starts at 1 because the session that created the schema is already in the pool. One session
    // that cannot be opened makes the whole Open fail.
    for (int i = 1; i < impl->options.connections; ++i) {
        auto c = std::make_unique<Connection>();
        if (auto s = impl->Connect(*c); !s) return R::Fail(s.error());
        impl->idle.Add(c.get());
        impl->connections.push_back(std::move(c));
    }
    impl->metrics.poolSize = static_cast<int>(impl->connections.size());
    Impl* raw = impl.get();
    // Few runners make big batches: under load the database answers a handful of queries, each
    // for many callers, instead of one query per caller.
    const int runners = std::max(1, impl->options.connections / 8);
    // The lambdas keep the raw pointer because impl is moved into the store below, while the Impl
    // it points to stays where it is.
    raw->finds.Start(runners, 64, [raw](std::vector<FindJob*>& b) { raw->RunFinds(b); });
    raw->tops.Start(std::max(1, runners / 2), 256, [raw](std::vector<TopJob*>& b) { raw->RunTops(b); });
    raw->saves.Start(runners, 64, [raw](std::vector<SaveJob*>& b) { raw->RunSaves(b); });
    raw->folder = std::thread([raw] { raw->FoldLoop(); });
    return std::unique_ptr<PostgresPlayerStore>(new PostgresPlayerStore(std::move(impl)));
}

Result<WriteOutcome> PostgresPlayerStore::Register(const std::string& deviceKey, const std::string& name,
                                                   std::int32_t platformType, std::int64_t nowMs,
                                                   std::int64_t newPlayerPoint) {
    const std::string now = std::to_string(nowMs);
    const std::string platform = std::to_string(platformType);
    const std::string point = std::to_string(newPlayerPoint);
    // These lists hold only pointers, so the strings above must live until the last statement has
    // run.
    const std::vector<const char*> update = {deviceKey.c_str(), name.c_str(), now.c_str()};
    // The time is $4 and the point $5; the SQL uses $4 three times, for the rank date and both
    // timestamps.
    const std::vector<const char*> insert = {deviceKey.c_str(), name.c_str(), platform.c_str(), now.c_str(),
                                             point.c_str()};
    // A returning player is the common case: one statement. A new one inserts; should another
    // server have inserted the same device in between, the name refresh runs once more.
    auto updated = impl_->DeviceWrite("lg_register_update", update, WriteOutcome::Updated);
    // An error, a refreshed name or a banned player ends here; only an unknown device goes on to
    // the insert.
    if (!updated || *updated != WriteOutcome::UnknownDevice) return updated;
    auto created = impl_->Write("lg_register_insert", insert, WriteOutcome::Created);
    // No row inserted means the device key appeared since the update above, so the call ends as a
    // name refresh.
    if (!created || *created == WriteOutcome::Created) return created;
    return impl_->DeviceWrite("lg_register_update", update, WriteOutcome::Updated);
}

// Turns the report into the text parameters of lg_save_progress and waits until a runner has
// committed it. The values are pushed in the order of $2 onwards, so a change there needs the same
// change in Statements.
Result<WriteOutcome> PostgresPlayerStore::SaveProgress(const std::string& deviceKey, const ProgressSave& save,
                                                       std::int64_t nowMs) {
    SaveJob job;
    job.key = &deviceKey;
    job.values.reserve(protocol::kCategoryCount + 4);
    job.values.push_back(std::to_string(save.point));
    job.values.push_back(std::to_string(save.level));
    // Computed from the same counters that are sent, so the stored sum agrees with them, which
    // CheckIntegrity tests. Counters of 3, 0 and 2 give 5; the total is 64-bit, so adding 32-bit
    // counters does not overflow it.
    std::int64_t sum = 0;
    for (const auto counter : save.counters) {
        job.values.push_back(std::to_string(counter));
        sum += counter;
    }
    job.values.push_back(std::to_string(sum));
    job.values.push_back(std::to_string(nowMs));
    job.values.push_back(std::to_string(save.reportSeq));
    // The returned flag is not needed: a refused job still carries its "store is closing" failure.
    impl_->saves.Submit(job);
    return std::move(job.result);
}

Result<WriteOutcome> PostgresPlayerStore::SaveName(const std::string& deviceKey, const std::string& name) {
    return impl_->DeviceWrite("lg_save_name", {deviceKey.c_str(), name.c_str()}, WriteOutcome::Updated);
}

// The database adds the one itself, so calls arriving at the same moment are all counted.
Result<WriteOutcome> PostgresPlayerStore::RecordMoreGame(const std::string& deviceKey, std::int64_t nowMs) {
    const std::string now = std::to_string(nowMs);
    return impl_->DeviceWrite("lg_more_game", {deviceKey.c_str(), now.c_str()}, WriteOutcome::Updated);
}

// Comparing and replacing happen in one UPDATE. Of two callers expecting the same old hash, the
// second waits for the row, finds the new hash and changes nothing. A hash that does not match and
// an unknown device both come back as UnknownDevice.
Result<WriteOutcome> PostgresPlayerStore::SetSecret(const std::string& deviceKey, const std::string& expectedHash,
                                                    const std::string& newHash) {
    return impl_->Write("lg_set_secret", {deviceKey.c_str(), expectedHash.c_str(), newHash.c_str()},
                        WriteOutcome::Updated);
}

namespace {

/// One statement with text parameters on a connection inside a transaction of the caller's.
bool Exec(PGconn* conn, const char* sql, const std::vector<const char*>& params, std::string& error, int* changed = nullptr,
          std::vector<std::string>* row = nullptr) {
    // For statements that are not prepared by name; the null type list leaves the parameter types
    // to the server.
    PgResult r(PQexecParams(conn, sql, static_cast<int>(params.size()), nullptr, params.data(), nullptr, nullptr, 0));
    const auto status = PQresultStatus(r.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        error = OneLine(r.get() ? PQresultErrorMessage(r.get()) : PQerrorMessage(conn));
        return false;
    }
    // With RETURNING the status is PGRES_TUPLES_OK and the rows returned are counted, otherwise
    // the rows affected.
    if (changed) *changed = status == PGRES_TUPLES_OK ? PQntuples(r.get()) : std::atoi(PQcmdTuples(r.get()));
    // Copies the first row only. Without rows, row stays as it was, so the caller has to look at
    // changed before indexing it.
    if (row && status == PGRES_TUPLES_OK && PQntuples(r.get()) > 0) {
        row->clear();
        for (int c = 0; c < PQnfields(r.get()); ++c) row->push_back(Text(r.get(), 0, c));
    }
    return true;
}

}  // namespace

Result<WriteOutcome> PostgresPlayerStore::SetTransferCode(const std::string& deviceKey, const std::string& codeHash,
                                                          std::int64_t expiresMs, const TransferExtras& extras) {
    const std::string expires = std::to_string(expiresMs);
    const std::string keys = std::to_string(extras.keys);
    return impl_->WithConnection([&](Connection& c) -> Result<WriteOutcome> {
        // The statement goes straight to libpq, not through Run, so a lost session has to be
        // reopened here first.
        if (!c.ready || PQstatus(c.conn) != CONNECTION_OK) {
            if (auto s = impl_->Connect(c); !s) return Result<WriteOutcome>::Fail(s.error());
        }
        std::string error;
        int changed = 0;
        // Only a device with a record gets a code: the insert selects from players.
        if (!Exec(c.conn,
                  "INSERT INTO transfer_codes (code_hash, device_key, expires, keys, unlocked)"
                  " SELECT $1, device_key, $3, $4, $5 FROM players WHERE device_key = $2"
                  " ON CONFLICT (device_key) DO UPDATE SET code_hash = EXCLUDED.code_hash, expires = EXCLUDED.expires,"
                  " keys = EXCLUDED.keys, unlocked = EXCLUDED.unlocked",
                  {codeHash.c_str(), deviceKey.c_str(), expires.c_str(), keys.c_str(), extras.unlocked.c_str()}, error,
                  &changed)) {
            // Lets the next borrower reconnect. The write is not repeated, since it may have been
            // stored before the connection broke.
            if (PQstatus(c.conn) != CONNECTION_OK) c.ready = false;
            return Result<WriteOutcome>::Fail("set_transfer_code failed: " + error);
        }
        // No row means the SELECT found no player for the device. An earlier code of the same
        // device is overwritten in place, so that counts as a change too.
        return changed > 0 ? WriteOutcome::Updated : WriteOutcome::UnknownDevice;
    });
}

// Runs as one transaction on one session: take the code, clear the new device's own record, move
// the old record over, commit. A failure on the way rolls all of it back, the used code included.
Result<std::optional<TransferExtras>> PostgresPlayerStore::TakeOver(const std::string& codeHash,
                                                                    const std::string& newDeviceKey,
                                                                    const std::string& newSecretHash, std::int64_t nowMs) {
    using R = Result<std::optional<TransferExtras>>;
    const std::string now = std::to_string(nowMs);
    return impl_->WithConnection([&](Connection& c) -> R {
        if (!c.ready || PQstatus(c.conn) != CONNECTION_OK) {
            if (auto s = impl_->Connect(c); !s) return R::Fail(s.error());
        }
        PGconn* conn = c.conn;
        std::string error;
        // Exec has already copied the message into error, so the ROLLBACK does not disturb it.
        // ready is cleared if the session is gone, so that the next borrower reconnects.
        const auto fail = [&] {
            PgResult rollback(PQexec(conn, "ROLLBACK"));
            if (PQstatus(conn) != CONNECTION_OK) c.ready = false;
            return R::Fail("take_over failed: " + error);
        };
        if (!Exec(conn, "BEGIN", {}, error)) return fail();
        std::vector<std::string> row;
        int found = 0;
        // The code row is locked and gone in one step: of two devices handing in one code, one wins.
        if (!Exec(conn, "DELETE FROM transfer_codes WHERE code_hash = $1 AND expires > $2 RETURNING device_key, keys, unlocked",
                  {codeHash.c_str(), now.c_str()}, error, &found, &row)) {
            return fail();
        }
        // Covers an unknown, an expired and an already used code alike. row is empty here, so this
        // return has to come before row[0].
        if (found == 0) {
            Exec(conn, "ROLLBACK", {}, error);
            return std::optional<TransferExtras>();
        }
        const std::string oldKey = row[0];
        TransferExtras carried{std::strtoll(row[1].c_str(), nullptr, 10), row[2]};
        // A device may hand in its own code. The deletes must then be skipped, or they would
        // remove the very record to be kept; the UPDATE just replaces the secret hash.
        if (oldKey != newDeviceKey) {
            // device_key is unique among players, so the new device's record has to go before the
            // old one can take over its key. Its own transfer code goes with it.
            if (!Exec(conn, "DELETE FROM transfer_codes WHERE device_key = $1", {newDeviceKey.c_str()}, error) ||
                !Exec(conn, "DELETE FROM players WHERE device_key = $1", {newDeviceKey.c_str()}, error)) {
                return fail();
            }
        }
        int moved = 0;
        // COMMIT is reached only when the UPDATE succeeded, because of the short-circuit.
        if (!Exec(conn, "UPDATE players SET device_key = $1, secret_hash = $2 WHERE device_key = $3",
                  {newDeviceKey.c_str(), newSecretHash.c_str(), oldKey.c_str()}, error, &moved) ||
            !Exec(conn, "COMMIT", {}, error)) {
            return fail();
        }
        // The code was valid, but its device had no record left to move.
        if (moved == 0) return std::optional<TransferExtras>();
        return std::optional<TransferExtras>(carried);
    });
}

// The job can live on the stack because Submit returns only after a runner has filled it in, or at
// once when the store is closing, with the initial failure in place.
Result<std::optional<PlayerRecord>> PostgresPlayerStore::Find(const std::string& deviceKey) {
    FindJob job;
    job.key = &deviceKey;
    impl_->finds.Submit(job);
    return std::move(job.result);
}

// Calls waiting together share one query, and each gets its own copy of the rows.
Result<std::vector<RankRow>> PostgresPlayerStore::TopRanks(int limit) {
    TopJob job;
    job.limit = limit;
    impl_->tops.Submit(job);
    return std::move(job.result);
}

// Holds the whole table in memory twice for a moment: as the libpq result and as records.
Result<std::vector<PlayerRecord>> PostgresPlayerStore::AllPlayers() {
    using R = Result<std::vector<PlayerRecord>>;
    return impl_->WithConnection([&](Connection& c) -> R {
        auto r = impl_->Run(c, "lg_all", {}, PGRES_TUPLES_OK, true);
        if (!r) return R::Fail(r.error());
        std::vector<PlayerRecord> players;
        const int n = PQntuples(r->get());
        players.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) players.push_back(ReadPlayer(r->get(), i));
        return players;
    });
}

// Checks the players' stored sums first, then compares the counts plus the unfolded deltas with a
// recount. Each check is a single statement and so sees one snapshot, which keeps saves and folds
// running meanwhile from looking like errors.
Status PostgresPlayerStore::CheckIntegrity() {
    return impl_->WithConnection([&](Connection& c) -> Status {
        auto r = impl_->Run(c, "lg_integrity", {}, PGRES_TUPLES_OK, true);
        if (!r) return Status::Fail("integrity check failed to run: " + r.error());
        const std::int64_t wrong = Int(r->get(), 0, 0);
        if (wrong != 0) {
            return Status::Fail("integrity check: " + std::to_string(wrong) +
                                " rows whose level_sum is not the sum of their counters");
        }
        auto counts = impl_->Run(c, "lg_count_check", {}, PGRES_TUPLES_OK, true);
        if (!counts) return Status::Fail("integrity check failed to run: " + counts.error());
        // The query counts differing rows in both directions. If sum 12 is recorded with 5 players
        // but has 4, the rows (12, 5) and (12, 4) each lack a partner and add 2; a wrong day count
        // adds its own.
        if (const std::int64_t off = Int(counts->get(), 0, 0); off != 0) {
            return Status::Fail("integrity check: " + std::to_string(off) +
                                " level sums whose player count is not a recount of the players");
        }
        return Status::Ok();
    });
}

Result<DailyOutcome> PostgresPlayerStore::ReportDaily(const DailyResult& r) {
    using R = Result<DailyOutcome>;
    const std::string day = std::to_string(r.day), difficulty = std::to_string(r.difficulty),
                      seconds = std::to_string(r.seconds), now = std::to_string(r.nowMs);
    return impl_->WithConnection([&](Connection& c) -> R {
        // Not retried, because it writes: after a lost session a second try would find the first
        // one's row and could answer Kept for a result that was new.
        auto res = impl_->Run(c, "lg_daily_report",
                              {r.deviceKey.c_str(), day.c_str(), difficulty.c_str(), seconds.c_str(), now.c_str()},
                              PGRES_TUPLES_OK, false);
        if (!res) return R::Fail(res.error());
        if (Int(res->get(), 0, 0) == 0) return DailyOutcome::UnknownDevice;
        // The earlier time is read from the snapshot taken before the write, so NULL means the
        // device had no result yet. With 90 seconds stored, a report of 80 replaces it and gives
        // Improved, while 90 or 95 writes nothing and gives Kept.
        if (PQgetisnull(res->get(), 0, 1)) return DailyOutcome::Stored;
        return Int(res->get(), 0, 2) > 0 ? DailyOutcome::Improved : DailyOutcome::Kept;
    });
}

Result<std::vector<DailyRow>> PostgresPlayerStore::DailyTop(std::int32_t day, std::int32_t difficulty, int limit) {
    using R = Result<std::vector<DailyRow>>;
    const std::string d = std::to_string(day), k = std::to_string(difficulty), n = std::to_string(limit);
    return impl_->WithConnection([&](Connection& c) -> R {
        auto res = impl_->Run(c, "lg_daily_top", {d.c_str(), k.c_str(), n.c_str()}, PGRES_TUPLES_OK, true);
        if (!res) return R::Fail(res.error());
        std::vector<DailyRow> rows;
        // The place is the row's position plus one, so the first row gets place 1; the order is
        // the one the query returned.
        for (int i = 0; i < PQntuples(res->get()); ++i)
            rows.push_back({Text(res->get(), i, 0), static_cast<std::int32_t>(Int(res->get(), i, 1)),
                            static_cast<std::int64_t>(i) + 1});
        return rows;
    });
}

// Runs two statements on one borrowed session: first the day's count, then the device's own row.
// *players is therefore set even when the device has no result.
Result<std::optional<DailyRow>> PostgresPlayerStore::DailyPlace(const std::string& deviceKey, std::int32_t day,
                                                                std::int32_t difficulty, std::int64_t* players) {
    using R = Result<std::optional<DailyRow>>;
    const std::string d = std::to_string(day), k = std::to_string(difficulty);
    return impl_->WithConnection([&](Connection& c) -> R {
        auto count = impl_->Run(c, "lg_daily_count", {d.c_str(), k.c_str()}, PGRES_TUPLES_OK, true);
        if (!count) return R::Fail(count.error());
        if (players) *players = Int(count->get(), 0, 0);
        // An empty key asks for the count alone.
        if (deviceKey.empty()) return std::optional<DailyRow>();
        auto res = impl_->Run(c, "lg_daily_place", {d.c_str(), k.c_str(), deviceKey.c_str()}, PGRES_TUPLES_OK, true);
        if (!res) return R::Fail(res.error());
        if (PQntuples(res->get()) == 0) return std::optional<DailyRow>();
        // The query's columns are seconds, place and name, in another order than the fields of
        // DailyRow.
        return std::optional<DailyRow>(DailyRow{Text(res->get(), 0, 2), static_cast<std::int32_t>(Int(res->get(), 0, 0)),
                                                Int(res->get(), 0, 1)});
    });
}

// lg_standing adds the players with a higher sum, those with the same sum from earlier days, those
// ahead on the same day, and 1. With 4, 2 and 1 of them the position is 4 + 2 + 1 + 1 = 8. The
// first two parts come from the counts and the deltas; only the last reads player rows.
Result<std::optional<PlayerStanding>> PostgresPlayerStore::Standing(const std::string& deviceKey) {
    using R = Result<std::optional<PlayerStanding>>;
    return impl_->WithConnection([&](Connection& c) -> R {
        auto r = impl_->Run(c, "lg_standing", {deviceKey.c_str()}, PGRES_TUPLES_OK, true);
        if (!r) return R::Fail(r.error());
        if (PQntuples(r->get()) == 0) return std::optional<PlayerStanding>();
        PlayerStanding standing;
        standing.banned = Int(r->get(), 0, 0) != 0;
        // The query computes a position for a banned player too, so it is replaced by 0 here; the
        // number of players is still given.
        standing.position = standing.banned ? 0 : Int(r->get(), 0, 1);
        standing.players = Int(r->get(), 0, 2);
        return std::optional<PlayerStanding>(standing);
    });
}

Result<std::optional<PlayerRecord>> PostgresPlayerStore::FindById(std::int64_t id) {
    using R = Result<std::optional<PlayerRecord>>;
    const std::string text = std::to_string(id);
    return impl_->WithConnection([&](Connection& c) -> R {
        auto r = impl_->Run(c, "lg_find_id", {text.c_str()}, PGRES_TUPLES_OK, true);
        if (!r) return R::Fail(r.error());
        if (PQntuples(r->get()) == 0) return std::optional<PlayerRecord>();
        return std::optional<PlayerRecord>(ReadPlayer(r->get(), 0));
    });
}

// Has no ban test, unlike the device writes, so an operator can rename a banned player.
// UnknownDevice means that no player has this id.
Result<WriteOutcome> PostgresPlayerStore::Rename(std::int64_t id, const std::string& name) {
    const std::string text = std::to_string(id);
    return impl_->Write("lg_rename", {text.c_str(), name.c_str()}, WriteOutcome::Updated);
}

// PostgreSQL counts the rows matched, so setting the value a player already has still gives
// Updated.
Result<WriteOutcome> PostgresPlayerStore::SetBanned(std::int64_t id, bool banned) {
    const std::string text = std::to_string(id);
    return impl_->Write("lg_set_banned", {text.c_str(), banned ? "1" : "0"}, WriteOutcome::Updated);
}

// A second call for the same id finds no row and gives UnknownDevice.
Result<WriteOutcome> PostgresPlayerStore::DeletePlayer(std::int64_t id) {
    const std::string text = std::to_string(id);
    return impl_->Write("lg_delete", {text.c_str()}, WriteOutcome::Updated);
}

// Points into Impl, so it is valid as long as the store lives.
const StoreMetrics* PostgresPlayerStore::Metrics() const { return &impl_->metrics; }

// Folds at once on the caller's thread. If another session holds the fold lock, it returns Ok
// without having folded anything itself.
Status PostgresPlayerStore::FoldRankDeltas() { return impl_->Fold(); }

// rfind with position 0 can match only at the start, which makes this a prefix test. It is
// case-sensitive, and other text, such as a file path, gives false.
bool IsPostgresUrl(std::string_view database) {
    return database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0;
}

std::string MaskDatabasePassword(std::string_view database) {
    if (!IsPostgresUrl(database)) return std::string(database);
    std::string out(database);
    const std::size_t authorityStart = out.find("://") + 3;
    // "user:secret@host". libpq ends the user part at the first '@', but a password typed with an
    // unescaped '@', '/' or '?' must not show either, so everything from the first ':' to the last
    // '@' goes (at worst a host name is hidden too).
    const std::size_t colon = out.find(':', authorityStart);
    // The last '@' in the whole text, so that a password containing one is covered to its end.
    const std::size_t at = out.rfind('@');
    std::size_t rest = authorityStart;
    if (colon != std::string::npos && at != std::string::npos && colon < at &&
        out.find_first_of("/@[", authorityStart) >= colon) {
        out.replace(colon + 1, at - colon - 1, "***");
        rest = colon + 5;
    }
    // "?password=…" or "&password=…" in the parameters.
    const std::size_t query = out.find('?', rest);
    if (query != std::string::npos) {
        std::size_t pos = query;
        // pos stands on the '?' or '&' in front of a parameter, and each turn handles the text up
        // to the next '&' or the end.
        while (pos != std::string::npos && pos < out.size()) {
            const std::size_t start = pos + 1;
            std::size_t end = out.find('&', start);
            if (end == std::string::npos) end = out.size();
            // "password=" has 9 characters, so the value starts at start + 9: "?password=abc&a=b"
            // becomes "?password=***&a=b".
            if (out.compare(start, 9, "password=") == 0) {
                out.replace(start + 9, end - start - 9, "***");
                // The text may have changed length, so the end is worked out again as 9 characters
                // of name and 3 asterisks; the old one could point past the next '&'.
                end = start + 9 + 3;
            }
            pos = end < out.size() ? end : std::string::npos;
        }
    }
    return out;
}

}  // namespace lg::server
