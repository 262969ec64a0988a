#pragma once
// Affine2: a 2D affine map (rotation, scale, translation) from an element's local space to the
// space of its canvas. p' = (a*x + c*y + tx, b*x + d*y + ty).
#include <cmath>

#include "engine/core/math.h"

namespace lg {

struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine2 Translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2 Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    /// Translate(t) * Rotate(degrees, counter-clockwise) * Scale(s).
    static Affine2 TRS(Vec2 t, float degrees, Vec2 s) {
        if (degrees == 0) return {s.x, 0, 0, s.y, t.x, t.y};
        const float r = degrees * 3.14159265358979323846f / 180.0f;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    float Determinant() const { return a * d - b * c; }

    /// this * o: apply o first, then this.
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }

    /// The inverse map; false when the map is degenerate (a zero scale).
    bool Inverse(Affine2* out) const {
        const float det = Determinant();
        if (std::fabs(det) < 1e-12f) return false;
        const float inv = 1.0f / det;
        out->a = d * inv;
        out->b = -b * inv;
        out->c = -c * inv;
        out->d = a * inv;
        out->tx = -(out->a * tx + out->c * ty);
        out->ty = -(out->b * tx + out->d * ty);
        return true;
    }
};

}  // namespace lg
