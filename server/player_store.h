#pragma once
// Where players live. The server talks to storage only through this interface, so a networked
// database can replace the embedded one without touching the request handling.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/result.h"
#include "protocol/protocol.h"
#include "server/server_metrics.h"

namespace lg::server {

/// The per-category progress counters, entry n-1 for category n.
using CategoryCounters = std::array<std::int32_t, protocol::kCategoryCount>;

/// One player as stored.
struct PlayerRecord {
    std::int64_t id = 0;            ///< Registration order; the last tie-break of the rank list.
    std::string deviceKey;          ///< DeviceKey() of the device id; the id itself is not kept.
    std::string name;
    std::int32_t platformType = 0;
    std::int64_t point = 0;         ///< Coin credits.
    std::int32_t level = 0;
    CategoryCounters counters{};
    std::int64_t levelSum = 0;      ///< Sum of the counters.
    std::int64_t rankDateMs = 0;    ///< When levelSum last changed (ms since the epoch, UTC).
    std::int64_t moreGameCount = 0; ///< Times the player followed the more-games offer.
    /// SecretHash() of the device's secret; empty for a device registered before secrets.
    std::string secretHash;
    std::int64_t reportSeq = 0;     ///< Sequence number of the last point report applied.
    bool banned = false;            ///< Left off the rank list; writes for the device are refused.

    bool operator==(const PlayerRecord&) const = default;
};

/// One row of the rank list.
struct RankRow {
    std::int64_t id = 0;
    std::string name;
    std::int64_t levelSum = 0;
    std::int64_t rankDateMs = 0;
    std::string deviceKey;  ///< So that a save can tell whether its player is on the list.

    bool operator==(const RankRow&) const = default;
};

/// A full progress report from the game.
struct ProgressSave {
    std::int64_t point = 0;
    std::int32_t level = 0;
    CategoryCounters counters{};
    std::int64_t reportSeq = 0;  ///< The report's sequence number; the stored one only grows.
};

/// What a transfer code carries besides the record: what the game keeps only on the device.
struct TransferExtras {
    std::int64_t keys = 0;
    std::string unlocked;  ///< Save ids joined by ",".
    bool operator==(const TransferExtras&) const = default;
};

/// Where one player stands among every player not banned.
struct PlayerStanding {
    std::int64_t position = 0;  ///< 1 for the top of the rank list; 0 when banned.
    std::int64_t players = 0;   ///< Players on the list.
    bool banned = false;

    bool operator==(const PlayerStanding&) const = default;
};

/// Outcome of a write addressed to one device (or, for the admin tools, one player id).
enum class WriteOutcome { Created, Updated, UnknownDevice, Banned };

/// A finished daily puzzle as reported.
struct DailyResult {
    std::string deviceKey;
    std::int32_t day = 0;         ///< Days since 1970-01-01 (UTC).
    std::int32_t difficulty = 0;
    std::int32_t seconds = 0;
    std::int64_t nowMs = 0;       ///< When it came in: the earlier of two equal times ranks first.
};

/// What a daily report did: the device's first result of the day, a better one, one no better than
/// the kept one (changes nothing), or none at all for a device that never registered.
enum class DailyOutcome { Stored, Improved, Kept, UnknownDevice };

/// One row of a day's list (place counts from 1; equal times rank by who was first).
struct DailyRow {
    std::string name;
    std::int32_t seconds = 0;
    std::int64_t place = 0;
    bool operator==(const DailyRow&) const = default;
};

/// Player storage. Every operation is safe to call from many threads at once; a write has reached
/// durable storage when it returns successfully.
class PlayerStore {
public:
    virtual ~PlayerStore() = default;

    /// Creates the player for a device with newPlayerPoint coin credits, or refreshes only the name
    /// of an existing one, whose point stays as saved (Created/Updated).
    virtual Result<WriteOutcome> Register(const std::string& deviceKey, const std::string& name,
                                          std::int32_t platformType, std::int64_t nowMs,
                                          std::int64_t newPlayerPoint = 0) = 0;
    /// The player of a device, or nullopt when the device never registered.
    virtual Result<std::optional<PlayerRecord>> Find(const std::string& deviceKey) = 0;
    /// Stores point, level and every counter together (Updated), or changes nothing (UnknownDevice).
    virtual Result<WriteOutcome> SaveProgress(const std::string& deviceKey, const ProgressSave& save,
                                              std::int64_t nowMs) = 0;
    virtual Result<WriteOutcome> SaveName(const std::string& deviceKey, const std::string& name) = 0;
    /// Counts one follow of the more-games offer.
    virtual Result<WriteOutcome> RecordMoreGame(const std::string& deviceKey, std::int64_t nowMs) = 0;
    /// Replaces the device's secret hash with newHash only while it still is expectedHash (empty:
    /// none yet), so two registrations at once never both hand out a secret (Updated), else
    /// changes nothing (UnknownDevice).
    virtual Result<WriteOutcome> SetSecret(const std::string& deviceKey, const std::string& expectedHash,
                                           const std::string& newHash) = 0;
    /// Keeps a transfer code (its hash) for a device until expiresMs, replacing the device's
    /// earlier code (Updated; UnknownDevice when the device has no record).
    virtual Result<WriteOutcome> SetTransferCode(const std::string& deviceKey, const std::string& codeHash,
                                                 std::int64_t expiresMs, const TransferExtras& extras) = 0;
    /// In one transaction: uses up the unexpired code, drops the record newDeviceKey had (if
    /// another), and moves the code's record to newDeviceKey with newSecretHash, so the old
    /// device's secret opens nothing any more. nullopt when no unexpired code matches.
    virtual Result<std::optional<TransferExtras>> TakeOver(const std::string& codeHash, const std::string& newDeviceKey,
                                                           const std::string& newSecretHash, std::int64_t nowMs) = 0;
    /// The best `limit` players not banned: higher level sum first, then the earlier rank date,
    /// then the lower id.
    virtual Result<std::vector<RankRow>> TopRanks(int limit) = 0;
    /// Every player, by id (for checks and tools; not for request handling).
    virtual Result<std::vector<PlayerRecord>> AllPlayers() = 0;
    /// Verifies the storage's own consistency; the error text says what is wrong.
    virtual Status CheckIntegrity() = 0;

