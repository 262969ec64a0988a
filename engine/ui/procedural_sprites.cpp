#include "engine/ui/procedural_sprites.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

GeneratedSprite ProceduralSprites::VerticalFade(int height) {
    height = std::max(height, 2);
    GeneratedSprite s;
    s.image = RgbaPixels(4, height);
    for (int y = 0; y < height; ++y) {
        const float t = static_cast<float>(y) / static_cast<float>(height - 1);
        // Eased, so the list is clear well before the fade's lower edge.
        const std::uint8_t a = ToByte((1.0f - t) * (1.0f - t));
        for (int x = 0; x < 4; ++x) {
            std::uint8_t* p = s.image.At(x, y);
            p[0] = p[1] = p[2] = 255;
            p[3] = a;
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
        return std::min(1.0f, 0.07f + 0.78f * rim + 0.7f * glint) * edge;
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

namespace {

float Cover(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// Signed distance to a circle (negative inside).
float CircleDistance(float x, float y, float cx, float cy, float r) {
    return std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) - r;
}

// Distance from p to the segment a-b.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float len2 = dx * dx + dy * dy;
    const float t = len2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0f, 1.0f) : 0.0f;
    const float qx = ax + t * dx - px, qy = ay + t * dy - py;
    return std::sqrt(qx * qx + qy * qy);
}

}  // namespace

GeneratedSprite ProceduralSprites::Leaf(int length, int variant) {
    length = std::max(length, 8);
    const int height = std::max(length / 2, 4);
    const float L = static_cast<float>(length);
    // The blade runs from its base to its tip; the stem fills the rest on the left.
    const float base = -0.36f * L, tip = 0.5f * L - 1;
    const float widest = (variant == 0 ? 0.40f : 0.47f) * height;
    const float power = variant == 0 ? 0.85f : 0.6f;
    GeneratedSprite s;
    s.image = Paint(length, height, [&](float x, float y) {
        float alpha = 0;
        if (x >= base && x <= tip) {
            const float t = (x - base) / (tip - base);
            // Round near the stem, drawn out to a point at the tip; the blade curls a little.
            const float half = widest * std::pow(std::sin(3.14159265f * std::pow(t, 0.8f)), power);
            const float mid = 0.06f * height * std::sin(3.14159265f * t);
            alpha = Cover(std::fabs(y - mid) - half);
            if (alpha > 0) {
                // Veins: the midrib and four pairs of side veins, fainter than the blade.
                float vein = std::fabs(y - mid) - 0.7f;
                for (int k = 1; k <= 4; ++k) {
                    const float vx = base + (tip - base) * (0.12f + 0.18f * k);
                    const float reach = widest * 0.8f;
                    vein = std::min(vein, SegmentDistance(x, y, vx - 0.5f * reach, mid - reach, vx + 0.2f * reach, mid) - 0.5f);
                    vein = std::min(vein, SegmentDistance(x, y, vx - 0.5f * reach, mid + reach, vx + 0.2f * reach, mid) - 0.5f);
                }
                alpha *= 1 - 0.4f * Cover(vein);
            }
        }
        // The stem: a short curved line into the blade's base.
        const float stemCurve = 0.08f * height * ((x - base) / (0.5f * L + base)) * ((x - base) / (0.5f * L + base));
        if (x < base + 2 && x > -0.5f * L + 1) alpha = std::max(alpha, Cover(std::fabs(y - stemCurve) - 0.9f));
        return alpha;
    });
    return s;
}

GeneratedSprite ProceduralSprites::Cloud(int width, int variant) {
    width = std::max(width, 16);
    const int height = std::max(static_cast<int>(width * 0.55f), 8);
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    struct Puff {
        float x, y, r;
    };
    // Centres and radii as parts of the width; y grows downwards.
    const std::vector<Puff> puffs = variant == 0
        ? std::vector<Puff>{{-0.22f, 0.03f, 0.19f}, {0.02f, -0.05f, 0.22f}, {0.25f, 0.05f, 0.17f}}
        : std::vector<Puff>{{-0.15f, 0.0f, 0.21f}, {0.18f, 0.04f, 0.18f}};
    GeneratedSprite s;
    s.image = Paint(width, height, [&](float x, float y) {
        float d = RoundedBoxDistance(x, y - 0.17f * H, 0.42f * W, 0.15f * H, 0.15f * H);
        for (const Puff& p : puffs) d = std::min(d, CircleDistance(x, y, p.x * W, p.y * W, p.r * W));
        d = std::max(d, y - 0.3f * H);  // a flat base: the puffs do not bulge below it
        // Fainter towards the base, as if lit from above.
        const float shade = 1 - 0.18f * std::clamp(y / (0.5f * H), 0.0f, 1.0f);
        return Cover(d) * shade;
    });
    return s;
}

GeneratedSprite ProceduralSprites::RainDrop(int height) {
    height = std::max(height, 8);
    const int width = std::max(static_cast<int>(height * 0.64f), 5);
    const float r = width * 0.5f - 1;
    const float cy = height * 0.5f - r - 1;  // the round bottom's centre (y grows downwards)
    const float tipY = -height * 0.5f + 1;
    GeneratedSprite s;
    s.image = Paint(width, height, [&](float x, float y) {
        float d = CircleDistance(x, y, 0, cy, r);
        if (y < cy && y >= tipY) {
            const float t = (y - tipY) / (cy - tipY);
            d = std::min(d, std::fabs(x) - r * std::pow(t, 1.4f));
        }
        const float shape = Cover(d);
        // Clear inside a firmer rim, with a small highlight up on the left.
        const float rim = Cover(-d - 1.6f);
        const float body = shape * (1 - 0.45f * rim);
        const float shine = Cover(CircleDistance(x, y, -0.35f * r, cy - 0.3f * r, 0.22f * r));
        return std::max(body, shine * shape);
    });
    return s;
}

GeneratedSprite ProceduralSprites::Streak(int height, int width) {
    height = std::max(height, 4);
    width = std::max(width, 2);
    const float hw = width * 0.5f, hh = height * 0.5f;
    GeneratedSprite s;
    s.image = Paint(width, height, [&](float x, float y) {
        const float along = std::clamp((y + hh) / (2 * hh), 0.0f, 1.0f);  // 0 at the top
        return RoundedBoxCoverage(x, y, hw * (0.45f + 0.55f * along), hh, hw) * std::pow(along, 1.6f);
    });
    return s;
}

GeneratedSprite ProceduralSprites::Glow(int diameter) {
    diameter = std::max(diameter, 2);
    const float r = diameter * 0.5f;
    GeneratedSprite s;
    s.image = Paint(diameter, diameter, [&](float x, float y) {
        const float q = std::clamp(1 - (x * x + y * y) / (r * r), 0.0f, 1.0f);
        return q * q;
    });
    return s;
}

}  // namespace lg
