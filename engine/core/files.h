#pragma once
// Whole-file text reads and crash-safe writes.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"

namespace lg {

/// What stopped a file read, for callers that treat a file that is too large or not a file at all
/// (a device, a pipe, a folder) as damaged rather than as missing.
enum class ReadFailure { None, Missing, NotRegularFile, TooLarge, Unreadable };

/// The most any reader takes without a limit of its own: every content file is far smaller.
inline constexpr std::size_t kDefaultReadLimit = 64u << 20;

/// Reads a whole regular file of at most kDefaultReadLimit bytes.
Result<std::string> ReadTextFile(const std::string& path);
/// Reads a whole file unless it is larger than maxBytes; the error then says "larger than".
/// The file is opened without blocking (a pipe never stalls the caller), refused unless the open
/// descriptor is a regular file, and at most maxBytes + 1 bytes are ever read, so a device that
/// reports no size or a file that grows meanwhile cannot slip past.
Result<std::string> ReadTextFile(const std::string& path, std::size_t maxBytes, ReadFailure* why = nullptr);
/// Writes through a temporary file in the same folder, flushed to disk and renamed over the target,
/// so a crash or a full disk leaves either the old file or the new one, never a torn one.
/// New files get the given permission bits (0600 for the player's own data).
/// On failure *errorCode (when given) is the errno of the step that failed (ENOSPC: the disk is full).
Status WriteFileAtomic(const std::string& path, std::string_view data, unsigned mode = 0644, int* errorCode = nullptr);
/// Whether a file can be written in folder now: makes a file of one byte there, flushes it and
/// removes it. On failure *errorCode (when given) is the errno (EROFS, EACCES, ENOSPC, ...).
Status CheckFolderWritable(const std::string& folder, int* errorCode = nullptr);
/// Called with the path after every successful WriteFileAtomic (main thread). A platform whose
/// files live in memory until copied out (the browser's IndexedDB) persists them from here.
void SetFileWrittenHook(std::function<void(const std::string& path)> hook);
bool FileExists(const std::string& path);
/// Regular files of a folder (not recursive) whose names end with extension, sorted by name.
std::vector<std::string> ListFiles(const std::string& folder, std::string_view extension);
/// Creates the folder and its parents; true when it exists afterwards.
bool MakeDirectories(const std::string& path);
/// Makes the folder readable by its owner only (0700) and every regular file directly in it 0600;
/// symbolic links are left alone. True when the folder exists afterwards.
bool RestrictToOwner(const std::string& folder);

}  // namespace lg
