#!/usr/bin/env python3
"""Draws the category icons: one flat white shape on transparent per category, 128 x 128 pixels.

The rows tint the icon with the category's icon colour, so every visible pixel is white and only
the alpha varies. Shapes are built from circles, ellipses, boxes, polygons and stroked paths as
signed distance fields (negative inside), combined by union and difference, and anti-aliased
from the distance at each pixel centre. Standard library only; the output is deterministic.

    python3 tools/icons/make_category_icons.py            # writes content/images/icons/*.png
                                                          # and fills the "icon" fields of game.json
    python3 tools/icons/make_category_icons.py --sheet sheet.png   # also a contact sheet to look at
    python3 tools/icons/make_category_icons.py --only fish,food    # redraw some icons
"""

import argparse
import json
import math
import os
import re
import struct
import sys
import zlib

SIZE = 128
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CONTENT = os.path.join(ROOT, "content")
ICON_DIR = "images/icons"

# ---------------------------------------------------------------------------------------------
# Shapes. Each has dist(x, y) (signed distance in pixels) and a bounding box, used to skip parts
# of a union that are far from the pixel.

INF = 1e9


class Shape:
    box = (-INF, -INF, INF, INF)

    def box_dist(self, x, y):
        x0, y0, x1, y1 = self.box
        dx = max(x0 - x, 0.0, x - x1)
        dy = max(y0 - y, 0.0, y - y1)
        return math.hypot(dx, dy)


class Circle(Shape):
    def __init__(self, cx, cy, r):
        self.cx, self.cy, self.r = cx, cy, r
        self.box = (cx - r, cy - r, cx + r, cy + r)

    def dist(self, x, y):
        return math.hypot(x - self.cx, y - self.cy) - self.r


class Ring(Shape):
    """A circle outline of thickness t."""

    def __init__(self, cx, cy, r, t):
        self.cx, self.cy, self.r, self.t = cx, cy, r, t
        e = r + t / 2
        self.box = (cx - e, cy - e, cx + e, cy + e)

    def dist(self, x, y):
        return abs(math.hypot(x - self.cx, y - self.cy) - self.r) - self.t / 2


class Ellipse(Shape):
    def __init__(self, cx, cy, a, b):
        self.cx, self.cy, self.a, self.b = cx, cy, a, b
        self.box = (cx - a, cy - b, cx + a, cy + b)

    def dist(self, x, y):
        px, py = x - self.cx, y - self.cy
        k = math.hypot(px / self.a, py / self.b)
        g = math.hypot(px / (self.a * self.a), py / (self.b * self.b))
        if g < 1e-9:
            return -min(self.a, self.b)
        return (k - 1) * k / g  # first-order distance: exact enough at the edge


class EllipseRing(Shape):
    def __init__(self, cx, cy, a, b, t):
        self.e = Ellipse(cx, cy, a, b)
        self.t = t
        self.box = (cx - a - t, cy - b - t, cx + a + t, cy + b + t)

    def dist(self, x, y):
        return abs(self.e.dist(x, y)) - self.t / 2


class Box(Shape):
    """An axis-aligned box from (x0, y0) to (x1, y1) with corners rounded by r."""

    def __init__(self, x0, y0, x1, y1, r=0.0):
        self.cx, self.cy = (x0 + x1) / 2, (y0 + y1) / 2
        self.hx, self.hy = (x1 - x0) / 2, (y1 - y0) / 2
        self.r = min(r, self.hx, self.hy)
        self.box = (x0, y0, x1, y1)

    def dist(self, x, y):
        qx = abs(x - self.cx) - self.hx + self.r
        qy = abs(y - self.cy) - self.hy + self.r
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - self.r


class Capsule(Shape):
    """A line from a to b, w wide, with round ends."""

    def __init__(self, a, b, w):
        self.ax, self.ay = a
        self.bx, self.by = b
        self.r = w / 2
        self.box = (min(a[0], b[0]) - self.r, min(a[1], b[1]) - self.r,
                    max(a[0], b[0]) + self.r, max(a[1], b[1]) + self.r)
        self.dx, self.dy = self.bx - self.ax, self.by - self.ay
        self.ll = self.dx * self.dx + self.dy * self.dy

    def dist(self, x, y):
        px, py = x - self.ax, y - self.ay
        h = 0.0 if self.ll == 0 else max(0.0, min(1.0, (px * self.dx + py * self.dy) / self.ll))
        return math.hypot(px - self.dx * h, py - self.dy * h) - self.r


