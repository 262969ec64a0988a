#pragma once
// The embedded player store: one SQLite file in WAL mode with full fsync on commit. A single writer
// thread owns the writing connection and commits the saves that queue up while the disk is busy as
// one transaction (group commit), so each caller waits for one fsync instead of a queue of them; a
// pool of reading connections serves lookups and the rank list in parallel with the writer.
#include <memory>
#include <string>

#include "server/player_store.h"

namespace lg::server {

/// How to open the embedded store.
struct SqliteStoreOptions {
    std::string path;          ///< Database file; created with its schema when missing.
    int readers = 4;           ///< Reading connections.
    int busyTimeoutMs = 5000;  ///< How long a connection waits for a lock held by someone else.
    int maxBatch = 256;        ///< Most writes committed in one transaction.
};

/// PlayerStore over SQLite.
class SqlitePlayerStore final : public PlayerStore {
public:
    /// Opens (or creates) the database. A database file this call created is removed again when
    /// the open fails (a full disk, a folder that cannot be written), so no empty file is left.
    static Result<std::unique_ptr<SqlitePlayerStore>> Open(const SqliteStoreOptions& options);
    ~SqlitePlayerStore() override;
    SqlitePlayerStore(const SqlitePlayerStore&) = delete;
    SqlitePlayerStore& operator=(const SqlitePlayerStore&) = delete;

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
    Status CheckIntegrity() override;
    Result<std::optional<PlayerStanding>> Standing(const std::string& deviceKey) override;
    Result<std::optional<PlayerRecord>> FindById(std::int64_t id) override;
    Result<WriteOutcome> Rename(std::int64_t id, const std::string& name) override;
    Result<WriteOutcome> SetBanned(std::int64_t id, bool banned) override;
    Result<WriteOutcome> DeletePlayer(std::int64_t id) override;
    const StoreMetrics* Metrics() const override;
    Handover SaveProgressAsync(const std::string& deviceKey, const ProgressSave& save, std::int64_t nowMs,
                               std::size_t maxQueued, std::function<void(Result<WriteOutcome>)> done) override;
    Handover SaveProgressCheckedAsync(const std::string& deviceKey, const ProgressSave& save, std::int64_t nowMs,
                                      std::size_t maxQueued, SaveCheck check,
                                      std::function<void(Result<WriteOutcome>)> done) override;
    Result<DailyOutcome> ReportDaily(const DailyResult& result) override;
    Result<std::vector<DailyRow>> DailyTop(std::int32_t day, std::int32_t difficulty, int limit) override;
    Result<std::optional<DailyRow>> DailyPlace(const std::string& deviceKey, std::int32_t day, std::int32_t difficulty,
                                               std::int64_t* players) override;

    /// Transactions committed so far (each holds one or more writes).
    std::int64_t CommitCount() const;

private:
    struct Impl;
    static Result<std::unique_ptr<SqlitePlayerStore>> OpenExisting(const SqliteStoreOptions& options);
    explicit SqlitePlayerStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace lg::server
