/*
 * Turns an element's local rectangle into screen quads and draw commands. Points go through
 * toCanvas into canvas space, then ToScreen scales them to pixels and flips y. AppendCommand joins
 * the quad with the final colour, clip and source, and TextLineOrigin places text lines on the
 * finished quad.
 */
#include "engine/ui/draw_context.h"

#include <cmath>

namespace lg {

DrawQuad DrawContext::MakeQuad(const Rect& local) const {
    const Rect r{local.x + shift.x, local.y + shift.y, local.width, local.height};
    DrawQuad q;
    // Local y points up, so the top edge is yMax.
    q.corners[0] = ToScreen(toCanvas.Apply({r.xMin(), r.yMax()}));
    q.corners[1] = ToScreen(toCanvas.Apply({r.xMax(), r.yMax()}));
    q.corners[2] = ToScreen(toCanvas.Apply({r.xMax(), r.yMin()}));
    q.corners[3] = ToScreen(toCanvas.Apply({r.xMin(), r.yMin()}));
    q.center = ToScreen(toCanvas.Apply(r.center()));
    if (toCanvas.b == 0 && toCanvas.c == 0) {
        // Not turned (the common case): no trigonometry.
        q.size = {std::fabs(r.width * toCanvas.a) * canvasScale, std::fabs(r.height * toCanvas.d) * canvasScale};
        // A horizontal mirror (a < 0, d > 0) becomes a half turn plus a vertical flip; with both
        // negative it is a half turn alone.
        q.angle = toCanvas.a < 0 ? 180.0f : 0.0f;
        q.flipVertical = toCanvas.a * toCanvas.d < 0;
        return q;
    }
    const Vec2 ux = toCanvas.ApplyVector({1, 0});
    const Vec2 uy = toCanvas.ApplyVector({0, 1});
    q.size = {std::fabs(r.width) * ux.Length() * canvasScale, std::fabs(r.height) * uy.Length() * canvasScale};
    // Counter-clockwise in y-up canvas space is clockwise negated on the y-down screen.
    const float ccw = std::atan2(ux.y, ux.x) * 180.0f / 3.14159265358979323846f;
    float cw = -ccw;
    // Replaces negative zero with plain zero.
    if (cw == -0.0f) cw = 0;
    q.angle = cw;
    q.flipVertical = toCanvas.Determinant() < 0;
    return q;
}

float DrawContext::PixelScaleX() const { return toCanvas.ApplyVector({1, 0}).Length() * canvasScale; }
float DrawContext::PixelScaleY() const { return toCanvas.ApplyVector({0, 1}).Length() * canvasScale; }

Color DrawContext::FinalColor(Color c) const {
    Color out = c;
    if (overrideColor) {
        // The override replaces the graphic's colour and alpha entirely; group alpha still applies
        // after it.
        out = {color.r, color.g, color.b, color.a};
    }
    out.a *= groupAlpha;
    return out;
}

DrawCommand* DrawContext::AppendCommand(DrawList& out, DrawCommandType type, const Rect& local, Color c) const {
    const Color final = FinalColor(c);
    if (final.a <= 0) return nullptr;
    // The returned pointer refers into out.commands, so finish filling the command before another
    // is appended, which may move the storage.
    DrawCommand& cmd = out.commands.emplace_back();
    cmd.type = type;
    cmd.quad = MakeQuad(local);
    cmd.color = final;
    cmd.clip = clip;
    cmd.source = source;
    return &cmd;
}

Vec2 DrawCommand::TextLineOrigin(const TextLine& line) const {
    // Along the quad's own top edge and down its own left edge (mirrored and turned quads too).
    const float dx = line.x * pixelScale, dy = line.y * pixelScale;
    const Vec2 right = quad.corners[1] - quad.corners[0];
    const Vec2 down = quad.corners[3] - quad.corners[0];
    const float rl = right.Length(), dl = down.Length();
    // Dividing by the edge lengths gives unit directions, so dx and dy stay in pixels.
    if (rl > 0 && dl > 0) return quad.corners[0] + right * (dx / rl) + down * (dy / dl);
    // An edge of zero length has no direction, so the angle is used instead: at 90 degrees a dx of
    // 10 moves the origin 10 pixels down.
    const float r = quad.angle * 3.14159265358979323846f / 180.0f;
    const float cs = std::cos(r), sn = std::sin(r);
    return {quad.corners[0].x + dx * cs - dy * sn, quad.corners[0].y + dx * sn + dy * cs};
}

}  // namespace lg