class Polygon(Shape):
    def __init__(self, pts):
        self.pts = [(float(x), float(y)) for x, y in pts]
        xs = [p[0] for p in self.pts]
        ys = [p[1] for p in self.pts]
        self.box = (min(xs), min(ys), max(xs), max(ys))

    def dist(self, x, y):
        pts = self.pts
        n = len(pts)
        d = INF
        inside = False
        j = n - 1
        for i in range(n):
            xi, yi = pts[i]
            xj, yj = pts[j]
            ex, ey = xj - xi, yj - yi
            wx, wy = x - xi, y - yi
            ll = ex * ex + ey * ey
            h = 0.0 if ll == 0 else max(0.0, min(1.0, (wx * ex + wy * ey) / ll))
            bx, by = wx - ex * h, wy - ey * h
            d = min(d, bx * bx + by * by)
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                inside = not inside
            j = i
        d = math.sqrt(d)
        return -d if inside else d


class Union(Shape):
    def __init__(self, *shapes):
        self.shapes = [s for s in shapes if s is not None]
        self.box = (min(s.box[0] for s in self.shapes), min(s.box[1] for s in self.shapes),
                    max(s.box[2] for s in self.shapes), max(s.box[3] for s in self.shapes))

    def dist(self, x, y):
        d = INF
        for s in self.shapes:
            # A shape whose box the pixel lies outside is at least that far away.
            b = s.box_dist(x, y)
            if b > 0 and b >= d:
                continue
            d = min(d, s.dist(x, y))
        return d


class Diff(Shape):
    """base with the cut shapes taken away."""

    def __init__(self, base, *cuts):
        self.base = base
        self.cut = Union(*cuts) if cuts else None
        self.box = base.box

    def dist(self, x, y):
        d = self.base.dist(x, y)
        if self.cut is None:
            return d
        return max(d, -self.cut.dist(x, y))


class Inter(Shape):
    def __init__(self, a, b):
        self.a, self.b = a, b
        self.box = (max(a.box[0], b.box[0]), max(a.box[1], b.box[1]),
                    min(a.box[2], b.box[2]), min(a.box[3], b.box[3]))

    def dist(self, x, y):
        return max(self.a.dist(x, y), self.b.dist(x, y))


class Grow(Shape):
    """The shape made r pixels fatter (rounding its corners), or thinner for negative r."""

    def __init__(self, shape, r):
        self.s, self.r = shape, r
        b = shape.box
        self.box = (b[0] - r, b[1] - r, b[2] + r, b[3] + r)

    def dist(self, x, y):
        return self.s.dist(x, y) - self.r


class Rotate(Shape):
    """The shape turned by deg degrees (clockwise on screen) about (cx, cy)."""

    def __init__(self, shape, deg, cx=64.0, cy=64.0):
        self.s, self.cx, self.cy = shape, cx, cy
        a = math.radians(deg)
        self.c, self.sn = math.cos(a), math.sin(a)
        x0, y0, x1, y1 = shape.box
        corners = [self._fwd(px, py) for px, py in ((x0, y0), (x1, y0), (x1, y1), (x0, y1))]
        self.box = (min(p[0] for p in corners), min(p[1] for p in corners),
                    max(p[0] for p in corners), max(p[1] for p in corners))

    def _fwd(self, x, y):
        dx, dy = x - self.cx, y - self.cy
        return self.cx + dx * self.c - dy * self.sn, self.cy + dx * self.sn + dy * self.c

    def dist(self, x, y):
        dx, dy = x - self.cx, y - self.cy
        return self.s.dist(self.cx + dx * self.c + dy * self.sn, self.cy - dx * self.sn + dy * self.c)


class Move(Shape):
    def __init__(self, shape, dx, dy):
        self.s, self.dx, self.dy = shape, dx, dy
        b = shape.box
        self.box = (b[0] + dx, b[1] + dy, b[2] + dx, b[3] + dy)

    def dist(self, x, y):
        return self.s.dist(x - self.dx, y - self.dy)


class Scale(Shape):
    def __init__(self, shape, k, cx=64.0, cy=64.0):
        self.s, self.k, self.cx, self.cy = shape, k, cx, cy
        b = shape.box
        self.box = (cx + (b[0] - cx) * k, cy + (b[1] - cy) * k, cx + (b[2] - cx) * k, cy + (b[3] - cy) * k)

    def dist(self, x, y):
        return self.s.dist(self.cx + (x - self.cx) / self.k, self.cy + (y - self.cy) / self.k) * self.k


class MirrorX(Shape):
    """The shape and its mirror image across the vertical line x = cx."""

    def __init__(self, shape, cx=64.0):
        self.s, self.cx = shape, cx
        b = shape.box
        self.box = (min(b[0], 2 * cx - b[2]), b[1], max(b[2], 2 * cx - b[0]), b[3])

    def dist(self, x, y):
        return min(self.s.dist(x, y), self.s.dist(2 * self.cx - x, y))


