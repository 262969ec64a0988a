#pragma once
// LevelFiles: reading and finding level files for the tool's commands.
#include <string>
#include <vector>

#include "engine/core/result.h"

namespace lg {

/// File helpers of the level tool.
class LevelFiles {
public:
    static Result<std::string> Read(const std::string& path);
    /// Writes through a temporary file and a rename, so a failed run leaves no half-written level.
    static Status Write(const std::string& path, const std::string& text);
    /// The path itself when it is a file; every *.json file below it, sorted, when it is a folder.
    static Result<std::vector<std::string>> Expand(const std::string& path);
};

}  // namespace lg
