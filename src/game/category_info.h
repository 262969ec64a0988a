#pragma once
// CategoryInfo: one category of the game's content (its name, colours, word file and level
// files, and how it is unlocked). Plain data configured with the game manager.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/text_asset.h"

namespace lg {

struct CategoryInfo {
    enum class LockType { None = 0, Coins = 1, Keys = 2 };

    std::string displayName;
    /// Stable id: key of the category's progress, unlock entry and boards.
    std::string saveId;
    /// Name of the icon picture (resolved by the interface code).
    std::string icon;
    Color categoryColor;
    Color categoryIconColor;
    TextAssetRef wordFile;
    /// Level index i is levelFiles[i].
    std::vector<TextAssetRef> levelFiles;
    LockType lockType = LockType::None;
    /// Price shown on a locked row; nothing charges it.
    int unlockAmount = 0;
    /// The language its word file and level files are written in (a code of TextTable).
    std::string language = "en";
};

}  // namespace lg