# ---- path helpers ----------------------------------------------------------------------------

def stroke(points, w):
    """A polyline w wide with round joins."""
    return Union(*[Capsule(points[i], points[i + 1], w) for i in range(len(points) - 1)])


def arc(cx, cy, r, a0, a1, steps=24):
    """Points on a circle, angles in degrees, 0 to the right and growing counter-clockwise on screen."""
    out = []
    for i in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * i / steps)
        out.append((cx + r * math.cos(a), cy - r * math.sin(a)))
    return out


def bezier(p0, p1, p2, p3, steps=16):
    out = []
    for i in range(steps + 1):
        t = i / steps
        u = 1 - t
        out.append((u * u * u * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t * t * t * p3[0],
                    u * u * u * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t * t * t * p3[1]))
    return out


def bezier_path(start, *segments):
    """A closed outline from cubic segments, each (control1, control2, end)."""
    pts = [start]
    cur = start
    for c1, c2, end in segments:
        pts.extend(bezier(cur, c1, c2, end)[1:])
        cur = end
    return pts


def leaf(p0, p1, width):
    """A pointed leaf (two circle arcs) from p0 to p1, width across at the middle."""
    mx, my = (p0[0] + p1[0]) / 2, (p0[1] + p1[1]) / 2
    dx, dy = p1[0] - p0[0], p1[1] - p0[1]
    half = math.hypot(dx, dy) / 2
    s = width / 2
    r = (half * half + s * s) / (2 * s)
    nx, ny = -dy / (2 * half), dx / (2 * half)
    off = r - s
    return Inter(Circle(mx + nx * off, my + ny * off, r), Circle(mx - nx * off, my - ny * off, r))


def star(cx, cy, outer, inner, points=5, turn=-90.0):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(turn + i * 180.0 / points)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return Polygon(pts)


def around(cx, cy, r, count, start=0.0):
    """count points evenly on a circle, the first at angle start (degrees, clockwise from the right)."""
    return [(cx + r * math.cos(math.radians(start + 360.0 * i / count)),
             cy + r * math.sin(math.radians(start + 360.0 * i / count))) for i in range(count)]


# ---------------------------------------------------------------------------------------------
# The icons, on a 128 x 128 canvas with y down; the drawings keep about 8 pixels of margin.

def animals():  # a paw print
    pad = Union(Ellipse(64, 88, 27, 21), Circle(51, 79, 14), Circle(77, 79, 14))
    toes = [Rotate(Ellipse(x, y, 10.5, 13.5), a, x, y)
            for x, y, a in ((29, 56, -25), (50, 35, -8), (78, 35, 8), (99, 56, 25))]
    return Union(pad, *toes)


def art():  # a painter's palette
    body = Rotate(Ellipse(64, 64, 56, 44), -12)
    thumb = Circle(44, 84, 9)
    notch = Circle(20, 92, 16)
    wells = [Circle(x, y, 8) for x, y in ((42, 44), (64, 34), (88, 40), (98, 62))]
    return Diff(body, thumb, notch, *wells)


def birds():  # a songbird on a branch
    body = Rotate(Ellipse(58, 66, 32, 21), -22, 58, 66)
    head = Circle(86, 42, 15)
    beak = Polygon([(97, 36), (116, 44), (98, 50)])
    tail = Polygon([(36, 78), (10, 96), (16, 102), (46, 86)])
    bird = Union(body, head, beak, tail)
    eye = Circle(89, 39, 3)
    wing = stroke(bezier((40, 66), (54, 78), (68, 76), (78, 62)), 4)
    legs = Union(Capsule((56, 86), (52, 104), 5), Capsule((68, 84), (68, 104), 5))
    branch = Capsule((24, 106), (112, 106), 7)
    return Union(Diff(bird, eye, wing), legs, branch)


def boats():  # a sailing boat on a wave
    hull = Polygon([(16, 84), (112, 84), (98, 104), (30, 104)])
    mast = Capsule((64, 12), (64, 84), 5)
    main = Polygon([(70, 14), (70, 76), (108, 76)])
    jib = Polygon([(58, 24), (58, 76), (24, 76)])
    wave = stroke(bezier((12, 116), (30, 106), (44, 124), (64, 114), 12)
                  + bezier((64, 114), (84, 104), (96, 124), (116, 114), 12)[1:], 5)
    return Union(hull, mast, main, jib, wave)


