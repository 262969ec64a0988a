/*
 * Finds layout controllers whose inputs have changed and reruns layout from the outermost group
 * around them. Detect walks the tree, compares each controller's signature with the stored one and
 * queues the root affected; UpdateLayout then runs Rebuild and Record on each queued root. The
 * queue and the queuedForRebuild flags are shared between the two, and keep a root from being
 * queued twice in a pass. ForceRebuildLayoutImmediate takes the same two steps directly, without
 * the queue.
 */
#include "engine/ui/layout_rebuilder.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font_metrics.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_node.h"

namespace lg {

namespace {

bool HasEnabledGroup(const detail::UINode& n) {
    for (const auto& [g, c] : n.groupControllers)
        if (c->enabled()) return true;
    return false;
}

// Children are measured first because a group's sizes can depend on theirs. The walk goes below a
// node only when that node has an enabled group.
void CalcAxis(RectTransform& rt, int axis) {
    GameObject& g = rt.gameObject();
    if (!g.activeInHierarchy()) return;
    detail::UINode& n = rt.node();
    const bool group = HasEnabledGroup(n);
    if (n.layoutElements.empty() && !group) return;
    if (group)
        for (const auto& child : g.children()) CalcAxis(child->rect(), axis);
    // Copy: a callback may change the components (rare); the node is rebuilt then.
    for (std::size_t i = 0; i < rt.node().layoutElements.size(); ++i) {
        auto [e, c] = rt.node().layoutElements[i];
        if (!c->enabled()) continue;
        if (axis == 0) e->CalculateLayoutInputHorizontal();
        else e->CalculateLayoutInputVertical();
    }
}

// Self controllers run before groups, so a group shares out the size its own object has just been
// given. The walk stops at an object with no enabled controller; a group further down is found by
// Detect and gets a root of its own.
void ControlAxis(RectTransform& rt, int axis) {
    GameObject& g = rt.gameObject();
    if (!g.activeInHierarchy()) return;
    detail::UINode& n = rt.node();
    if (!n.hasControllers()) return;
    bool any = false;
    for (std::size_t i = 0; i < rt.node().selfControllers.size(); ++i) {
        auto [s, c] = rt.node().selfControllers[i];
        if (!c->enabled()) continue;
        any = true;
        if (axis == 0) s->SetLayoutHorizontal();
        else s->SetLayoutVertical();
    }
    for (std::size_t i = 0; i < rt.node().groupControllers.size(); ++i) {
        auto [s, c] = rt.node().groupControllers[i];
        if (!c->enabled()) continue;
        any = true;
        if (axis == 0) s->SetLayoutHorizontal();
        else s->SetLayoutVertical();
    }
    if (!any) return;
    for (const auto& child : g.children()) ControlAxis(child->rect(), axis);
}

void Rebuild(RectTransform& root) {
    CalcAxis(root, 0);
    ControlAxis(root, 0);
    CalcAxis(root, 1);
    ControlAxis(root, 1);
}

// The float's bits (std::bit_cast is missing from the browser build's C++ library).
inline std::uint32_t FloatBits(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

inline std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

// What a controller's result depends on: its own placement and size, and its children's
// presence, placement and content.
std::uint64_t Signature(const GameObject& g, const Rect& r) {
    std::uint64_t h = 1469598103934665603ull;
    h = Mix(h, g.rect().version());
    h = Mix(h, FloatBits(r.width));
    h = Mix(h, FloatBits(r.height));
    // A new font generation changes the signature too, since text may measure differently with no
    // rectangle having changed.
    h = Mix(h, FontMetrics::generation());
    h = Mix(h, g.children().size());
    for (const auto& child : g.children()) {
        // Mix depends on order, so swapping two children changes the result even when neither
        // child has changed itself.
        h = Mix(h, reinterpret_cast<std::uintptr_t>(child.get()));
        h = Mix(h, child->rect().version());
        h = Mix(h, child->activeSelf() ? 1u : 0u);
    }
    return h;
}

// Climbs for as long as the parent has an enabled group. For a row inside a column inside a plain
// panel the root is the column, whose own layout may depend on the row's size.
RectTransform& LayoutRootFor(RectTransform& rt) {
    RectTransform* root = &rt;
    for (GameObject* p = rt.gameObject().parent(); p; p = p->parent()) {
        if (!HasEnabledGroup(p->rect().node())) break;
        root = &p->rect();
    }
    return *root;
}

std::vector<RectTransform*>& Queue() {
    static std::vector<RectTransform*> q;
    return q;
}

void Detect(GameObject& g, const Rect& parentRect, bool isRoot) {
    if (!g.activeInHierarchy()) return;
    RectTransform& rt = g.rect();
    detail::UINode& n = rt.node();
    Rect r;
    if (isRoot && n.canvas) {
        const Vec2 s = n.canvas->size();
        // The root canvas is centred on the origin: a size of 800 x 600 gives {-400, -300, 800,
        // 600}.
        r = {-s.x / 2, -s.y / 2, s.x, s.y};
    } else {
        r = rt.ComputeRect(parentRect);
    }
    if (n.hasControllers()) {
        const std::uint64_t sig = Signature(g, r);
        if (sig != n.layoutSignature) {
            n.layoutSignature = sig;
            RectTransform& root = LayoutRootFor(rt);
            detail::UINode& rn = root.node();
            // Two changed groups under the same root lead to one queue entry, and so to one
            // rebuild.
            if (!rn.queuedForRebuild) {
                rn.queuedForRebuild = true;
                Queue().push_back(&root);
            }
        }
    }
    for (const auto& child : g.children()) Detect(*child, r, false);
}

// After a rebuild, remember what the controllers it reached now look like.
void Record(RectTransform& rt) {
    GameObject& g = rt.gameObject();
    if (!g.activeInHierarchy()) return;
    detail::UINode& n = rt.node();
    if (!n.hasControllers()) return;
    // Without this, the placements that the rebuild has just written would look like a fresh
    // change to the next Detect.
    n.layoutSignature = Signature(g, rt.rect());
    for (const auto& child : g.children()) Record(child->rect());
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    Rebuild(root);
    Record(root);
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) { rect.SetDirty(); }

void LayoutRebuilder::UpdateLayout(GameObject& root) {
    // A rebuild can resize a group that lives under another root; a second look catches it in the
    // same frame. Bounded, so that a layout that never settles cannot hang the frame.
    for (int pass = 0; pass < 4; ++pass) {
        auto& q = Queue();
        q.clear();
        const Rect screen{0, 0, Canvas::DefaultSize().x, Canvas::DefaultSize().y};
        Detect(root, screen, true);
        // The usual way out: the pass after the last needed rebuild finds each signature matching.
        if (q.empty()) return;
        for (std::size_t i = 0; i < q.size(); ++i) {
            RectTransform* r = q[i];
            // Cleared so that a later pass can queue this root again.
            r->node().queuedForRebuild = false;
            Rebuild(*r);
            Record(*r);
        }
    }
}

}  // namespace lg
