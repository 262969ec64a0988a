#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_node.h"

namespace lg {

namespace {
Vec2 g_screen = Canvas::kDefaultReferenceResolution;
std::vector<Canvas*>& Enabled() {
    static std::vector<Canvas*> v;
    return v;
}
unsigned long long g_serial = 0;
}  // namespace

void Canvas::SetScreenSize(Vec2 pixels) {
    if (pixels.x < 1) pixels.x = 1;
    if (pixels.y < 1) pixels.y = 1;
    g_screen = pixels;
}

Vec2 Canvas::screenSize() { return g_screen; }

float Canvas::ComputeScaleFactor(Vec2 screen, Vec2 reference, ScreenMatchMode mode, float match) {
    if (reference.x <= 0 || reference.y <= 0) return 1;
    const float sx = screen.x / reference.x;
    const float sy = screen.y / reference.y;
    switch (mode) {
        case ScreenMatchMode::Expand: return std::min(sx, sy);
        case ScreenMatchMode::Shrink: return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight: {
            // Blend in log space, so that halving one side and doubling the other cancels out.
            const float lw = std::log2(sx), lh = std::log2(sy);
            return std::exp2(lw + (lh - lw) * match);
        }
    }
    return 1;
}

float Canvas::DefaultScaleFactor() {
    return ComputeScaleFactor(g_screen, kDefaultReferenceResolution, ScreenMatchMode::Expand, 0.5f);
}

Vec2 Canvas::DefaultSize() { return g_screen / DefaultScaleFactor(); }

Vec2 Canvas::activeReferenceResolution() const {
    const bool landscape = g_screen.x > g_screen.y;
    return landscape && landscapeReference_.x > 0 && landscapeReference_.y > 0 ? landscapeReference_ : referenceResolution_;
}

float Canvas::scaleFactor() const {
    return ComputeScaleFactor(g_screen, activeReferenceResolution(), matchMode_, match_);
}

Vec2 Canvas::size() const { return g_screen / scaleFactor(); }

bool Canvas::isRootCanvas() const {
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
        if (p->rect().node().canvas) return false;
    return true;
}

Canvas* Canvas::Main() {
    for (Canvas* c : Enabled())
        if (c->isRootCanvas()) return c;
    return nullptr;
}

void Canvas::RootCanvases(std::vector<Canvas*>* out) {
    out->clear();
    for (Canvas* c : Enabled())
        if (c->isRootCanvas()) out->push_back(c);
    // A handful of canvases, sorted every frame: an insertion sort keeps equal orders in place like
    // a stable sort, without the buffer std::stable_sort allocates on each call.
    auto before = [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder_ != b->sortingOrder_) return a->sortingOrder_ < b->sortingOrder_;
        return a->serial_ < b->serial_;
    };
    for (std::size_t i = 1; i < out->size(); ++i)
        for (std::size_t j = i; j > 0 && before((*out)[j], (*out)[j - 1]); --j) std::swap((*out)[j], (*out)[j - 1]);
}

void Canvas::OnEnable() {
    if (serial_ == 0) serial_ = ++g_serial;
    auto& v = Enabled();
    if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
    if (Engine* e = Engine::CurrentOrNull(); e && hookId_ == 0) {
        // The hook goes in OnDisable, which always runs before a canvas is destroyed, so `this`
        // is safe here (and keeps the hook small enough not to allocate when the engine copies it).
        hookEngine_ = e;
        hookId_ = e->AddHook(FramePhase::Layout, [this] {
            if (isRootCanvas()) LayoutRebuilder::UpdateLayout(gameObject());
        });
    }
}

void Canvas::OnDisable() {
    auto& v = Enabled();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    if (hookId_ != 0 && hookEngine_ == Engine::CurrentOrNull()) hookEngine_->RemoveHook(hookId_);
    hookId_ = 0;
    hookEngine_ = nullptr;
}

Canvas::~Canvas() {
    auto& v = Enabled();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

}  // namespace lg