def business():  # a briefcase
    body = Box(14, 40, 114, 108, 10)
    handle = Diff(Box(44, 18, 84, 46, 9), Box(52, 26, 76, 46, 4))
    band = Box(14, 64, 114, 70)
    clasp = Box(54, 58, 74, 78, 4)
    return Union(Diff(body, band, Grow(clasp, 4)), handle, clasp)


def careers():  # a person in a shirt and tie
    head = Circle(64, 34, 20)
    shoulders = Inter(Box(16, 62, 112, 122, 30), Box(0, 0, 128, 118))
    tie = Union(Polygon([(57, 62), (71, 62), (68, 72), (60, 72)]),
                Polygon([(60, 74), (68, 74), (76, 102), (64, 114), (52, 102)]))
    collar = Polygon([(42, 62), (86, 62), (64, 84)])
    return Union(head, Diff(shoulders, Grow(collar, 0), Grow(tie, 3)), tie)


def carnival():  # a ferris wheel
    cx, cy, r = 64, 52, 38
    wheel = Ring(cx, cy, r, 5)
    spokes = [Capsule((cx, cy), p, 3) for p in around(cx, cy, r, 8, 22.5)]
    cabins = [Circle(x, y + 3, 7.5) for x, y in around(cx, cy, r, 8, 22.5)]
    stand = Union(Capsule((cx, cy), (38, 114), 6), Capsule((cx, cy), (90, 114), 6), Capsule((24, 114), (104, 114), 6))
    return Union(wheel, Union(*spokes), Union(*cabins), Circle(cx, cy, 8), stand)


def cars():  # a car from the side
    body = Box(10, 62, 118, 94, 12)
    cabin = Polygon([(32, 66), (46, 38), (86, 38), (104, 66)])
    windows = [Polygon([(43, 62), (52, 44), (63, 44), (63, 62)]), Polygon([(69, 62), (69, 44), (82, 44), (93, 62)])]
    wheels = [(36, 94), (92, 94)]
    car = Diff(Union(body, Grow(cabin, 3)), *windows, *[Circle(x, y, 17) for x, y in wheels])
    return Union(car, *[Diff(Circle(x, y, 13), Circle(x, y, 4)) for x, y in wheels])


def clothing():  # a T-shirt
    shirt = Polygon([(44, 16), (20, 32), (10, 56), (30, 64), (38, 50), (38, 112), (90, 112), (90, 50),
                     (98, 64), (118, 56), (108, 32), (84, 16)])
    return Diff(Grow(shirt, 3), Ellipse(64, 14, 16, 12))


def computers():  # a monitor with a cursor on its screen
    frame = Diff(Box(10, 14, 118, 90, 8), Box(20, 24, 108, 80, 3))
    cursor = Polygon([(58, 36), (58, 66), (65, 59), (71, 72), (76, 70), (70, 57), (80, 56)])
    neck = Polygon([(56, 90), (72, 90), (77, 106), (51, 106)])
    foot = Box(36, 104, 92, 112, 4)
    return Union(frame, cursor, neck, foot)


def country_names():  # a globe
    ball = Circle(64, 64, 52)
    lines = Union(EllipseRing(64, 64, 22, 52, 4), Capsule((64, 8), (64, 120), 4), Capsule((8, 64), (120, 64), 4),
                  Capsule((8, 38), (120, 38), 4), Capsule((8, 90), (120, 90), 4))
    return Diff(ball, lines)


def dentist():  # a tooth
    crown = Union(Circle(45, 38, 25), Circle(83, 38, 25), Box(22, 38, 106, 70, 12))
    roots = Union(Polygon([(26, 58), (62, 62), (54, 106), (44, 112), (34, 100)]),
                  Polygon([(102, 58), (66, 62), (74, 106), (84, 112), (94, 100)]))
    tooth = Grow(Union(Grow(crown, -2), Grow(roots, -2)), 2)
    shine = stroke(arc(46, 40, 14, 100, 170, 10), 5)
    return Diff(tooth, shine)


def driving():  # a steering wheel
    rim = Ring(64, 64, 46, 11)
    hub = Circle(64, 68, 14)
    spokes = Union(Capsule((64, 68), (20, 72), 11), Capsule((64, 68), (108, 72), 11), Capsule((64, 68), (64, 108), 11))
    return Diff(Union(rim, hub, spokes), Circle(64, 68, 5))


def emotions():  # a smiling face
    face = Circle(64, 64, 54)
    eyes = [Ellipse(46, 50, 6.5, 10), Ellipse(82, 50, 6.5, 10)]
    smile = stroke(arc(64, 62, 30, -20, -160, 24), 8)
    return Diff(face, *eyes, smile)


