#pragma once
// The fonts content/game.json names: {"fonts": {"default": "/usr/share/fonts/.../Quicksand-Bold.ttf"}}.
// Relative paths are read against the content folder.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/result.h"

namespace lg {

class FontTable {
public:
    /// (name, file) pairs in file order; a missing "fonts" section gives an empty table.
    static Result<std::vector<std::pair<std::string, std::string>>> Load(const std::string& gameJsonPath,
                                                                         const std::string& contentDir);
};

}  // namespace lg
