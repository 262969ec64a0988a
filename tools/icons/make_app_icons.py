#!/usr/bin/env python3
"""Draws the game's own icon for the web page: the manifest's icons, the home-screen icon and the
favicon, into app/web/icons/.

The icon is a letter grid seen from above: a dark rounded square, a 3 x 3 grid of tiles, and a
found word's golden band across the diagonal. It uses the signed-distance shapes and the PNG
writer of make_category_icons.py (standard library only; the output is deterministic).

    python3 tools/icons/make_app_icons.py           # writes app/web/icons/*.png
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_category_icons as icons  # noqa: E402

ROOT = icons.ROOT
OUT = os.path.join(ROOT, "app", "web", "icons")

BACKGROUND = (0x1B, 0x24, 0x40)
TILE = (0x34, 0x42, 0x70)
BAND = (0xF5, 0xB8, 0x41)
DOT = (0xF4, 0xF6, 0xFB)


def layers(size, maskable):
    """(shape, colour) from the bottom up, in pixels of a size x size icon."""
    k = size / 128.0
    # A maskable icon is cut to any shape by the system: it fills the square, its art inside the
    # middle 80 %.
    inset = 0.0 if maskable else 4.0
    radius = 0.0 if maskable else 26.0
    art = 0.78 if maskable else 1.0
    c = 64.0

    def at(v):
        return (c + (v - c) * art) * k

    out = [(icons.Box(inset * k, inset * k, (128 - inset) * k, (128 - inset) * k, radius * k), BACKGROUND)]
    cells = [30.0, 64.0, 98.0]
    half = 13.0
    for y in cells:
        for x in cells:
            out.append((icons.Box(at(x - half), at(y - half), at(x + half), at(y + half), 6.0 * art * k), TILE))
    out.append((icons.Capsule((at(30), at(30)), (at(98), at(98)), 24.0 * art * k), BAND))
    for v in cells:
        out.append((icons.Circle(at(v), at(v), 5.5 * art * k), DOT))
    return out


def draw(size, maskable=False):
    rgba = bytearray(size * size * 4)
    for shape, colour in layers(size, maskable):
        alpha = icons.render(shape, size)
        for i, a in enumerate(alpha):
            if not a:
                continue
            j = i * 4
            t = a / 255.0
            under = rgba[j + 3] / 255.0
            out_a = t + under * (1 - t)
            for ch in range(3):
                rgba[j + ch] = int(round((colour[ch] * t + rgba[j + ch] * under * (1 - t)) / out_a))
            rgba[j + 3] = int(round(out_a * 255))
    return icons.png_bytes(size, size, rgba)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, size, maskable in [("favicon-32.png", 32, False), ("icon-180.png", 180, False),
                                 ("icon-192.png", 192, False), ("icon-512.png", 512, False),
                                 ("icon-maskable-512.png", 512, True)]:
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(draw(size, maskable))
        print("wrote", os.path.relpath(os.path.join(OUT, name), ROOT))


if __name__ == "__main__":
    main()
