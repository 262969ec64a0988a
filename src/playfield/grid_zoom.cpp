#include "src/playfield/grid_zoom.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/platform/application.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace lg {

namespace {
constexpr float kBarThickness = 8;
constexpr float kBarInset = 3;
/// Fingers closer than this (pixels) give no usable pinch distance.
constexpr float kMinPinchPixels = 8;
/// The band along each edge where a selection's finger pushes the view on: half a cell as shown,
/// and never more than this share of the view.
constexpr float kEdgeShare = 0.12f;

float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
}  // namespace

void GridZoom::SetLayers(std::vector<Ref<GameObject>> layers) {
    layers_ = std::move(layers);
    Apply();
}

Vec2 GridZoom::ViewSize() const { return gameObject().rect().rect().size(); }

float GridZoom::CellPoints() const {
    const float pixelsPerUnit = gameObject().rect().canvasScaleFactor();
    return cellUnits_ * pixelsPerUnit / Application::pixelsPerPoint();
}

void GridZoom::Fit(Vec2 content, float cellUnits) {
    content_ = content;
    cellUnits_ = cellUnits;
    fitPixelsPerPoint_ = gameObject().rect().canvasScaleFactor() / Application::pixelsPerPoint();
    const float points = CellPoints();
    limit_ = 1;
    if (points > 0 && points < comfortableCellPoints)
        limit_ = std::clamp(largestCellPoints / points, 1.0f, std::max(1.0f, maxZoom));
    Clamp();
    Apply();
}

void GridZoom::Reset() {
    zoom_ = 1;
    pan_ = {0, 0};
    Apply();
}

void GridZoom::Clamp() {
    zoom_ = std::clamp(zoom_, 1.0f, limit_);
    // The board's block may not leave a gap at an edge that it could cover: it pans only as far
    // as its zoomed size exceeds the view, and stays centred where it does not.
    const Vec2 view = ViewSize();
    const float spanX = std::max(0.0f, (content_.x * zoom_ - view.x) / 2);
    const float spanY = std::max(0.0f, (content_.y * zoom_ - view.y) / 2);
    pan_.x = std::clamp(pan_.x, -spanX, spanX);
    pan_.y = std::clamp(pan_.y, -spanY, spanY);
}

void GridZoom::ZoomAbout(float factor, Vec2 focus) {
    if (!(factor > 0) || !std::isfinite(factor)) return;
    const float before = zoom_;
    zoom_ = std::clamp(zoom_ * factor, 1.0f, limit_);
    // The content point under the focus stays under it.
    pan_ = focus - (focus - pan_) * (zoom_ / before);
    Clamp();
    Apply();
}

void GridZoom::PanBy(Vec2 delta) {
    pan_ = pan_ + delta;
    Clamp();
    Apply();
}

void GridZoom::Reveal(Vec2 c, float half) {
    if (!zoomed()) return;
    const Vec2 view = ViewSize() / 2;
    const Vec2 shown = c * zoom_ + pan_;
    const float h = half * zoom_;
    Vec2 move{0, 0};
    if (shown.x + h > view.x) move.x = view.x - (shown.x + h);
    else if (shown.x - h < -view.x) move.x = -view.x - (shown.x - h);
    if (shown.y + h > view.y) move.y = view.y - (shown.y + h);
    else if (shown.y - h < -view.y) move.y = -view.y - (shown.y - h);
    if (move.x != 0 || move.y != 0) PanBy(move);
}

Vec2 GridZoom::ViewPoint(Vec2 screenPoint) const {
    const RectTransform& r = gameObject().rect();
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(r, screenPoint, &local)) return {0, 0};
    return local - r.rect().center();
}

bool GridZoom::InView(Vec2 screenPoint) const {
    return RectTransformUtility::RectangleContainsScreenPoint(gameObject().rect(), screenPoint);
}

