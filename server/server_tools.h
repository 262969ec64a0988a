#pragma once
// The operators' commands of lumigrid-server beside serving: a consistent copy of a running
// embedded database, and changes to one player (rename, ban, delete) or a copy of one player's
// record (a data request). They work on a database that a server is using at the same time.
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/result.h"

namespace lg::server {

/// Copies the SQLite database at `from` to the file `to` with SQLite's online backup: the copy
/// holds every transaction committed before the copy began, whatever commits during it. The copy
/// is written beside `to` and renamed into place once complete and checked.
Status BackupSqliteDatabase(const std::string& from, const std::string& to);

/// True when args name one of the tools ("backup", "admin").
bool IsServerTool(const std::vector<std::string>& args);
/// Runs the tool args name (args[0] is "backup" or "admin"); the exit status: 0 done, 1 failed,
/// 2 wrong usage. Results go to out, errors to err.
int RunServerTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

/// The usage text of the tools.
std::string ServerToolsHelp();

}  // namespace lg::server