def family():  # two parents and a child
    def person(x, head_y, head_r, body_top, body_w):
        return Union(Circle(x, head_y, head_r),
                     Inter(Box(x - body_w, body_top, x + body_w, body_top + 2.4 * body_w, body_w), Box(0, 0, 128, 114)))
    parents = Union(person(36, 30, 15, 50, 24), person(92, 30, 15, 50, 24))
    child = person(64, 64, 11, 80, 17)
    return Union(Diff(parents, Grow(child, 4)), child)


def farm():  # a barn
    barn = Polygon([(12, 60), (30, 30), (64, 12), (98, 30), (116, 60), (116, 114), (12, 114)])
    door = Box(38, 66, 90, 114)
    loft = Box(54, 34, 74, 52, 2)
    inside = Box(44, 72, 84, 114)
    cross = Inter(Union(Capsule((44, 72), (84, 114), 5), Capsule((84, 72), (44, 114), 5)), inside)
    return Union(Diff(Grow(barn, 2), door, loft), Diff(door, inside), cross)


def fire_fighting():  # a flame
    outer = Polygon(bezier_path((64, 118), ((40, 118), (24, 100), (26, 80)), ((28, 62), (40, 52), (46, 40)),
                                ((52, 50), (52, 56), (56, 60)), ((56, 40), (60, 24), (72, 10)),
                                ((76, 32), (100, 52), (102, 80)), ((104, 102), (88, 118), (64, 118))))
    inner = Polygon(bezier_path((64, 110), ((50, 110), (42, 100), (44, 88)), ((46, 76), (58, 70), (62, 56)),
                                ((70, 68), (86, 78), (84, 92)), ((82, 104), (74, 110), (64, 110))))
    return Diff(outer, inner)


def fish():  # a fish facing left
    body = Ellipse(58, 64, 42, 27)
    tail = Polygon([(92, 64), (120, 38), (112, 64), (120, 90)])
    fin = Polygon([(46, 40), (66, 26), (78, 42)])
    eye = Circle(36, 58, 5)
    gill = stroke(arc(30, 64, 20, -40, 40, 10), 4)
    return Scale(Diff(Union(body, tail, fin), eye, gill), 1.08)


def food():  # an apple
    body = Union(Circle(46, 72, 32), Circle(82, 72, 32), Ellipse(64, 88, 34, 28))
    dip = Circle(64, 38, 9)
    stem = Capsule((63, 44), (70, 20), 6)
    leaf_shape = leaf((72, 30), (104, 16), 16)
    return Union(Diff(body, dip), stem, leaf_shape)


def halloween():  # a jack-o'-lantern
    body = Union(Ellipse(40, 72, 28, 38), Ellipse(88, 72, 28, 38), Ellipse(64, 72, 30, 42))
    stem = Polygon([(57, 34), (71, 34), (74, 14), (66, 12)])
    eyes = [Polygon([(36, 64), (56, 64), (46, 48)]), Polygon([(72, 64), (92, 64), (82, 48)])]
    mouth = Polygon([(30, 80), (98, 80), (90, 96), (80, 90), (72, 100), (56, 100), (48, 90), (38, 96)])
    return Union(Diff(body, *eyes, mouth), stem)


def house():  # a house with a chimney
    roof = Polygon([(8, 62), (64, 14), (120, 62)])
    chimney = Box(86, 22, 100, 52)
    walls = Box(24, 56, 104, 114)
    door = Box(54, 80, 74, 114, 4)
    window = Box(80, 70, 94, 84, 2)
    return Diff(Union(Grow(roof, 2), chimney, walls), door, window, Box(32, 70, 46, 84, 2))


def kitchen():  # a cooking pot with a lid
    pot = Box(20, 56, 108, 110, 14)
    top = Box(20, 56, 108, 72)
    handles = Union(Box(6, 62, 24, 72, 4), Box(104, 62, 122, 72, 4))
    lid = Inter(Ellipse(64, 50, 42, 20), Box(0, 0, 128, 50))
    rim = Box(16, 48, 112, 54, 3)
    knob = Circle(64, 28, 6)
    steam = [stroke(bezier((x, 22), (x - 6, 16), (x + 6, 10), (x, 4), 10), 4) for x in (42, 86)]
    return Union(pot, top, handles, lid, rim, knob, *steam)


def legal():  # a pair of scales
    post = Capsule((64, 22), (64, 104), 7)
    base = Box(36, 102, 92, 112, 4)
    top = Circle(64, 18, 7)
    beam = Capsule((24, 32), (104, 32), 6)
    strings = Union(Capsule((26, 34), (12, 74), 3), Capsule((26, 34), (40, 74), 3),
                    Capsule((102, 34), (88, 74), 3), Capsule((102, 34), (116, 74), 3))
    pans = Union(Inter(Circle(26, 72, 17), Box(0, 72, 128, 128)), Inter(Circle(102, 72, 17), Box(0, 72, 128, 128)))
    return Union(post, base, top, beam, strings, pans)


