#include "engine/ui/procedural_sprites.h"

#include <algorithm>
#include <cmath>

namespace lg {
namespace {

// Signed distance from p to a rounded box of half-size (hx, hy) and corner radius r (negative inside).
float RoundedBoxDistance(float px, float py, float hx, float hy, float r) {
    const float qx = std::fabs(px) - (hx - r);
    const float qy = std::fabs(py) - (hy - r);
    const float ox = std::max(qx, 0.0f);
    const float oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

std::uint8_t ToByte(float a) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
}

// Fills an image of w x h with white and the alpha of fn(x, y), sampled at pixel centres with the
// origin at the image centre.
template <class Fn>
RgbaPixels Paint(int w, int h, Fn fn) {
    RgbaPixels img(w, h);
    const float cx = w * 0.5f, cy = h * 0.5f;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = img.At(x, y);
            p[0] = p[1] = p[2] = 255;
            p[3] = ToByte(fn(x + 0.5f - cx, y + 0.5f - cy));
        }
    }
    return img;
}

}  // namespace

SpriteRef ProceduralSprites::MakeSprite(const GeneratedSprite& sprite, std::string name) {
    return Sprite::FromPixels(std::move(name), sprite.image.width, sprite.image.height, sprite.image.pixels, sprite.border);
}

float ProceduralSprites::RoundedBoxCoverage(float px, float py, float hx, float hy, float radius) {
    return std::clamp(0.5f - RoundedBoxDistance(px, py, hx, hy, radius), 0.0f, 1.0f);
}

GeneratedSprite ProceduralSprites::RoundedRect(int radius) {
    radius = std::max(radius, 1);
    // Corners plus a two-pixel straight middle that nine-slicing stretches.
    const int size = radius * 2 + 2;
    const float h = size * 0.5f;
    GeneratedSprite s;
    s.image = Paint(size, size, [&](float x, float y) { return RoundedBoxCoverage(x, y, h, h, radius); });
    const float b = static_cast<float>(radius);
    s.border = {b, b, b, b};
    return s;
}

GeneratedSprite ProceduralSprites::Pill(int height) {
    height = std::max(height, 2);
    const float r = height * 0.5f;
    const int width = height + 2;
    GeneratedSprite s;
    s.image = Paint(width, height, [&](float x, float y) { return RoundedBoxCoverage(x, y, width * 0.5f, r, r); });
    s.border = {r, 0, r, 0};
    return s;
}

GeneratedSprite ProceduralSprites::Circle(int diameter) {
    diameter = std::max(diameter, 1);
    const float r = diameter * 0.5f;
    GeneratedSprite s;
    s.image = Paint(diameter, diameter, [&](float x, float y) {
        return std::clamp(0.5f - (std::sqrt(x * x + y * y) - r), 0.0f, 1.0f);
    });
    return s;
}

GeneratedSprite ProceduralSprites::VerticalShade(int height, float bottom) {
    height = std::max(height, 2);
    bottom = std::clamp(bottom, 0.0f, 1.0f);
    GeneratedSprite s;
    s.image = RgbaPixels(4, height);
    for (int y = 0; y < height; ++y) {
        const float t = static_cast<float>(y) / static_cast<float>(height - 1);
        const std::uint8_t v = ToByte(1.0f + (bottom - 1.0f) * t);
        for (int x = 0; x < 4; ++x) {
            std::uint8_t* p = s.image.At(x, y);
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    }
    return s;
}

GeneratedSprite ProceduralSprites::Ring(int diameter, int thickness) {
    diameter = std::max(diameter, 1);
    const float r = diameter * 0.5f;
    const float half = std::clamp(thickness * 0.5f, 0.5f, r * 0.5f);
    const float mid = r - half;
    GeneratedSprite s;
    s.image = Paint(diameter, diameter, [&](float x, float y) {
        const float d = std::fabs(std::sqrt(x * x + y * y) - mid) - half;
        return std::clamp(0.5f - d, 0.0f, 1.0f);
    });
    return s;
}

GeneratedSprite ProceduralSprites::Bubble(int diameter) {
    diameter = std::max(diameter, 4);
    const float r = diameter * 0.5f;
    GeneratedSprite s;
    s.image = Paint(diameter, diameter, [&](float x, float y) {
        const float d = std::sqrt(x * x + y * y);
        const float edge = std::clamp(0.5f - (d - r), 0.0f, 1.0f);
        // A faint body that thickens into a rim, and a soft glint up and to the left.
        const float t = std::clamp((d / r - 0.72f) / 0.26f, 0.0f, 1.0f);
        const float rim = t * t * (3 - 2 * t);
        const float gx = x + r * 0.36f, gy = y + r * 0.36f;
        const float g = std::sqrt(gx * gx + gy * gy) / (r * 0.2f);
        const float glint = std::clamp(1.2f - g, 0.0f, 1.0f);
        return std::min(1.0f, 0.16f + 0.7f * rim + glint) * edge;
    });
    return s;
}

GeneratedSprite ProceduralSprites::SoftShadow(int radius, int blur, float opacity) {
    radius = std::max(radius, 0);
    blur = std::max(blur, 1);
    // The shape's edge sits `blur` in from the picture's side; its soft edge spreads `blur` either
    // way, so beyond radius + 2 * blur from a side the picture is flat and stretches cleanly.
    const int border = radius + 2 * blur;
    const int size = border * 2 + 2;
    const float h = size * 0.5f - blur;
    // Gaussian-like falloff across the edge: erfc gives the coverage of a blurred step.
    const float sigma = blur / 2.5f;
    GeneratedSprite s;
    s.image = Paint(size, size, [&](float x, float y) {
        const float d = RoundedBoxDistance(x, y, h, h, static_cast<float>(radius));
        return opacity * 0.5f * std::erfc(d / (sigma * std::sqrt(2.0f)));
    });
    const float b = static_cast<float>(border);
    s.border = {b, b, b, b};
    return s;
}

}  // namespace lg
