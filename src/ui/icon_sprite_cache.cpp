/*
 * Keeps loaded icons in one map, keyed by file path, until Clear empties it.
 */
#include "src/ui/icon_sprite_cache.h"

#include <map>

namespace lg {

namespace {
// Main thread only, like everything that draws.
std::map<std::string, SpriteRef>& Sprites() {
    static std::map<std::string, SpriteRef> sprites;
    return sprites;
}
}  // namespace

SpriteRef IconSpriteCache::Get(const std::string& key) {
    if (key.empty()) return nullptr;
    auto& sprites = Sprites();
    auto it = sprites.find(key);
    if (it != sprites.end()) return it->second;
    SpriteRef sprite = Sprite::FromFile(key, key, kIconSize, kIconSize);
    // Whatever FromFile returned is stored, even null, so the same path is not loaded again before
    // Clear.
    sprites.emplace(key, sprite);
    return sprite;
}

void IconSpriteCache::Clear() { Sprites().clear(); }

}  // namespace lg
