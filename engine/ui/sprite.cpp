/*
 * Builds immutable sprites that hold either pixels or a texture key, both factories ending in the
 * one constructor that also stamps a uid.
 */
#include "engine/ui/sprite.h"

#include <atomic>

namespace lg {

namespace {
// Atomic, so sprites made on several threads at once still get different uids; the first is 1.
std::atomic<std::uint64_t> g_nextSpriteUid{1};
}

Sprite::Sprite(std::string name, int width, int height, SpriteBorder border, std::vector<std::uint8_t> pixels,
               std::string textureKey, Vec2 pivot)
    : name_(std::move(name)),
      width_(width),
      height_(height),
      border_(border),
      pivot_(pivot),
      pixels_(std::move(pixels)),
      textureKey_(std::move(textureKey)),
      uid_(g_nextSpriteUid.fetch_add(1)) {}

std::shared_ptr<const Sprite> Sprite::FromPixels(std::string name, int width, int height,
                                                 std::vector<std::uint8_t> rgba, SpriteBorder border, Vec2 pivot) {
    return std::make_shared<const Sprite>(std::move(name), width, height, border, std::move(rgba), std::string(), pivot);
}

std::shared_ptr<const Sprite> Sprite::FromFile(std::string name, std::string textureKey, int width, int height,
                                               SpriteBorder border) {
    // The empty pixel vector makes hasPixels() false; the pivot stays at the default centre.
    return std::make_shared<const Sprite>(std::move(name), width, height, border, std::vector<std::uint8_t>(),
                                          std::move(textureKey));
}

}  // namespace lg