Vec2 GridZoom::EdgePush(Vec2 screenPoint) const {
    if (!zoomed()) return {0, 0};
    const Vec2 view = ViewSize();
    const Vec2 p = ViewPoint(screenPoint);
    const float band = std::min(cellUnits_ * zoom_ / 2, std::min(view.x, view.y) * kEdgeShare);
    const Vec2 edge = view / 2 - Vec2{band, band};
    const float spanX = std::max(0.0f, (content_.x * zoom_ - view.x) / 2);
    const float spanY = std::max(0.0f, (content_.y * zoom_ - view.y) / 2);
    Vec2 push{0, 0};
    // Near the right edge the board beyond it comes in from the right: the content moves left.
    if (p.x > edge.x && pan_.x > -spanX) push.x = -1;
    else if (p.x < -edge.x && pan_.x < spanX) push.x = 1;
    if (p.y > edge.y && pan_.y > -spanY) push.y = -1;
    else if (p.y < -edge.y && pan_.y < spanY) push.y = 1;
    return push;
}

// ---------------------------------------------------------------- fingers and wheel

GridZoom::Touch* GridZoom::FindTouch(int id) {
    for (Touch& t : touches_)
        if (t.id == id) return &t;
    return nullptr;
}

bool GridZoom::PointerDown(int pointerId, Vec2 screenPoint, bool mayStart) {
    // A finger whose release went elsewhere (the grid was hidden meanwhile) is no longer down.
    const EventSystem* events = EventSystem::current();
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [&](const Touch& t) {
                                      return t.id != pointerId && events && !events->IsPointerDown(t.id);
                                  }),
                   touches_.end());
    if (!FindTouch(pinchA_) || !FindTouch(pinchB_)) {
        for (Touch& t : touches_)
            if (t.id == pinchA_ || t.id == pinchB_) t.spent = true;
        pinchA_ = pinchB_ = -1;
    }
    if (Touch* t = FindTouch(pointerId)) *t = {pointerId, screenPoint, false};
    else touches_.push_back({pointerId, screenPoint, false});
    if (!zoomable() || pinching() || touches_.size() != 2 || !mayStart) return false;
    const Touch& other = touches_.front().id == pointerId ? touches_.back() : touches_.front();
    if (other.spent) return false;
    pinchA_ = other.id;
    pinchB_ = pointerId;
    StartPinch();
    return true;
}

void GridZoom::StartPinch() {
    const Touch* a = FindTouch(pinchA_);
    const Touch* b = FindTouch(pinchB_);
    if (!a || !b) return;
    pinchDistance_ = Distance(a->screen, b->screen);
    pinchZoom_ = zoom_;
    pinchAnchor_ = (ViewPoint((a->screen + b->screen) / 2) - pan_) / zoom_;
}

bool GridZoom::PointerMove(int pointerId, Vec2 screenPoint) {
    Touch* t = FindTouch(pointerId);
    if (!t) return false;
    if (pointerId != pinchA_ && pointerId != pinchB_) {
        t->screen = screenPoint;
        return t->spent;
    }
    t->screen = screenPoint;
    const Touch* a = FindTouch(pinchA_);
    const Touch* b = FindTouch(pinchB_);
    if (!a || !b) return true;
    // Worked out from where the pinch stood at the start of the frame, not move by move: each
    // finger's move arrives on its own, and a limit reached half way must not leave a drift.
    const float d = Distance(a->screen, b->screen);
    const float factor = pinchDistance_ >= kMinPinchPixels && d >= kMinPinchPixels ? d / pinchDistance_ : 1.0f;
    zoom_ = std::clamp(pinchZoom_ * factor, 1.0f, limit_);
    // The content point that lay between the fingers stays between them: spreading them zooms
    // about it, moving both pans.
    pan_ = ViewPoint((a->screen + b->screen) / 2) - pinchAnchor_ * zoom_;
    Clamp();
    Apply();
    return true;
}

bool GridZoom::PointerUp(int pointerId) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == pointerId; });
    if (it == touches_.end()) return false;
    const bool taken = it->spent || pointerId == pinchA_ || pointerId == pinchB_;
    touches_.erase(it);
    if (pointerId == pinchA_ || pointerId == pinchB_) {
        // The finger left on the glass ends with the pinch: it does not start selecting.
        if (Touch* other = FindTouch(pointerId == pinchA_ ? pinchB_ : pinchA_)) other->spent = true;
        pinchA_ = pinchB_ = -1;
    }
    return taken;
}

