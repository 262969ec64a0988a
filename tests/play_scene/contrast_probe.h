#pragma once
// Reads a frame's draw list the way the screen shows it: every text, and the colour actually behind
// each part of it, found by blending the pictures drawn before it (their pixels, tint, nine-slice,
// turn and clip, group alpha folded in) over the window's clear colour. Gives the WCAG contrast of
// each text against that background, at the worst of a few points along each of its lines.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/ui/draw_list.h"

namespace lg::test {

inline double LinearChannel(float channel) {
    const double c = channel;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

/// Relative luminance of an opaque colour.
inline double Luminance(Color c) {
    return 0.2126 * LinearChannel(c.r) + 0.7152 * LinearChannel(c.g) + 0.0722 * LinearChannel(c.b);
}

inline double ContrastRatio(Color a, Color b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

/// src over dst, straight alpha, the way the renderer blends; the result is opaque when dst is.
inline Color Over(Color src, Color dst) {
    const float a = std::clamp(src.a, 0.0f, 1.0f);
    return Color(src.r * a + dst.r * (1 - a), src.g * a + dst.g * (1 - a), src.b * a + dst.b * (1 - a), 1);
}

inline std::string Hex(Color c) {
    auto byte = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return buf;
}

/// "canvas/screen/.../label" of the object that drew a command.
inline std::string PathOf(const GameObject* g) {
    std::string path;
    for (; g; g = g->parent()) path = path.empty() ? g->name() : g->name() + "/" + path;
    return path;
}

/// One text of a frame and its worst contrast.
struct TextContrast {
    const GameObject* source = nullptr;
    std::string path;
    std::string text;
    Color ink;        // the text's colour as drawn over its background
    Color behind;     // the background at the worst point
    double ratio = 21;
};

class ContrastProbe {
public:
    explicit ContrastProbe(const DrawList& list, Color clear = Color::Black()) : list_(list), clear_(clear) {}

    /// The colour the commands before `upTo` leave at a window pixel (y down).
    Color BackgroundAt(std::size_t upTo, Vec2 p) const {
        Color out = clear_;
        for (std::size_t i = 0; i < upTo && i < list_.commands.size(); ++i) {
            const DrawCommand& c = list_.commands[i];
            if (c.type == DrawCommandType::Text) continue;  // a text never backs another (shadows of texts included)
            if (!InClip(c.clip, p)) continue;
            Color src;
            if (!Sample(c, p, &src)) continue;
            out = Over(src, out);
        }
        return out;
    }

    /// Every non-blank text of the frame with its worst contrast.
    std::vector<TextContrast> Texts() const {
        std::vector<TextContrast> out;
        for (std::size_t i = 0; i < list_.commands.size(); ++i) {
            const DrawCommand& c = list_.commands[i];
            if (c.type != DrawCommandType::Text || !c.lines || c.color.a <= 0.01f) continue;
            if (c.text.find_first_not_of(" \t\n") == std::string_view::npos) continue;
            TextContrast t;
            t.source = c.source;
            t.path = PathOf(c.source);
            t.text = std::string(c.text);
            bool seen = false;
            const Vec2 right = Unit(c.quad.corners[1] - c.quad.corners[0]);
            const Vec2 down = Unit(c.quad.corners[3] - c.quad.corners[0]);
            for (const TextLine& line : *c.lines) {
                if (line.length == 0 || line.width <= 0) continue;
                const Vec2 origin = c.TextLineOrigin(line);
                const float w = line.width * c.pixelScale, h = c.lineHeight * c.pixelScale;
                // Through the body of the letters: across the line, at three heights of its middle.
                for (float fy : {0.35f, 0.5f, 0.65f})
                    for (float fx : {0.06f, 0.2f, 0.35f, 0.5f, 0.65f, 0.8f, 0.94f}) {
                        const Vec2 p = origin + right * (w * fx) + down * (h * fy);
                        if (!InClip(c.clip, p)) continue;
                        const Color behind = BackgroundAt(i, p);
                        const Color ink = Over(c.color, behind);
                        const double r = ContrastRatio(ink, behind);
                        if (!seen || r < t.ratio) {
                            t.ratio = r;
                            t.ink = ink;
                            t.behind = behind;
                            seen = true;
                        }
                    }
            }
            if (seen) out.push_back(t);
        }
        return out;
    }

private:
    static Vec2 Unit(Vec2 v) {
        const float l = v.Length();
        return l > 0 ? v / l : Vec2{1, 0};
    }
    static bool InClip(const ClipRect& clip, Vec2 p) {
        return !clip.enabled || (p.x >= clip.x && p.x < clip.x + clip.width && p.y >= clip.y && p.y < clip.y + clip.height);
    }
    /// Where p falls in the picture of one nine-slice axis: n pixels along a quad side of `length`
    /// screen pixels with borders lo and hi (screen) over a sprite of `size` pixels with borders
    /// blo and bhi. Returns -1 in the middle of a frame that leaves its centre empty.
    static float SliceAxis(float n, float length, float lo, float hi, float size, float blo, float bhi, bool* middle) {
        *middle = false;
        if (n < lo && lo > 0) return n / lo * blo;
        if (n > length - hi && hi > 0) return size - (length - n) / hi * bhi;
        *middle = true;
        const float span = length - lo - hi;
        const float t = span > 0 ? (n - lo) / span : 0.5f;
        return blo + t * (size - blo - bhi);
    }
    /// The colour one picture command lays at p (false when p is outside it or it is empty there).
    static bool Sample(const DrawCommand& c, Vec2 p, Color* out) {
        const Vec2 e1 = c.quad.corners[1] - c.quad.corners[0];
        const Vec2 e2 = c.quad.corners[3] - c.quad.corners[0];
        const float det = e1.x * e2.y - e1.y * e2.x;
        if (std::fabs(det) < 1e-6f) return false;
        const Vec2 d = p - c.quad.corners[0];
        float u = (d.x * e2.y - d.y * e2.x) / det;
        float v = (e1.x * d.y - e1.y * d.x) / det;
        if (u < 0 || u >= 1 || v < 0 || v >= 1) return false;
        if (c.quad.flipVertical) v = 1 - v;
        Color tint = c.color;
        const Sprite* s = c.sprite;
        if (!s) {
            *out = tint;
            return true;
        }
        if (!s->hasPixels()) {
            *out = tint;  // a picture from a file: taken as covering its whole rectangle
            return true;
        }
        float sx = 0, sy = 0;
        if (c.drawMode == ImageDrawMode::Sliced && s->hasBorder()) {
            const float W = e1.Length(), H = e2.Length();
            const SpriteBorder& b = s->border();
            const SpriteBorder& sb = c.screenBorder;
            bool midX = false, midY = false;
            sx = SliceAxis(u * W, W, sb.left, sb.right, static_cast<float>(s->width()), b.left, b.right, &midX);
            sy = SliceAxis(v * H, H, sb.top, sb.bottom, static_cast<float>(s->height()), b.top, b.bottom, &midY);
            if (midX && midY && !c.fillCenter) return false;
        } else {
            sx = (c.uv.x + u * c.uv.width) * static_cast<float>(s->width());
            sy = (c.uv.y + v * c.uv.height) * static_cast<float>(s->height());
        }
        const int px = std::clamp(static_cast<int>(sx), 0, s->width() - 1);
        const int py = std::clamp(static_cast<int>(sy), 0, s->height() - 1);
        const std::uint8_t* rgba = &s->pixels()[(static_cast<std::size_t>(py) * s->width() + px) * 4];
        *out = Color(tint.r * rgba[0] / 255.0f, tint.g * rgba[1] / 255.0f, tint.b * rgba[2] / 255.0f,
                     tint.a * rgba[3] / 255.0f);
        return out->a > 0;
    }

    const DrawList& list_;
    Color clear_;
};

}  // namespace lg::test