def math_icon():  # plus, minus, times and divide
    plus = Union(Capsule((38, 24), (38, 52), 10), Capsule((24, 38), (52, 38), 10))
    minus = Capsule((76, 38), (104, 38), 10)
    times = Union(Capsule((28, 80), (48, 100), 10), Capsule((48, 80), (28, 100), 10))
    divide = Union(Capsule((76, 90), (104, 90), 10), Circle(90, 76, 6), Circle(90, 104, 6))
    return Union(plus, minus, times, divide)


def measurment():  # a ruler
    body = Box(4, 46, 124, 82, 5)
    ticks = []
    for i in range(11):
        x = 14 + i * 10
        length = 18 if i % 5 == 0 else 11
        ticks.append(Capsule((x, 46), (x, 46 + length), 4))
    return Rotate(Diff(body, *ticks), -35)


def military():  # a medal on a ribbon
    ribbon = Diff(Polygon([(42, 8), (86, 8), (76, 58), (52, 58)]), Box(61, 8, 67, 58))
    disc = Circle(64, 84, 30)
    return Union(Diff(ribbon, Circle(64, 84, 34)), Diff(disc, star(64, 86, 20, 8.5)))


def money():  # a coin with a dollar sign
    coin = Circle(64, 64, 54)
    edge = Ring(64, 64, 46, 3)
    s_curve = arc(64, 52, 13, 25, 270, 20) + arc(64, 78, 13, 90, -155, 20)
    sign = Union(stroke(s_curve, 8), Capsule((64, 28), (64, 102), 7))
    return Diff(coin, edge, sign)


def instruments():  # two beamed notes
    heads = [Rotate(Ellipse(x, y, 15, 10.5), -22, x, y) for x, y in ((38, 96), (88, 84))]
    stems = [Capsule((50, 92), (50, 30), 6), Capsule((100, 80), (100, 18), 6)]
    beam = Polygon([(47, 24), (103, 12), (103, 28), (47, 40)])
    return Union(*heads, *stems, beam)


def pirates():  # a skull and crossbones
    skull = Union(Circle(64, 44, 31), Box(46, 56, 82, 84, 6))
    face = [Circle(51, 48, 9), Circle(77, 48, 9), Polygon([(64, 58), (58, 70), (70, 70)])]
    teeth = [Capsule((x, 76), (x, 86), 3) for x in (57, 64, 71)]
    skull = Diff(skull, *face, *teeth)

    def bone(a, b):
        dx, dy = b[0] - a[0], b[1] - a[1]
        n = math.hypot(dx, dy)
        px, py = -dy / n * 5.5, dx / n * 5.5
        ends = [Circle(p[0] + s * px, p[1] + s * py, 6.5) for p in (a, b) for s in (1, -1)]
        return Union(Capsule(a, b, 9), *ends)
    bones = Union(bone((20, 84), (108, 118)), bone((20, 118), (108, 84)))
    return Move(Union(Diff(bones, Grow(Union(Circle(64, 44, 31), Box(46, 56, 82, 84, 6)), 4)), skull), 0, -6)


def plants():  # a potted plant
    pot = Union(Polygon([(40, 86), (88, 86), (80, 118), (48, 118)]), Box(34, 80, 94, 90, 3))
    stem = Capsule((64, 82), (64, 44), 5)
    leaves = Union(leaf((62, 70), (22, 44), 22), leaf((66, 58), (106, 32), 22), leaf((64, 48), (60, 8), 20))
    return Union(pot, stem, leaves)


def restaurant():  # a fork and a knife
    tines = [Capsule((x, 12), (x, 40), 5) for x in (30, 40, 50)]
    fork = Union(*tines, Box(25, 34, 55, 52, 10), Capsule((40, 50), (40, 116), 9))
    blade = Polygon(bezier_path((80, 68), ((80, 40), (80, 24), (84, 10)),
                                ((96, 18), (100, 40), (98, 68)), ((92, 68), (86, 68), (80, 68))))
    knife = Union(blade, Capsule((89, 66), (89, 116), 10))
    return Union(fork, knife)


def sports():  # a basketball
    ball = Circle(64, 64, 52)
    seams = Union(Capsule((64, 8), (64, 120), 5), Capsule((8, 64), (120, 64), 5),
                  Ring(2, 64, 46, 5), Ring(126, 64, 46, 5))
    return Diff(ball, seams)