bool GridZoom::Scroll(Vec2 screenPoint, Vec2 steps, bool ctrl) {
    if (!zoomable()) return false;
    if (ctrl) {
        if (steps.y != 0) ZoomAbout(std::pow(wheelZoomStep, steps.y), ViewPoint(screenPoint));
        return true;
    }
    if (!zoomed()) return false;
    // The wheel up shows what lies above: the content moves down, as in any scrolled view.
    const float step = wheelPanCells * cellUnits_ * zoom_;
    PanBy({-steps.x * step, -steps.y * step});
    return true;
}

// ---------------------------------------------------------------- applying

void GridZoom::OnDisable() {
    touches_.clear();
    pinchA_ = pinchB_ = -1;
}

void GridZoom::LateUpdate() {
    // A limit met this frame counts from here on: turning back moves the view at once.
    if (pinching()) StartPinch();
    // The window's size or density changed: what counts as a comfortable cell follows.
    if (cellUnits_ <= 0) return;
    const float now = gameObject().rect().canvasScaleFactor() / Application::pixelsPerPoint();
    if (std::abs(now - fitPixelsPerPoint_) > 0.001f * std::max(now, fitPixelsPerPoint_)) Fit(content_, cellUnits_);
    for (Image* bar : {barX_.get(), barY_.get()})
        if (bar && !(bar->color() == scrollBarColor)) bar->SetColor(scrollBarColor);
}

void GridZoom::Apply() {
    for (const Ref<GameObject>& layer : layers_) {
        if (!layer) continue;
        layer->rect().SetLocalScale(Vec3{zoom_, zoom_, 1});
        layer->rect().SetAnchoredPosition(pan_);
    }
    // Only a zoomed grid reaches beyond its rectangle; at the fit, labels rising from the top
    // row stay whole.
    if (zoomed() && !mask_) mask_ = &gameObject().AddComponent<RectMask2D>();
    if (mask_) mask_->SetEnabled(zoomed());
    ApplyScrollBars(ViewSize());
}

void GridZoom::ApplyScrollBars(Vec2 view) {
    if (!zoomed() && !barX_) return;
    auto makeBar = [&](const char* name) -> Image& {
        GameObject& g = gameObject().CreateChild(name);
        g.rect().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        Image& image = g.AddComponent<Image>();
        image.SetRaycastTarget(false);
        image.SetColor(scrollBarColor);
        return image;
    };
    if (!barX_) barX_ = &makeBar("zoom_scroll_bar_x");
    if (!barY_) barY_ = &makeBar("zoom_scroll_bar_y");
    // Above the layers and anything added to the grid since.
    barX_->gameObject().SetAsLastSibling();
    barY_->gameObject().SetAsLastSibling();
    const Vec2 shown = content_ * zoom_;
    const bool alongX = zoomed() && shown.x > view.x + 0.5f;
    const bool alongY = zoomed() && shown.y > view.y + 0.5f;
    barX_->gameObject().SetActive(alongX);
    barY_->gameObject().SetActive(alongY);
    if (alongX) {
        // The bar is as long as the share of the board in view, placed where that share lies.
        const float length = view.x * view.x / shown.x;
        const float span = (shown.x - view.x) / 2;
        const float along = (span - pan_.x) / (2 * span);  // 0: the left end in view
        RectTransform& r = barX_->rectTransform();
        r.SetSizeDelta({length, kBarThickness});
        r.SetAnchoredPosition({-view.x / 2 + length / 2 + along * (view.x - length),
                               -view.y / 2 + kBarInset + kBarThickness / 2});
    }
    if (alongY) {
        const float length = view.y * view.y / shown.y;
        const float span = (shown.y - view.y) / 2;
        const float along = (span + pan_.y) / (2 * span);  // 0: the top in view
        RectTransform& r = barY_->rectTransform();
        r.SetSizeDelta({kBarThickness, length});
        r.SetAnchoredPosition({view.x / 2 - kBarInset - kBarThickness / 2,
                               view.y / 2 - length / 2 - along * (view.y - length)});
    }
}

}  // namespace lg
