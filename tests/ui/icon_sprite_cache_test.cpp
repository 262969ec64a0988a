/*
 * Checks that repeated requests for an icon path share one sprite, that another path gets its own,
 * and that an empty path gives null.
 */
#include <gtest/gtest.h>

#include "src/ui/icon_sprite_cache.h"

namespace lg {
namespace {

TEST(IconSpriteCacheTest, OneSpritePerIconFile) {
    // The cache is static, so sprites from earlier use must go first.
    IconSpriteCache::Clear();
    SpriteRef fish = IconSpriteCache::Get("images/icons/fish.png");
    ASSERT_TRUE(fish);
    EXPECT_EQ(fish->textureKey(), "images/icons/fish.png");
    EXPECT_EQ(fish->width(), IconSpriteCache::kIconSize);
    EXPECT_EQ(fish->height(), IconSpriteCache::kIconSize);
    EXPECT_EQ(IconSpriteCache::Get("images/icons/fish.png"), fish);
    EXPECT_NE(IconSpriteCache::Get("images/icons/food.png"), fish);
    EXPECT_EQ(IconSpriteCache::Get(""), nullptr);
}

}  // namespace
}  // namespace lg
