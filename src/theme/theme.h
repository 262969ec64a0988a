#pragma once
// A complete look: one value per slot the theme manager declares, in the same order.
#include <map>
#include <string>
#include <vector>

#include "src/theme/theme_item.h"

namespace lg {

struct Theme {
    /// Also the key under which the player's unlock is recorded.
    std::string name;
    /// Whether the theme starts locked (UnlockTheme opens it for good).
    bool isLocked = false;
    /// Element i is this theme's value for the manager's ids[i].
    std::vector<ThemeItem> themeItems;
    /// Lists of colours by name, for parts that draw one of several colours (the word list's cover).
    std::map<std::string, std::vector<Color>> palettes;
};

}  // namespace lg