    /// Where the device's player stands (ties in rank-list order), or nullopt for an unknown
    /// device. Takes time that grows with the players of its level sum and rank day, not with
    /// all players.
    virtual Result<std::optional<PlayerStanding>> Standing(const std::string& deviceKey) {
        (void)deviceKey;
        return Result<std::optional<PlayerStanding>>::Fail("not supported by this store");
    }

    /// How a store took a write handed over without a thread waiting for it.
    enum class Handover { Unsupported, Queued, Full };
    /// SaveProgress without blocking the caller: done is called once, on the store's own thread,
    /// when the save has committed (or failed). Full when more than maxQueued writes wait already;
    /// Unsupported when the store has no such path (the caller then calls SaveProgress).
    virtual Handover SaveProgressAsync(const std::string& deviceKey, const ProgressSave& save, std::int64_t nowMs,
                                       std::size_t maxQueued, std::function<void(Result<WriteOutcome>)> done) {
        (void)deviceKey, (void)save, (void)nowMs, (void)maxQueued, (void)done;
        return Handover::Unsupported;
    }

    /// Decides on the writer, from the stored record (nullopt: the device never registered),
    /// whether a checked save is written: true writes it, false leaves the record as it is.
    using SaveCheck = std::function<bool(const std::optional<PlayerRecord>&)>;
    /// SaveProgressAsync whose save is first checked against the record as stored, read in the
    /// same transaction that writes it, so nothing can change the record between check and
    /// write and the save takes one trip to the store. done is called as for SaveProgressAsync;
    /// after a check that said no, with UnknownDevice (nothing written) or the batch's failure.
    virtual Handover SaveProgressCheckedAsync(const std::string& deviceKey, const ProgressSave& save,
                                              std::int64_t nowMs, std::size_t maxQueued, SaveCheck check,
                                              std::function<void(Result<WriteOutcome>)> done) {
        (void)deviceKey, (void)save, (void)nowMs, (void)maxQueued, (void)check, (void)done;
        return Handover::Unsupported;
    }

    /// What the store counts of its commits and connections; null when it counts nothing.
    virtual const StoreMetrics* Metrics() const { return nullptr; }

    // Operator tools (lumigrid-server admin), by player id. UnknownDevice: no such player.
    virtual Result<std::optional<PlayerRecord>> FindById(std::int64_t id) {
        (void)id;
        return Result<std::optional<PlayerRecord>>::Fail("not supported by this store");
    }
    virtual Result<WriteOutcome> Rename(std::int64_t id, const std::string& name) {
        (void)id, (void)name;
        return Result<WriteOutcome>::Fail("not supported by this store");
    }
    virtual Result<WriteOutcome> SetBanned(std::int64_t id, bool banned) {
        (void)id, (void)banned;
        return Result<WriteOutcome>::Fail("not supported by this store");
    }
    virtual Result<WriteOutcome> DeletePlayer(std::int64_t id) {
        (void)id;
        return Result<WriteOutcome>::Fail("not supported by this store");
    }

    // The daily puzzle's results. A store without them refuses (the stores of tests).
    virtual Result<DailyOutcome> ReportDaily(const DailyResult&) {
        return Result<DailyOutcome>::Fail("this store keeps no daily results");
    }
    /// The best `limit` results of a day at a difficulty, fastest first, with their places.
    virtual Result<std::vector<DailyRow>> DailyTop(std::int32_t, std::int32_t, int) {
        return Result<std::vector<DailyRow>>::Fail("this store keeps no daily results");
    }
    /// A device's result of the day and its place, or nullopt when it has none; and the count of
    /// results that day in *players.
    virtual Result<std::optional<DailyRow>> DailyPlace(const std::string&, std::int32_t, std::int32_t,
                                                       std::int64_t* players) {
        if (players) *players = 0;
        return Result<std::optional<DailyRow>>::Fail("this store keeps no daily results");
    }
};

}  // namespace lg::server
