#pragma once
// Sprites a casual game needs before it has art: rounded rectangles and pills for nine-slicing,
// circles, rings and soft shadows. Drawn on the CPU as white shapes with anti-aliased alpha (tint
// them with a colour when drawing), so they work the same with a window and headless.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/sprite.h"

namespace lg {

/// A CPU picture: 8-bit RGBA, straight (not premultiplied) alpha, rows from the top.
struct RgbaPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

    RgbaPixels() = default;
    RgbaPixels(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 0) {}
    std::uint8_t* At(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const std::uint8_t* At(int x, int y) const { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
    bool empty() const { return width <= 0 || height <= 0; }
};

/// Nine-slice border in pixels: the parts of the picture that keep their size when stretched.
using SliceBorder = SpriteBorder;

/// A generated picture and its nine-slice border (zero for pictures drawn whole).
struct GeneratedSprite {
    RgbaPixels image;
    SliceBorder border;
};

/// Draws the shapes. Sizes are in pixels; every shape is white with anti-aliased edges.
class ProceduralSprites {
public:
    /// A rounded rectangle for nine-slicing: corners of `radius` stay round at any size.
    static GeneratedSprite RoundedRect(int radius);
    /// A pill (fully rounded ends) of the given height, stretched horizontally by nine-slicing.
    static GeneratedSprite Pill(int height);
    /// A filled circle, drawn whole.
    static GeneratedSprite Circle(int diameter);
    /// A soap bubble, drawn whole: a faint disc thickening into its rim, with a glint.
    static GeneratedSprite Bubble(int diameter);
    /// A circle outline of the given line thickness, drawn whole.
    static GeneratedSprite Ring(int diameter, int thickness);
    /// A blurred rounded rectangle to put under a panel; `blur` is the soft edge's width and
    /// `opacity` the alpha at the centre. Nine-sliced, so it fits any panel size.
    static GeneratedSprite SoftShadow(int radius, int blur, float opacity = 0.5f);
    /// An opaque shade from white on the top row to grey `bottom` (0 black .. 1 white) on the last,
    /// drawn whole: tinted with a colour it gives a backdrop that darkens towards the bottom.
    static GeneratedSprite VerticalShade(int height, float bottom);
    /// White that fades from opaque on the top row to clear on the last, drawn whole: tinted with
    /// a background colour it softens the edge where a scrolled list meets what lies above it.
    static GeneratedSprite VerticalFade(int height);
    /// A leaf lying along x, its stem on the left and its tip on the right, with a midrib and side
    /// veins drawn fainter; `variant` 0 is slender, 1 rounder. About half as tall as long.
    static GeneratedSprite Leaf(int length, int variant = 0);
    /// A puffy cloud with a flat base, a little fainter towards its bottom; `variant` 0 has three
    /// puffs, 1 two. About half as tall as wide.
    static GeneratedSprite Cloud(int width, int variant = 0);
    /// A water drop pointing up: a clear body inside a firmer rim and a small highlight.
    static GeneratedSprite RainDrop(int height);
    /// A thin falling streak, faint at its top and firm at its lower end.
    static GeneratedSprite Streak(int height, int width = 6);
    /// A soft round glow: full at the centre, fading smoothly to nothing at the rim.
    static GeneratedSprite Glow(int diameter);
    /// The picture as a sprite for Image / RawImage, its border kept for nine-slicing.
    static SpriteRef MakeSprite(const GeneratedSprite& sprite, std::string name);
    /// Alpha coverage (0..1) of a rounded box of half-size (hx, hy) centred at the origin at point
    /// (px, py): 1 inside, 0 outside, a one-pixel ramp over the edge.
    static float RoundedBoxCoverage(float px, float py, float hx, float hy, float radius);
};

}  // namespace lg
