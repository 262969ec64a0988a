#pragma once
// IconSpriteCache: one sprite per icon file (a category's "icon" field, a path under content/), so
// every row and tile that shows an icon shares one texture instead of loading the file again on
// each binding.
#include <string>

#include "engine/ui/sprite.h"

namespace lg {

class IconSpriteCache {
public:
    /// Size in pixels of the category icons (tools/icons/make_category_icons.py draws them).
    static constexpr int kIconSize = 128;

    /// The sprite of an icon file, made on first use; nullptr for an empty key.
    static SpriteRef Get(const std::string& key);
    /// Forgets every sprite (tests, content reloads).
    static void Clear();
};

}  // namespace lg
