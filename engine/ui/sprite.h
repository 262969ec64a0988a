#pragma once
// Sprite: a picture the UI draws — its size in pixels, an optional nine-slice border, and either
// its RGBA pixels (generated or downloaded pictures) or the key of an image file the renderer loads.
// Sprites are shared, immutable assets: hold them as SpriteRef.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace lg {

/// Nine-slice border in sprite pixels: the edges that keep their size when the picture stretches.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool operator==(const SpriteBorder&) const = default;
    constexpr bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

class Sprite {
public:
    /// A picture from its RGBA8 pixels (straight alpha, rows from the top, width*height*4 bytes).
    /// `pivot` is the picture's own reference point, normalised from its bottom-left corner.
    static std::shared_ptr<const Sprite> FromPixels(std::string name, int width, int height,
                                                    std::vector<std::uint8_t> rgba, SpriteBorder border = {},
                                                    Vec2 pivot = {0.5f, 0.5f});
    /// A picture the renderer loads from an image file (path or content key); size in pixels.
    static std::shared_ptr<const Sprite> FromFile(std::string name, std::string textureKey, int width, int height,
                                                  SpriteBorder border = {});

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const SpriteBorder& border() const { return border_; }
    bool hasBorder() const { return !border_.IsZero(); }
    /// The reference point, normalised: (0, 0) bottom-left, (1, 1) top-right.
    Vec2 pivot() const { return pivot_; }
    /// RGBA8 pixels, or empty when the picture comes from textureKey.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    bool hasPixels() const { return !pixels_.empty(); }
    /// Image file to load when there are no pixels.
    const std::string& textureKey() const { return textureKey_; }
    /// Unique per sprite made in this process; renderers key their texture cache on it.
    std::uint64_t uid() const { return uid_; }

    Sprite(std::string name, int width, int height, SpriteBorder border, std::vector<std::uint8_t> pixels,
           std::string textureKey, Vec2 pivot = {0.5f, 0.5f});

private:
    std::string name_;
    int width_ = 0;
    int height_ = 0;
    SpriteBorder border_;
    Vec2 pivot_{0.5f, 0.5f};
    std::vector<std::uint8_t> pixels_;
    std::string textureKey_;
    std::uint64_t uid_ = 0;
};

using SpriteRef = std::shared_ptr<const Sprite>;

}  // namespace lg
