/*
 * Runs the operators' commands against a player database and reports through two streams and an
 * exit status. RunServerTool picks the command by the first argument, the rest are read as flag
 * pairs, and each command checks that it got exactly the flags it needs before touching the
 * database. The backup copies into a side file, checks that copy and only then renames it into
 * place. The admin command opens the store, looks the player up, and then either prints the record
 * or makes one change by the player's id.
 */
#include "server/server_tools.h"

#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "server/field_rules.h"
#include "server/open_player_store.h"
#include "server/postgres_player_store.h"

namespace lg::server {
namespace {

using json = nlohmann::ordered_json;

/// "--name value" and "--name=value" pairs; false on anything else.
bool ParseFlags(const std::vector<std::string>& args, std::size_t from, std::map<std::string, std::string>& flags,
                std::string& error) {
    // Reading starts at from, which lets each caller skip its own command words. A repeated flag
    // overwrites the earlier value and counts once in the map's size. Names are not checked here;
    // the commands refuse strangers by comparing that size with the number they expect.
    for (std::size_t i = from; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The length test refuses a bare "--", which would otherwise become a flag without a name.
        if (arg.rfind("--", 0) != 0 || arg.size() < 3) {
            error = "unexpected argument " + LogSafe(arg, 60);
            return false;
        }
        const std::size_t eq = arg.find('=');
        if (eq != std::string::npos) {
            flags[arg.substr(2, eq - 2)] = arg.substr(eq + 1);
        } else if (i + 1 < args.size()) {
            flags[arg.substr(2)] = args[++i];
        } else {
            error = arg + " needs a value";
            return false;
        }
    }
    return true;
}

// Formats milliseconds since 1970 as UTC. The division drops the fraction of a second: 1500
// becomes 1970-01-01T00:00:01Z.
std::string IsoDate(std::int64_t ms) {
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

// The ordered JSON type keeps the fields in the order they are added here. The record's secret
// hash and report sequence are not part of the output, and a new field of PlayerRecord appears
// only once it is added by hand.
json RecordJson(const PlayerRecord& p) {
    json record = json::object();
    record["id"] = p.id;
    record["device_key"] = p.deviceKey;
    record["name"] = p.name;
    record["platform_type"] = p.platformType;
    record["point"] = p.point;
    record["level"] = p.level;
    json counters = json::object();
    // Names and values are paired by index, so kCounterFields and the record's counters must keep
    // the same order.
    for (std::size_t i = 0; i < protocol::kCategoryCount; ++i) counters[std::string(protocol::kCounterFields[i])] = p.counters[i];
    record["categories"] = counters;
    record["level_sum"] = p.levelSum;
    record["rank_date"] = IsoDate(p.rankDateMs);
    record["moregame_count"] = p.moreGameCount;
    record["banned"] = p.banned;
    return record;
}

// The exit status is 2 when the request itself cannot be served and 1 when the copy failed.
int Backup(const std::map<std::string, std::string>& flags, std::ostream& out, std::ostream& err) {
    const auto database = flags.find("database");
    const auto to = flags.find("to");
    // With both flags present, a size other than 2 means an extra flag, which is refused instead
    // of ignored.
    if (database == flags.end() || to == flags.end() || flags.size() != 2) {
        err << "usage: lumigrid-server backup --database FILE --to FILE\n";
        return 2;
    }
    // Tested before the copy, which would take the URL for a file name.
    if (IsPostgresUrl(database->second)) {
        err << "a PostgreSQL store is backed up with pg_dump or WAL archiving: see deploy/postgres/README.md "
               "and deploy/postgres/backup.sh\n";
        return 2;
    }
    if (auto s = BackupSqliteDatabase(database->second, to->second); !s) {
        err << "backup failed: " << s.error() << "\n";
        return 1;
    }
    out << "backed up " << database->second << " to " << to->second << "\n";
    return 0;
}

// Works in three stages: check the command line, find the player, then act on its id. Wrong usage
// is mostly caught before the store is opened; only the form of --id is checked after.
int Admin(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const std::string usage =
        "usage: lumigrid-server admin rename|ban|unban|delete|export --database FILE|URL (--id N | --device ID)"
        " [--name NAME]\n";
    if (args.size() < 2) {
        err << usage;
        return 2;
    }
    const std::string& command = args[1];
    std::map<std::string, std::string> flags;
    std::string error;
    if (!ParseFlags(args, 2, flags, error)) {
        err << error << "\n" << usage;
        return 2;
    }
    const bool known = command == "rename" || command == "ban" || command == "unban" || command == "delete" ||
                       command == "export";
    const bool needsName = command == "rename";
    // One flag for the database and one naming the player make 2; rename adds --name for 3. An
    // unknown extra flag pushes the map past this number and brings up the usage text.
    const std::size_t expected = 2 + (needsName ? 1 : 0);
    // The counts of id and device are each 0 or 1, so their being equal means that neither or both
    // were given.
    if (!known || !flags.count("database") || flags.count("id") == flags.count("device") ||
        flags.count("name") != (needsName ? 1u : 0u) || flags.size() != expected) {
        err << usage;
        return 2;
    }
    std::string name;
    if (needsName) {
        NameCheck check = CheckPlayerName(flags["name"]);
        if (check.problem != NameProblem::None) {
            err << "the name breaks the players' name rule\n";
            return 2;
        }
        // The name as CheckPlayerName returned it is what gets stored, not the text typed.
        name = check.name;
    }
    ServerSettings settings;
    settings.database = flags["database"];
    // One reader and one pooled connection are enough, as the command makes its requests one after
    // another.
    settings.readers = 1;
    settings.poolConnections = 1;
    auto store = OpenPlayerStore(settings);
    if (!store) {
        err << store.error() << "\n";
        return 1;
    }
    // The first star takes the store's handle out of the Result, the second the store out of its
    // handle, which stays the owner until Admin returns.
    PlayerStore& s = **store;
    std::optional<PlayerRecord> player;
    if (flags.count("id")) {
        const auto id = ParseWholeDecimal(flags["id"], 1, INT64_MAX);
        if (!id) {
            err << "--id must be a player id (a whole number from 1)\n";
            return 2;
        }
        auto found = s.FindById(*id);
        if (!found) {
            err << found.error() << "\n";
            return 1;
        }
        player = *found;
    } else {
        // The search uses what DeviceKey makes of the given ID, not the raw text.
        auto found = s.Find(DeviceKey(flags["device"]));
        if (!found) {
            err << found.error() << "\n";
            return 1;
        }
        player = *found;
    }
    if (!player) {
        err << "no such player\n";
        return 1;
    }
    // Starts with a value because a Result needs one; for a command that writes, exactly one of
    // the lines below replaces it.
    Result<WriteOutcome> outcome = WriteOutcome::Updated;
    if (command == "export") {
        // The replace handler puts a substitute character where a stored name holds invalid UTF-8;
        // the library's default would throw.
        out << RecordJson(*player).dump(2, ' ', false, json::error_handler_t::replace) << "\n";
        return 0;
    }
    if (command == "rename") outcome = s.Rename(player->id, name);
    if (command == "ban" || command == "unban") outcome = s.SetBanned(player->id, command == "ban");
    if (command == "delete") outcome = s.DeletePlayer(player->id);
    if (!outcome) {
        err << outcome.error() << "\n";
        return 1;
    }
    // The player was found a moment ago, but a server may have deleted it since; the write then
    // matches no row.
    if (*outcome != WriteOutcome::Updated) {
        err << "no such player\n";
        return 1;
    }
    out << command << " done for player " << player->id << "\n";
    return 0;
}

}  // namespace

Status BackupSqliteDatabase(const std::string& from, const std::string& to) {
    if (!std::filesystem::exists(from)) return Status::Fail("no database file " + from);
    // Lies in the same folder as the target, so the final rename stays within one file system and
    // readers of the target see either the old file or the whole new one.
    const std::string partial = to + ".partial";
    std::error_code ec;
    // Clears what an interrupted run may have left, so the copy starts from a new file.
    std::filesystem::remove(partial, ec);
    sqlite3* source = nullptr;
    sqlite3* copy = nullptr;
    // Also fits the early exits: closing a null handle does nothing, and a failed open can still
    // leave a handle that has to be closed.
    const auto close = [&] {
        sqlite3_close(copy);
        sqlite3_close(source);
    };
    if (sqlite3_open_v2(from.c_str(), &source, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // The message is copied out first because it belongs to the handle that close() ends.
        const std::string error = "cannot open " + from + ": " + sqlite3_errmsg(source);
        close();
        return Status::Fail(error);
    }
    sqlite3_busy_timeout(source, 10000);
    if (sqlite3_open_v2(partial.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        const std::string error = "cannot create " + partial + ": " + sqlite3_errmsg(copy);
        close();
        return Status::Fail(error);
    }
    // One step copies every page inside one read transaction of the source: a snapshot as of its
    // start, while the server's writer goes on committing to the write-ahead log.
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source, "main");
    if (!backup) {
        // SQLite reports a failed start of a backup on the destination connection, hence copy and
        // not source.
        const std::string error = std::string("cannot start the backup: ") + sqlite3_errmsg(copy);
        close();
        return Status::Fail(error);
    }
    int rc = SQLITE_OK;
    do {
        // A page count of -1 asks for all remaining pages at once. Busy and locked mean that
        // another connection is in the way for now, so the step is repeated after a short sleep;
        // any other result ends the loop.
        rc = sqlite3_backup_step(backup, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(20);
    } while (rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    // Needed on success and failure alike: it releases the backup object, without which neither
    // connection could be closed.
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        const std::string error = std::string("backup failed: ") + sqlite3_errstr(rc);
        close();
        std::filesystem::remove(partial, ec);
        return Status::Fail(error);
    }
    // The copy is checked before it replaces anything.
    sqlite3_stmt* check = nullptr;
    // Stays empty if the check cannot even run, and an empty verdict is refused below like a bad
    // one. A sound database answers with the single row "ok", so reading the first row is enough.
    std::string verdict;
    if (sqlite3_prepare_v2(copy, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW && sqlite3_column_text(check, 0)) {
        verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    }
    // Has to come before close(), since a connection with a live statement refuses to close.
    sqlite3_finalize(check);
    // The copy stands alone: its write-ahead log folded in, so one file is the whole backup.
    sqlite3_exec(copy, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    close();
    if (verdict != "ok") {
        std::filesystem::remove(partial, ec);
        return Status::Fail("the copy failed its integrity check: " + verdict);
    }
    std::filesystem::rename(partial, to, ec);
    if (ec) return Status::Fail("cannot put the copy at " + to + ": " + ec.message());
    return Status::Ok();
}

bool IsServerTool(const std::vector<std::string>& args) {
    return !args.empty() && (args[0] == "backup" || args[0] == "admin");
}

// Backup's flags start right after its name, while Admin gets the whole list because its
// subcommand comes first.
int RunServerTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) return 2;
    if (args[0] == "backup") {
        std::map<std::string, std::string> flags;
        std::string error;
        if (!ParseFlags(args, 1, flags, error)) {
            err << error << "\n";
            return 2;
        }
        return Backup(flags, out, err);
    }
    if (args[0] == "admin") return Admin(args, out, err);
    return 2;
}

std::string ServerToolsHelp() {
    return "\nOperators' commands:\n"
           "  lumigrid-server backup --database FILE --to FILE\n"
           "      a consistent copy of a SQLite database, also while a server uses it (PostgreSQL:\n"
           "      deploy/postgres/backup.sh); restore by putting the copy in place of the database\n"
           "      with the servers stopped\n"
           "  lumigrid-server admin rename|ban|unban|delete|export --database FILE|URL (--id N | --device ID)"
           " [--name NAME]\n"
           "      rename a player, ban one (left off the rank list, its writes refused) or lift it,\n"
           "      delete one, or print one player's record as JSON; running servers show the change\n"
           "      in their rank list within --rank_cache_ms\n";
}

}  // namespace lg::server
