#pragma once
// The daily puzzle's results table and its queries (a banned player is on no list), as both stores use them (SQLite and
// PostgreSQL take the same text apart from the placeholders: ?N there, $N here). One row per
// device, day and difficulty, holding the best time; a better report replaces it.
#include <string>

namespace lg::server::daily_sql {

/// The table and the index the day's list is read along (schema step 4).
inline std::string Schema(bool postgres) {
    return std::string("CREATE TABLE daily_results ("
                       " device_key TEXT NOT NULL,"
                       " day INTEGER NOT NULL,"
                       " difficulty INTEGER NOT NULL,"
                       " seconds INTEGER NOT NULL,"
                       " at ") +
           (postgres ? "BIGINT" : "INTEGER") +
           " NOT NULL,"
           " PRIMARY KEY (day, difficulty, device_key));"
           "CREATE INDEX daily_rank ON daily_results (day, difficulty, seconds, at)";
}

inline std::string Param(bool postgres, int n) { return (postgres ? "$" : "?") + std::to_string(n); }

/// Params: device key, day, difficulty, seconds, now. Keeps the better time only.
inline std::string Upsert(bool postgres) {
    const auto p = [&](int n) { return Param(postgres, n); };
    return "INSERT INTO daily_results (device_key, day, difficulty, seconds, at) VALUES (" + p(1) + ", " + p(2) +
           ", " + p(3) + ", " + p(4) + ", " + p(5) +
           ") ON CONFLICT (day, difficulty, device_key) DO UPDATE SET seconds = excluded.seconds, at = excluded.at"
           " WHERE daily_results.seconds > excluded.seconds";
}

/// Params: device key, day, difficulty. The kept time, if any.
inline std::string Kept(bool postgres) {
    return "SELECT seconds FROM daily_results WHERE device_key = " + Param(postgres, 1) +
           " AND day = " + Param(postgres, 2) + " AND difficulty = " + Param(postgres, 3);
}

/// Params: device key. Whether the device registered.
inline std::string Registered(bool postgres) {
    return "SELECT count(*) FROM players WHERE device_key = " + Param(postgres, 1);
}

/// Params: day, difficulty, limit. Fastest first; equal times by who was first, then by player.
inline std::string Top(bool postgres) {
    return "SELECT p.name, d.seconds FROM daily_results d JOIN players p ON p.device_key = d.device_key"
           " WHERE p.banned = 0 AND d.day = " + Param(postgres, 1) + " AND d.difficulty = " + Param(postgres, 2) +
           " ORDER BY d.seconds ASC, d.at ASC, p.id ASC LIMIT " + Param(postgres, 3);
}

/// Params: day, difficulty, device key. The device's time, its place (in the list's order) and its
/// name; then the day's count of results.
inline std::string Place(bool postgres) {
    return "SELECT d.seconds, 1 + (SELECT count(*) FROM daily_results e JOIN players q ON q.device_key = e.device_key"
           " WHERE q.banned = 0 AND e.day = d.day AND e.difficulty = d.difficulty AND (e.seconds < d.seconds OR (e.seconds = d.seconds"
           " AND (e.at < d.at OR (e.at = d.at AND q.id < p.id))))),"
           " p.name, (SELECT count(*) FROM daily_results f JOIN players r ON r.device_key = f.device_key"
           " WHERE r.banned = 0 AND f.day = d.day AND f.difficulty = d.difficulty)"
           " FROM daily_results d JOIN players p ON p.device_key = d.device_key WHERE d.day = " +
           Param(postgres, 1) + " AND d.difficulty = " + Param(postgres, 2) + " AND d.device_key = " + Param(postgres, 3);
}

/// Params: day, difficulty. The day's count of results.
inline std::string Count(bool postgres) {
    return "SELECT count(*) FROM daily_results f JOIN players r ON r.device_key = f.device_key WHERE r.banned = 0"
           " AND f.day = " + Param(postgres, 1) + " AND f.difficulty = " + Param(postgres, 2);
}

}  // namespace lg::server::daily_sql
