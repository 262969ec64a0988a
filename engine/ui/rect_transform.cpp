/*
 * Turns anchors, pivot, anchored position and size delta into rectangles and transforms. rect(),
 * localPosition() and LocalToCanvas() climb the parents on each call and store no result, so they
 * reflect the current state; the Compute functions do the same arithmetic for a caller that
 * already holds the parent rectangle. A root object that carries a canvas ignores its own
 * placement values and covers that canvas. Only the component lookup in node() is cached.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/shadow.h"
#include "engine/ui/ui_node.h"

namespace lg {

detail::ObjectTransform detail::MakeObjectTransform() {
    auto transform = std::make_unique<RectTransform>();
    RectTransform* rect = transform.get();
    return {rect, std::move(transform)};
}

// Constructor and destructor are defined here because destroying the unique_ptr to UINode needs
// the complete type, which the header only forward-declares.
RectTransform::RectTransform() = default;
RectTransform::~RectTransform() = default;

Vec2 RectTransform::offsetMin() const {
    return anchoredPosition_ - Vec2::Scale(sizeDelta_, pivot_);
}

Vec2 RectTransform::offsetMax() const {
    return anchoredPosition_ + Vec2::Scale(sizeDelta_, Vec2{1 - pivot_.x, 1 - pivot_.y});
}

// The shift is measured before anything is written, since offsetMin() reads both fields changed
// below. With pivot 0.5, size delta 100 and position 0, moving the offset from -50 to -30 gives
// size delta 80 and position 10, so the opposite offset stays at 50.
void RectTransform::SetOffsetMin(Vec2 v) {
    const Vec2 offset = v - offsetMin();
    SetSizeDelta(sizeDelta_ - offset);
    SetAnchoredPosition(anchoredPosition_ + Vec2::Scale(offset, Vec2{1 - pivot_.x, 1 - pivot_.y}));
}

void RectTransform::SetOffsetMax(Vec2 v) {
    const Vec2 offset = v - offsetMax();
    SetSizeDelta(sizeDelta_ + offset);
    SetAnchoredPosition(anchoredPosition_ + Vec2::Scale(offset, pivot_));
}

void RectTransform::SetAnchoredPositionAxis(int axis, float value) {
    Vec2 p = anchoredPosition_;
    (axis == 0 ? p.x : p.y) = value;
    SetAnchoredPosition(p);
}

void RectTransform::SetSizeDeltaAxis(int axis, float value) {
    Vec2 s = sizeDelta_;
    (axis == 0 ? s.x : s.y) = value;
    SetSizeDelta(s);
}

// The anchors already supply their span of the parent, so only the remainder is stored: anchors 0
// to 1 in a parent 400 wide with size 300 give a size delta of -100.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    const Rect p = parentRect();
    const float parentSize = i == 0 ? p.width : p.height;
    const float span = i == 0 ? anchorMax_.x - anchorMin_.x : anchorMax_.y - anchorMin_.y;
    SetSizeDeltaAxis(i, size - parentSize * span);
}

Rect RectTransform::ComputeRect(const Rect& parentRect) const {
    const float w = (anchorMax_.x - anchorMin_.x) * parentRect.width + sizeDelta_.x;
    const float h = (anchorMax_.y - anchorMin_.y) * parentRect.height + sizeDelta_.y;
    return {-pivot_.x * w, -pivot_.y * h, w, h};
}

Vec2 RectTransform::ComputeLocalPosition(const Rect& parentRect) const {
    const float minX = parentRect.x + anchorMin_.x * parentRect.width;
    const float maxX = parentRect.x + anchorMax_.x * parentRect.width;
    const float minY = parentRect.y + anchorMin_.y * parentRect.height;
    const float maxY = parentRect.y + anchorMax_.y * parentRect.height;
    return {minX + (maxX - minX) * pivot_.x + anchoredPosition_.x,
            minY + (maxY - minY) * pivot_.y + anchoredPosition_.y};
}

Affine2 RectTransform::ComputeLocalToParent(const Rect& parentRect) const {
    return Affine2::TRS(ComputeLocalPosition(parentRect), rotation_, Vec2{localScale_.x, localScale_.y});
}

namespace {
// A root carrying a canvas covers its canvas: origin at the window's centre, no scale or turn.
const Canvas* RootCanvasOf(const RectTransform& rt) {
    // An object with a parent gets null even if it carries a canvas, so it is placed like any
    // other element.
    if (rt.gameObject().parent()) return nullptr;
    return rt.node().canvas;
}
}  // namespace

Rect RectTransform::parentRect() const {
    if (GameObject* p = gameObject().parent()) return p->rect().rect();
    const Vec2 s = Canvas::DefaultSize();
    return {0, 0, s.x, s.y};
}

Rect RectTransform::rect() const {
    if (const Canvas* c = RootCanvasOf(*this)) {
        const Vec2 s = c->size();
        return {-s.x / 2, -s.y / 2, s.x, s.y};
    }
    return ComputeRect(parentRect());
}

Vec2 RectTransform::localPosition() const {
    if (const Canvas* c = RootCanvasOf(*this)) return c->size() / 2;
    return ComputeLocalPosition(parentRect());
}

Affine2 RectTransform::LocalToCanvas() const {
    if (const Canvas* c = RootCanvasOf(*this)) return Affine2::Translation(c->size() / 2);
    const Affine2 own = ComputeLocalToParent(parentRect());
    if (GameObject* p = gameObject().parent()) return p->rect().LocalToCanvas() * own;
    return own;
}

void RectTransform::GetWorldCorners(Vec2 out[4]) const {
    const Rect r = rect();
    const Affine2 m = LocalToCanvas();
    out[0] = m.Apply({r.xMin(), r.yMin()});
    out[1] = m.Apply({r.xMin(), r.yMax()});
    out[2] = m.Apply({r.xMax(), r.yMax()});
    out[3] = m.Apply({r.xMax(), r.yMin()});
}

// Looks only at the topmost ancestor, so a canvas on a nested object is not found.
Canvas* RectTransform::canvas() const {
    const GameObject* g = &gameObject();
    while (g->parent()) g = g->parent();
    return g->rect().node().canvas;
}

float RectTransform::canvasScaleFactor() const {
    if (Canvas* c = canvas()) return c->scaleFactor();
    return Canvas::DefaultScaleFactor();
}

// Rebuilds when the component count differs from the recorded one; InvalidateNode() forces it when
// the count alone would not show a change. The same UINode is refilled in place, so references to
// it survive while the pointers inside are replaced.
detail::UINode& RectTransform::node() const {
    const auto& comps = gameObject().components();
    if (node_ && node_->componentCount == comps.size()) return *node_;
    if (!node_) node_ = std::make_unique<detail::UINode>();
    detail::UINode& n = *node_;
    // These two are not derived from the components, so they are carried across the reset;
    // otherwise a rebuild would forget them.
    const auto signature = n.layoutSignature;
    const bool queued = n.queuedForRebuild;
    n = detail::UINode{};
    n.layoutSignature = signature;
    n.queuedForRebuild = queued;
    n.componentCount = comps.size();
    for (const auto& up : comps) {
        Component* c = up.get();
        // The first component of each of these kinds wins, while layout elements, controllers and
        // ignorers are collected in component order.
        if (!n.canvas) n.canvas = dynamic_cast<Canvas*>(c);
        if (!n.group) n.group = dynamic_cast<CanvasGroup*>(c);
        if (!n.graphic) n.graphic = dynamic_cast<Graphic*>(c);
        if (!n.mask) n.mask = dynamic_cast<RectMask2D*>(c);
        if (!n.shadow) n.shadow = dynamic_cast<Shadow*>(c);
        if (auto* e = dynamic_cast<ILayoutElement*>(c)) n.layoutElements.emplace_back(e, c);
        // Groups are tested first, so a component that is both a group and a controller is listed
        // only as a group.
        if (auto* g = dynamic_cast<ILayoutGroup*>(c)) {
            n.groupControllers.emplace_back(g, c);
            if (!n.layoutGroup) n.layoutGroup = g;
        } else if (auto* s = dynamic_cast<ILayoutController*>(c)) {
            n.selfControllers.emplace_back(s, c);
        }
        if (auto* ig = dynamic_cast<ILayoutIgnorer*>(c)) n.ignorers.emplace_back(ig, c);
    }
    return n;
}

void RectTransform::InvalidateNode() const {
    if (node_) node_->componentCount = static_cast<std::size_t>(-1);
}

}  // namespace lg