def structures():  # three buildings
    left = Box(12, 48, 42, 116, 2)
    middle = Box(48, 18, 80, 116, 2)
    right = Box(86, 36, 116, 116, 2)
    antenna = Capsule((64, 4), (64, 18), 4)
    windows = []
    for x0, x1, y0 in ((12, 42, 56), (48, 80, 26), (86, 116, 44)):
        cols = 2 if x1 - x0 < 32 else 3
        w = 6
        gap = (x1 - x0 - cols * w) / (cols + 1)
        y = y0
        while y + 8 < 104:
            for c in range(cols):
                xa = x0 + gap + c * (w + gap)
                windows.append(Box(xa, y, xa + w, y + 7, 1))
            y += 13
    doors = Box(58, 100, 70, 116, 2)
    return Union(Diff(Union(left, middle, right), *windows, doors), antenna)


def transportation():  # a bus seen from the front
    body = Box(22, 12, 106, 106, 14)
    sign = Box(42, 20, 86, 28, 3)
    windshield = Box(30, 34, 98, 66, 5)
    lights = [Circle(40, 84, 7), Circle(88, 84, 7)]
    grille = Box(54, 80, 74, 88, 3)
    bumper = Box(22, 94, 106, 97)
    wheels = Union(Box(30, 100, 46, 118, 4), Box(82, 100, 98, 118, 4))
    mirrors = Union(Capsule((22, 30), (12, 34), 5), Capsule((12, 34), (12, 52), 5),
                    Capsule((106, 30), (116, 34), 5), Capsule((116, 34), (116, 52), 5))
    return Union(Diff(body, sign, windshield, *lights, grille, bumper), wheels, mirrors)


def trees():  # a pine tree
    tiers = [Polygon([(64, 10), (94, 46), (34, 46)]), Polygon([(64, 28), (102, 74), (26, 74)]),
             Polygon([(64, 50), (110, 100), (18, 100)])]
    trunk = Box(55, 96, 73, 120, 2)
    return Union(Grow(Union(*tiers), 3), trunk)


def weapons():  # two crossed swords
    def sword():
        blade = Polygon([(64, 8), (70, 18), (70, 84), (58, 84), (58, 18)])
        guard = Box(44, 84, 84, 92, 4)
        grip = Capsule((64, 92), (64, 108), 7)
        pommel = Circle(64, 112, 6)
        return Union(blade, guard, grip, pommel)
    a = Scale(Rotate(sword(), 45), 1.12)
    b = Scale(Rotate(sword(), -45), 1.12)
    return Union(Diff(a, Grow(b, 4)), b)


def weather():  # the sun behind a cloud
    sun = Union(Circle(84, 44, 20), *[Capsule(p, q, 6) for p, q in
                                      zip(around(84, 44, 27, 8, 0), around(84, 44, 35, 8, 0))])
    cloud = Union(Circle(40, 88, 19), Circle(64, 76, 25), Circle(90, 90, 17), Box(20, 84, 108, 108, 12))
    return Union(Diff(sun, Grow(cloud, 5)), cloud)


def winter():  # a snowflake
    parts = [Circle(64, 64, 9)]
    for i in range(6):
        a = math.radians(-90 + 60 * i)
        ux, uy = math.cos(a), math.sin(a)
        tip = (64 + 54 * ux, 64 + 54 * uy)
        parts.append(Capsule((64, 64), tip, 7))
        for dist, length in ((26, 16), (42, 11)):
            base = (64 + dist * ux, 64 + dist * uy)
            for side in (-1, 1):
                b = a + side * math.radians(50)
                parts.append(Capsule(base, (base[0] + length * math.cos(b), base[1] + length * math.sin(b)), 6))
    return Union(*parts)


ICONS = {
    "animals": animals, "art": art, "birds": birds, "boats": boats, "business": business,
    "careers": careers, "carnival": carnival, "cars": cars, "clothing": clothing,
    "computers": computers, "country_names": country_names, "dentist": dentist,
    "driving": driving, "emotions": emotions, "family": family, "farm": farm,
    "fire_fighting": fire_fighting, "fish": fish, "food": food, "halloween": halloween,
    "house": house, "kitchen": kitchen, "legal": legal, "math": math_icon,
    "measurment": measurment, "military": military, "money": money,
    "instruments": instruments, "pirates": pirates, "plants": plants,
    "restaurant": restaurant, "sports": sports, "structures": structures,
    "transportation": transportation, "trees": trees, "weapons": weapons,
    "weather": weather, "winter": winter,
}

# ---------------------------------------------------------------------------------------------
# Rasterising and PNG writing.


