#pragma once
// LevelFiles: reading and finding level files for the tool's commands.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/result.h"

namespace lg {

/// File helpers of the level tool.
class LevelFiles {
public:
    /// The most bytes any input of the tool may hold (a level file, a word list, a manifest).
    static constexpr std::size_t kMaxFileBytes = 16u << 20;
    /// Reads a regular file of at most kMaxFileBytes; a device, pipe or folder is refused unread.
    /// The error names no path (callers put it in front).
    static Result<std::string> Read(const std::string& path);
    /// Writes through a temporary file and a rename, so a failed run leaves no half-written level.
    static Status Write(const std::string& path, const std::string& text);
    /// The path itself when it is a file; every *.json file below it, sorted, when it is a folder.
    static Result<std::vector<std::string>> Expand(const std::string& path);
};

}  // namespace lg
