#pragma once
// The persistent key-value preference store: string and integer entries kept in memory and written
// to "preferences.json" in the data folder by Save(), through a temporary file and a rename so an
// interrupted write leaves the previous file whole.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/result.h"

namespace lg {

/// Static facade over the store of the current data folder. Main thread only. The file is read on
/// first use; when the data folder changes, the store of the new folder is read instead (unsaved
/// changes of the old one are dropped).
class Preferences {
public:
    /// The largest file the store reads; Save never writes a larger one.
    static constexpr std::size_t kMaxFileBytes = 1u << 20;

    static bool HasKey(std::string_view key);
    /// The string entry, or def when the key is absent or holds an integer.
    static std::string GetString(std::string_view key, std::string_view def = "");
    static void SetString(std::string_view key, std::string_view value);
    /// The integer entry, or def when the key is absent or holds a string.
    static int GetInt(std::string_view key, int def = 0);
    static void SetInt(std::string_view key, int value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    /// Flushes the store to disk. A failed write, or one over kMaxFileBytes, is logged, returned,
    /// and leaves the old file.
    static Status Save();

    /// The data folder followed by "/preferences.json".
    static std::string FilePath();
    /// Forgets the in-memory store; the next access reads the file again (a relaunch).
    static void Reload();
    /// Moves on with every change of the store (set, delete, reload, another data folder read), so
    /// a reader that looks every frame can keep the value it read last until this moves.
    static unsigned Version();
};

/// Renames a data file that cannot be read back to "<path>.corrupt-<UTC time>" (never replacing an
/// earlier one), so the next write does not destroy the only copy. Returns the new path.
Result<std::string> KeepCorruptFileAside(const std::string& path);

}  // namespace lg
