/*
 * Flattens the UI tree into a list of draw commands and computes hashes by which two commands or
 * lists can be compared. A depth-first walk hands the canvas transform, parent rectangle, group
 * alpha and clip down from parent to child, and appends an object's shadow, then its graphic, then
 * its children, so list order is drawing order. One canvas can be built alone or added to an
 * existing list, which is how the enabled root canvases end up in one list. The hashes read only
 * the finished commands, not the tree.
 */
#include "engine/ui/draw_list.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/draw_context.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/shadow.h"
#include "engine/ui/ui_node.h"

namespace lg {

namespace {

// A disabled clip means no limit, so the other one wins unchanged. Clips that don't meet give an
// enabled clip of zero size, not a disabled one, which would let everything through: x ranges
// 0..100 and 150..200 give x0 = 150, x1 = 100 and width 0.
ClipRect Intersect(const ClipRect& a, const ClipRect& b) {
    if (!a.enabled) return b;
    if (!b.enabled) return a;
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {true, x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The upright box around the four corners, so a rotated mask clips to its bounding box and not to
// its slanted edges: a square of side 10 turned by 45 degrees gives a box about 14.1 wide.
ClipRect ScreenBounds(const DrawQuad& q) {
    float x0 = q.corners[0].x, x1 = x0, y0 = q.corners[0].y, y1 = y0;
    for (const Vec2& c : q.corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {true, x0, y0, x1 - x0, y1 - y0};
}

struct Walker {
    DrawList& out;
    float canvasScale;
    float screenHeight;

    void Walk(const GameObject& g, const Affine2& parentToCanvas, const Rect& parentRect, float parentAlpha,
              const ClipRect& parentClip, bool isRoot) {
        // Returning here drops the whole subtree, not just this object.
        if (!g.activeInHierarchy()) return;
        const RectTransform& rt = g.rect();
        const detail::UINode& n = rt.node();
        DrawContext ctx;
        // A root canvas takes its rectangle from the window, centred on its local origin. Moving
        // it by half its size puts the lower left corner at canvas (0, 0): at 1080 x 1920, local
        // (-540, -960) lands there.
        if (isRoot && n.canvas) {
            const Vec2 s = n.canvas->size();
            ctx.rect = {-s.x / 2, -s.y / 2, s.x, s.y};
            ctx.toCanvas = Affine2::Translation(s / 2);
        } else {
            ctx.rect = rt.ComputeRect(parentRect);
            ctx.toCanvas = parentToCanvas * rt.ComputeLocalToParent(parentRect);
        }
        float alpha = parentAlpha;
        // With 0.5 from above and 0.5 here the result is 0.25, or 0.5 when parent groups are
        // ignored. A disabled group passes the parent's alpha on.
        if (n.group && n.group->enabled()) alpha = (n.group->ignoreParentGroups() ? 1 : parentAlpha) * n.group->alpha();
        ctx.canvasScale = canvasScale;
        ctx.screenHeight = screenHeight;
        ctx.groupAlpha = alpha;
        ctx.source = &g;
        ClipRect clip = parentClip;
        // Runs before the graphic is drawn, so a mask clips its own graphic as well as its
        // children.
        if (n.mask && n.mask->enabled()) clip = Intersect(clip, ScreenBounds(ctx.MakeQuad(ctx.rect)));
        ctx.clip = clip;
        // Zero alpha skips only this object's drawing. The walk still goes on to the children,
        // because a group below that ignores its parents starts again from 1.
        if (n.graphic && n.graphic->enabled() && alpha > 0) {
            if (n.shadow && n.shadow->enabled()) {
                // The shadow works on a copy, so its shift and colour don't leak into the
                // graphic's own pass, and it is appended first to lie underneath.
                DrawContext sc = ctx;
                sc.shift = n.shadow->effectDistance();
                sc.overrideColor = true;
                Color c = n.shadow->effectColor();
                if (n.shadow->useGraphicAlpha()) c.a *= n.graphic->color().a;
                sc.color = c;
                n.graphic->AppendDrawCommands(sc, out);
            }
            n.graphic->AppendDrawCommands(ctx, out);
        }
        for (const auto& child : g.children()) Walk(*child, ctx.toCanvas, ctx.rect, alpha, clip, false);
    }
};

}  // namespace

void BuildDrawList(const Canvas& canvas, DrawList& out, bool append) {
    if (!append) out.Clear();
    const Vec2 screen = Canvas::screenSize();
    Walker w{out, canvas.scaleFactor(), screen.y};
    const GameObject& root = canvas.gameObject();
    // A canvas below the top of its tree is drawn from its own object, placed as its parents place it.
    if (root.parent()) {
        const RectTransform& rt = root.rect();
        const Affine2 parentToCanvas = root.parent()->rect().LocalToCanvas();
        // Starts from the parent's alpha, since Walk multiplies in the canvas's own group;
        // starting from the canvas itself would count that group twice.
        w.Walk(root, parentToCanvas, rt.parentRect(), CanvasGroup::EffectiveAlpha(*root.parent()), {}, false);
    } else {
        const Vec2 s = canvas.size();
        w.Walk(root, Affine2{}, Rect{0, 0, s.x, s.y}, 1, {}, true);
    }
}

void BuildDrawListAll(DrawList& out) {
    out.Clear();
    // Kept between calls to reuse its buffer. RootCanvases clears and refills it, so no pointers
    // from an earlier frame are used.
    static thread_local std::vector<Canvas*> canvases;
    Canvas::RootCanvases(&canvases);
    for (Canvas* c : canvases) BuildDrawList(*c, out, true);
}

namespace {

// FNV-1a over the bytes of each field, fed one by one (structs have padding that holds garbage).
struct Hasher {
    std::uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    // For plain values without padding only; a struct needs an overload that adds its fields one
    // by one.
    template <class T> void Add(const T& v) { Bytes(&v, sizeof v); }
    void Add(float v) {
        if (v == 0) v = 0;  // -0 and 0 draw alike
        Bytes(&v, sizeof v);
    }
    void Add(Vec2 v) { Add(v.x), Add(v.y); }
    void Add(const Color& c) { Add(c.r), Add(c.g), Add(c.b), Add(c.a); }
    void Add(std::string_view s) {
        // The length goes in first so that neighbouring strings can't run together: "ab", "c" and
        // "a", "bc" feed different bytes.
        Add(s.size());
        Bytes(s.data(), s.size());
    }
};

}  // namespace

std::uint64_t DrawCommandHash(const DrawCommand& c) {
    Hasher h;
    h.Add(static_cast<int>(c.type));
    for (const Vec2& p : c.quad.corners) h.Add(p);
    h.Add(c.quad.center);
    h.Add(c.quad.size);
    h.Add(c.quad.angle);
    h.Add(c.quad.flipVertical);
    h.Add(c.color);
    h.Add(c.clip.enabled);
    // The rectangle of a disabled clip has no effect on drawing, so its values are left out of the
    // hash.
    if (c.clip.enabled) h.Add(c.clip.x), h.Add(c.clip.y), h.Add(c.clip.width), h.Add(c.clip.height);
    if (c.type == DrawCommandType::Text) {
        h.Add(c.text);
        h.Add(c.font);
        h.Add(static_cast<int>(c.fontStyle));
        h.Add(c.fontPixelSize);
        h.Add(c.pixelScale);
        h.Add(c.lineHeight);
        h.Add(static_cast<int>(c.alignment));
        h.Add(c.wrap);
        if (c.lines)
            for (const TextLine& l : *c.lines) h.Add(l.begin), h.Add(l.length), h.Add(l.x), h.Add(l.y), h.Add(l.width);
    } else {
        // A sprite's pixels never change after it is made: its uid names them.
        h.Add(c.sprite ? c.sprite->uid() : 0);
        h.Add(static_cast<int>(c.drawMode));
        h.Add(c.fillCenter);
        h.Add(c.screenBorder.left), h.Add(c.screenBorder.bottom), h.Add(c.screenBorder.right), h.Add(c.screenBorder.top);
        h.Add(c.uv.x), h.Add(c.uv.y), h.Add(c.uv.width), h.Add(c.uv.height);
    }
    return h.h;
}

std::uint64_t DrawListHash(const DrawList& list) {
    Hasher h;
    // The count and then the command hashes in list order, so the same commands in another order
    // feed the hash differently, as they would draw differently where they overlap.
    h.Add(list.commands.size());
    for (const DrawCommand& c : list.commands) h.Add(DrawCommandHash(c));
    return h.h;
}

DrawList BuildDrawList(const Canvas& canvas) {
    DrawList out;
    BuildDrawList(canvas, out);
    return out;
}

}  // namespace lg
