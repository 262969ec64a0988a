#pragma once
// What the game server's replies bring, as typed results: the server client raises them on the
// common manager's SyncEvents as each reply is handled (besides writing the common manager's
// fields and flags), and the game reacts to them instead of watching the flags.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/ui_event.h"

namespace lg {

/// Where the connection with the game server stands after a reply (or its failure).
enum class ConnectionState {
    /// The system info arrived after the record: the start-up synchronisation is complete.
    Synchronised,
    /// A request of the start-up chain failed; it is tried again later.
    NotAnswering,
    /// A point report got no reply at all; the progress stays on the device until one does.
    ReportUnanswered,
};

/// The player's record as the server holds it.
struct PlayerRecord {
    std::int64_t credits = 0;
    int level = 0;
    std::string name;
    /// The category counters CATEGORY_1 ... CATEGORY_38.
    std::array<int, 38> counters{};
};

/// One row of the leaderboard; a row without a name holds a place but no player.
struct RankRow {
    std::optional<std::string> name;
    std::optional<std::string> level;
    std::optional<std::string> date;
};

/// The leaderboard as the rank reply brought it, best first; failed when no list could be had.
struct RankList {
    bool failed = false;
    std::vector<RankRow> rows;
};

/// The player's own place among all players.
struct OwnStanding {
    std::int64_t place = 0;
    std::int64_t players = 0;
};

/// Moving progress between devices: a code for this device's record, a record taken over (which
/// the player's record then replaces), or a failure the player is told of.
struct TransferResult {
    enum class Kind { CodeReady, Done, Failed };
    Kind kind = Kind::Failed;
    /// The code (CodeReady) or what went wrong (Failed).
    std::string text;
    /// What the old device kept only on itself (Done).
    int keys = 0;
    std::string unlocked;
};

/// The events the server client raises; a listener added with its owner ends with it.
struct SyncEvents {
    UIEvent<ConnectionState> connection;
    UIEvent<const PlayerRecord&> playerRecord;
    UIEvent<const RankList&> rankList;
    UIEvent<const OwnStanding&> ownStanding;
    UIEvent<const TransferResult&> transfer;
};

}  // namespace lg