def render(shape, size=SIZE):
    """Alpha bytes, rows from the top: coverage from the signed distance at each pixel centre."""
    alpha = bytearray(size * size)
    x0, y0, x1, y1 = shape.box
    for y in range(size):
        py = y + 0.5
        if py < y0 - 1 or py > y1 + 1:
            continue
        row = y * size
        for x in range(size):
            px = x + 0.5
            if px < x0 - 1 or px > x1 + 1:
                continue
            d = shape.dist(px, py)
            if d < 0.5:
                alpha[row + x] = 255 if d <= -0.5 else int(round((0.5 - d) * 255))
    return alpha


def png_bytes(width, height, rgba):
    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)
    raw = bytearray()
    stride = width * 4
    for y in range(height):
        raw.append(0)
        raw.extend(rgba[y * stride:(y + 1) * stride])
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def white_rgba(alpha):
    out = bytearray(len(alpha) * 4)
    for i, a in enumerate(alpha):
        out[4 * i:4 * i + 4] = bytes((255, 255, 255, a))
    return out


def parse_colour(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def contact_sheet(categories, alphas, path, cols=8, cell=160):
    """Each icon tinted with its icon colour on a tile of its row colour, as the home screen shows it."""
    rows = (len(categories) + cols - 1) // cols
    w, h = cols * cell, rows * cell
    img = bytearray(b"\x30\x30\x38\xff" * (w * h))
    pad = (cell - SIZE) // 2
    for k, cat in enumerate(categories):
        bg = parse_colour(cat.get("categoryColor") or "#888888")
        fg = parse_colour(cat.get("categoryIconColor") or "#FFFFFF")
        ox, oy = (k % cols) * cell, (k // cols) * cell
        alpha = alphas[cat["saveId"]]
        for y in range(4, cell - 4):
            for x in range(4, cell - 4):
                i = ((oy + y) * w + ox + x) * 4
                a = 0
                ix, iy = x - pad, y - pad
                if 0 <= ix < SIZE and 0 <= iy < SIZE:
                    a = alpha[iy * SIZE + ix] / 255.0
                img[i:i + 4] = bytes([int(bg[c] * (1 - a) + fg[c] * a) for c in range(3)] + [255])
    with open(path, "wb") as f:
        f.write(png_bytes(w, h, img))


def fill_icon_fields(game_json_path):
    """Points each category's "icon" at its file, editing only those lines of game.json."""
    with open(game_json_path, encoding="utf-8") as f:
        text = f.read()
    pattern = re.compile(r'("saveId":\s*"([^"]+)",\s*"icon":\s*)"[^"]*"')
    new_text = pattern.sub(lambda m: m.group(1) + json.dumps(ICON_DIR + "/" + m.group(2) + ".png"), text)
    if new_text != text:
        with open(game_json_path, "w", encoding="utf-8") as f:
            f.write(new_text)
    return new_text != text


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--content", default=CONTENT, help="content folder (default: the repository's)")
    ap.add_argument("--only", default="", help="comma-separated save ids to draw (default: all)")
    ap.add_argument("--sheet", default="", help="also write a contact sheet PNG here")
    ap.add_argument("--no-json", action="store_true", help="leave game.json alone")
    args = ap.parse_args()

    game_json = os.path.join(args.content, "game.json")
    with open(game_json, encoding="utf-8") as f:
        categories = json.load(f)["game_manager"]["categoryInfos"]
    missing = [c["saveId"] for c in categories if c["saveId"] not in ICONS]
    if missing:
        sys.exit("no drawing for categories: " + ", ".join(missing))

    only = set(filter(None, args.only.split(",")))
    out_dir = os.path.join(args.content, ICON_DIR)
    os.makedirs(out_dir, exist_ok=True)
    alphas = {}
    for cat in categories:
        sid = cat["saveId"]
        path = os.path.join(out_dir, sid + ".png")
        if only and sid not in only:
            if args.sheet:
                alphas[sid] = render(ICONS[sid]())
            continue
        alphas[sid] = render(ICONS[sid]())
        a = alphas[sid]
        if any(a[i] or a[(SIZE - 1) * SIZE + i] or a[i * SIZE] or a[i * SIZE + SIZE - 1] for i in range(SIZE)):
            sys.exit(sid + ": the drawing reaches the edge of the picture; keep a margin")
        with open(path, "wb") as f:
            f.write(png_bytes(SIZE, SIZE, white_rgba(alphas[sid])))
        print("wrote", os.path.relpath(path, ROOT))
    if not args.no_json and fill_icon_fields(game_json):
        print("filled the icon fields of", os.path.relpath(game_json, ROOT))
    if args.sheet:
        contact_sheet(categories, alphas, args.sheet)
        print("contact sheet:", args.sheet)


if __name__ == "__main__":
    main()
