#pragma once
// The shared player store: one PostgreSQL database that several lumigrid-server processes use at
// once, over a small pool of connections, with parameterised statements only. Record reads, rank
// lists and progress saves that arrive while the database is busy are served together: one
// query for all waiting reads, one transaction for all waiting saves (a group commit). A write
// returns only once PostgreSQL has committed it, so an acknowledged save is in the database
// whichever server process answered it.
#include <memory>
#include <string>
#include <string_view>

#include "server/player_store.h"

namespace lg::server {

/// How to reach the shared store.
struct PostgresStoreOptions {
    /// "postgresql://user:password@host:port/database?…" (libpq's URL form). A password is better
    /// kept in ~/.pgpass or PGPASSFILE; the URL is never logged with it.
    std::string url;
    int connections = 16;     ///< Pooled connections; each serves one operation or batch at a time.
    int connectTimeoutS = 10; ///< Default for connect_timeout when the URL sets none.
    /// statement_timeout of every session, and how long unacknowledged data may wait on a
    /// connection (tcp_user_timeout), so that a stalled database fails a request instead of
    /// holding it; 0: neither.
    int statementTimeoutMs = 0;
};

/// PlayerStore over PostgreSQL.
class PostgresPlayerStore final : public PlayerStore {
public:
    static Result<std::unique_ptr<PostgresPlayerStore>> Open(const PostgresStoreOptions& options);
    ~PostgresPlayerStore() override;
    PostgresPlayerStore(const PostgresPlayerStore&) = delete;
    PostgresPlayerStore& operator=(const PostgresPlayerStore&) = delete;

    Result<WriteOutcome> Register(const std::string& deviceKey, const std::string& name,
                                  std::int32_t platformType, std::int64_t nowMs,
                                  std::int64_t newPlayerPoint = 0) override;
    Result<std::optional<PlayerRecord>> Find(const std::string& deviceKey) override;
    Result<WriteOutcome> SaveProgress(const std::string& deviceKey, const ProgressSave& save,
                                      std::int64_t nowMs) override;
    Result<WriteOutcome> SaveName(const std::string& deviceKey, const std::string& name) override;
    Result<WriteOutcome> RecordMoreGame(const std::string& deviceKey, std::int64_t nowMs) override;
    Result<WriteOutcome> SetSecret(const std::string& deviceKey, const std::string& expectedHash,
                                   const std::string& newHash) override;
    Result<WriteOutcome> SetTransferCode(const std::string& deviceKey, const std::string& codeHash,
                                         std::int64_t expiresMs, const TransferExtras& extras) override;
    Result<std::optional<TransferExtras>> TakeOver(const std::string& codeHash, const std::string& newDeviceKey,
                                                   const std::string& newSecretHash, std::int64_t nowMs) override;
    Result<std::vector<RankRow>> TopRanks(int limit) override;
    Result<std::vector<PlayerRecord>> AllPlayers() override;
    /// Checks that every row's level sum is the sum of its counters, and the counts per level sum.
    Status CheckIntegrity() override;
    Result<std::optional<PlayerStanding>> Standing(const std::string& deviceKey) override;
    Result<std::optional<PlayerRecord>> FindById(std::int64_t id) override;
    Result<WriteOutcome> Rename(std::int64_t id, const std::string& name) override;
    Result<WriteOutcome> SetBanned(std::int64_t id, bool banned) override;
    Result<WriteOutcome> DeletePlayer(std::int64_t id) override;
    const StoreMetrics* Metrics() const override;
    /// Moves the count changes appended by writes into the counts (the store does it every half
    /// second by itself; one server at a time, the others skip).
    Status FoldRankDeltas();
    Result<DailyOutcome> ReportDaily(const DailyResult& result) override;
    Result<std::vector<DailyRow>> DailyTop(std::int32_t day, std::int32_t difficulty, int limit) override;
    Result<std::optional<DailyRow>> DailyPlace(const std::string& deviceKey, std::int32_t day, std::int32_t difficulty,
                                               std::int64_t* players) override;

private:
    struct Impl;
    explicit PostgresPlayerStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

/// True for a "postgresql://" or "postgres://" URL: the --database values that mean this store.
bool IsPostgresUrl(std::string_view database);

/// The database setting fit for a log line: a URL's password (in the user part or as a
/// "password=" parameter) replaced by "***"; anything else unchanged.
std::string MaskDatabasePassword(std::string_view database);

}  // namespace lg::server
