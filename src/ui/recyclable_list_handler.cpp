#include "src/ui/recyclable_list_handler.h"

#include <cmath>

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "src/support/object_pool.h"

namespace lg {

namespace {

struct Box {
    float xMin, yMin, xMax, yMax;
};

// Axis-aligned bounds in canvas space (the view and the content move and scale together during
// screen transitions, so comparing them there is enough).
Box CanvasBox(const RectTransform& r) {
    Vec2 c[4];
    r.GetWorldCorners(c);
    Box b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const Vec2& p : c) {
        b.xMin = std::min(b.xMin, p.x);
        b.yMin = std::min(b.yMin, p.y);
        b.xMax = std::max(b.xMax, p.x);
        b.yMax = std::max(b.yMax, p.y);
    }
    return b;
}

// Touching edges do not count: a row just below the view is not on screen.
bool Overlaps(const Box& a, const Box& b) {
    return a.xMin < b.xMax && a.xMax > b.xMin && a.yMin < b.yMax && a.yMax > b.yMin;
}

}  // namespace

RecyclableListHandlerBase::RecyclableListHandlerBase(Prefab listItemTemplate, RectTransform& listContainer,
                                                     ScrollRect& listScrollRect)
    : template_(std::move(listItemTemplate)), content_(&listContainer), scroll_(&listScrollRect) {}

RecyclableListHandlerBase::~RecyclableListHandlerBase() {
    // Both callbacks below point at this list; the scroll view and the rows belong to the scene
    // and may outlive it.
    if (scroll_ && scrollListener_ != 0) scroll_->onValueChanged().RemoveListener(scrollListener_);
    StopWatchingForShow();
    StopFollowingLayout();
    if (pool_)
        for (const auto& po : pool_->poolObjects())
            if (po)
                if (auto* row = po->gameObject().GetComponent<ClickableListItem>()) row->OnListItemClicked = nullptr;
}

void RecyclableListHandlerBase::EnsurePool() {
    if (pool_ || !content_) return;
    // Parked rows wait next to the content rather than in it, so the content holds only placeholders.
    GameObject& owner = content_->gameObject().parent() ? *content_->gameObject().parent() : content_->gameObject();
    GameObject& container = ObjectPool::CreatePoolContainer(owner, content_->gameObject().name() + "Pool");
    container.rect().SetAnchors({0, 0}, {1, 1});
    container.rect().SetSizeDelta({0, 0});
    poolContainer_ = Ref<GameObject>(&container);
    // One copy up front gives the placeholder size (a row stretched across the list measures the
    // list's width); it is the first row handed out.
    pool_ = std::make_unique<ObjectPool>(template_, 1, &container);
    if (!pool_->poolObjects().empty() && pool_->poolObjects().front()) {
        GameObject& first = pool_->poolObjects().front()->gameObject();
        unboundFirstCopy_ = Ref<GameObject>(&first);
        rowSize_ = first.rect().size();
    }
}

void RecyclableListHandlerBase::Setup() {
    if (scroll_ && scrollListener_ == 0) {
        // Removed again in the destructor, so the raw pointer never outlives the list.
        scrollListener_ = scroll_->onValueChanged().AddListener([this](Vec2) { UpdateVisibleRows(); });
    }
    if (layoutHook_ == 0) {
        if (Engine* engine = Engine::CurrentOrNull()) {
            layoutHookEngine_ = engine;
            // Removed in the destructor, like the show hook; runs after the canvas laid out.
            layoutHook_ = engine->AddHook(FramePhase::Layout, [this] { FollowLayout(); });
        }
    }
    Rebuild();
}

void RecyclableListHandlerBase::FollowLayout() {
    if (!scroll_ || !content_ || !ContentShown() || showHook_ != 0) return;
    const Box view = CanvasBox(scroll_->viewRect());
    const Box content = CanvasBox(*content_);
    const float now[6] = {view.xMax - view.xMin, view.yMax - view.yMin, content.xMin - view.xMin,
                          content.yMax - view.yMax, content.xMax - content.xMin, content.yMax - content.yMin};
    bool changed = false;
    for (int i = 0; i < 6; ++i)
        if (std::abs(now[i] - lastLayout_[i]) > 0.5f) changed = true;
    if (!changed) return;
    std::copy(now, now + 6, lastLayout_);
    UpdateVisibleRows();
}

void RecyclableListHandlerBase::StopFollowingLayout() {
    if (layoutHook_ != 0 && layoutHookEngine_ && Engine::CurrentOrNull() == layoutHookEngine_)
        layoutHookEngine_->RemoveHook(layoutHook_);
    layoutHook_ = 0;
    layoutHookEngine_ = nullptr;
}

void RecyclableListHandlerBase::Rebuild() {
    EnsurePool();
    UnbindAll();
    SyncPlaceholders();
    if (!ContentShown()) {
        // Layout skips hidden objects, so where the placeholders are is not known yet.
        BindWhenShown(true);
        return;
    }
    StopWatchingForShow();
    pendingScrollToTop_ = false;
    if (content_) LayoutRebuilder::ForceRebuildLayoutImmediate(*content_);
    if (scroll_) scroll_->ScrollToTop();
    UpdateVisibleRows();
}

void RecyclableListHandlerBase::SyncPlaceholders() {
    if (!content_) return;
    const int count = std::max(0, DataCount());
    GameObject& parent = content_->gameObject();
    for (int i = static_cast<int>(placeholders_.size()); i < count; ++i) {
        GameObject& p = parent.CreateChild("ListItemPlaceholder" + std::to_string(i));
        p.rect().SetSizeDelta(rowSize_);
        LayoutElement& le = p.AddComponent<LayoutElement>();
        le.SetPreferredWidth(rowSize_.x);
        le.SetPreferredHeight(rowSize_.y);
        placeholders_.emplace_back(&p);
    }
    bound_.resize(placeholders_.size());
    for (int i = 0; i < static_cast<int>(placeholders_.size()); ++i)
        if (placeholders_[static_cast<std::size_t>(i)]) placeholders_[static_cast<std::size_t>(i)]->SetActive(i < count);
    activePlaceholders_ = count;
}

void RecyclableListHandlerBase::UpdateVisibleRows() {
    if (updating_ || !scroll_ || !content_) return;
    if (!ContentShown()) {
        BindWhenShown(false);
        return;
    }
    updating_ = true;
    const Box view = CanvasBox(scroll_->viewRect());
    const int count = std::min(activePlaceholders_, DataCount());
    std::vector<int>& entering = entering_;
    entering.clear();
    for (int i = 0; i < static_cast<int>(placeholders_.size()); ++i) {
        GameObject* p = placeholders_[static_cast<std::size_t>(i)].get();
        const bool visible = p && i < count && Overlaps(CanvasBox(p->rect()), view);
        const bool has = static_cast<bool>(bound_[static_cast<std::size_t>(i)]);
        if (has && !visible) Unbind(i);
        else if (!has && visible) entering.push_back(i);
    }
    // Rows that left are parked first, so the ones entering reuse them.
    for (int i : entering)
        if (!Bind(i)) break;
    updating_ = false;
}

bool RecyclableListHandlerBase::Bind(int index) {
    GameObject* placeholder = placeholders_[static_cast<std::size_t>(index)].get();
    if (!pool_ || !placeholder) return false;
    bool instantiated = false;
    GameObject* copy = pool_->GetObject(*placeholder, &instantiated);
    if (!copy) return false;
    bool first = instantiated;
    if (unboundFirstCopy_ && unboundFirstCopy_.get() == copy) {
        first = true;
        unboundFirstCopy_.reset();
    }
    ClickableListItem* row = copy->GetComponent<ClickableListItem>();
    RectTransform& r = copy->rect();
    r.SetAnchors({0, 0}, {1, 1});
    r.SetAnchoredPosition({0, 0});
    r.SetSizeDelta({0, 0});
    if (!row || !BindRow(*row, index, first)) {
        if (!reportedBadTemplate_) {
            Log::Error("RecyclableListHandler", "The list item template " + copy->name() +
                       " has no list item component for this list's data");
            reportedBadTemplate_ = true;
        }
        ObjectPool::ReturnObjectToPool(*copy);
        return false;
    }
    bound_[static_cast<std::size_t>(index)] = Ref<ClickableListItem>(row);
    return true;
}

void RecyclableListHandlerBase::Unbind(int index) {
    Ref<ClickableListItem>& slot = bound_[static_cast<std::size_t>(index)];
    ClickableListItem* row = slot.get();
    slot.reset();
    if (!row) return;
    UnbindRow(*row);
    ObjectPool::ReturnObjectToPool(row->gameObject());
}

void RecyclableListHandlerBase::UnbindAll() {
    for (int i = 0; i < static_cast<int>(bound_.size()); ++i)
        if (bound_[static_cast<std::size_t>(i)]) Unbind(i);
}

void RecyclableListHandlerBase::Refresh() {
    for (int i = 0; i < static_cast<int>(bound_.size()) && i < DataCount(); ++i)
        if (ClickableListItem* row = bound_[static_cast<std::size_t>(i)].get()) RefreshRow(*row, i);
}

bool RecyclableListHandlerBase::ContentShown() const { return content_ && content_->gameObject().activeInHierarchy(); }

void RecyclableListHandlerBase::BindWhenShown(bool scrollToTop) {
    pendingScrollToTop_ = pendingScrollToTop_ || scrollToTop;
    if (showHook_ != 0) return;
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return;
    showHookEngine_ = engine;
    // Removed in the destructor at the latest, so the raw pointer never outlives the list. Layout
    // hooks run in the order they were added: the canvas has laid the list out when this one runs.
    showHook_ = engine->AddHook(FramePhase::Layout, [this] {
        if (ContentShown()) OnShownAgain();
    });
}

void RecyclableListHandlerBase::StopWatchingForShow() {
    if (showHook_ != 0 && showHookEngine_ && Engine::CurrentOrNull() == showHookEngine_)
        showHookEngine_->RemoveHook(showHook_);
    showHook_ = 0;
    showHookEngine_ = nullptr;
}

void RecyclableListHandlerBase::OnShownAgain() {
    StopWatchingForShow();
    LayoutRebuilder::ForceRebuildLayoutImmediate(*content_);
    if (pendingScrollToTop_ && scroll_) scroll_->ScrollToTop();
    pendingScrollToTop_ = false;
    UpdateVisibleRows();
    // The rows bound just now are laid out in this frame, not the next.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*content_);
}

GameObject* RecyclableListHandlerBase::Placeholder(int index) const {
    if (index < 0 || index >= activePlaceholders_ || index >= static_cast<int>(placeholders_.size())) return nullptr;
    return placeholders_[static_cast<std::size_t>(index)].get();
}

ClickableListItem* RecyclableListHandlerBase::BoundRow(int index) const {
    if (index < 0 || index >= static_cast<int>(bound_.size())) return nullptr;
    return bound_[static_cast<std::size_t>(index)].get();
}

int RecyclableListHandlerBase::boundRowCount() const {
    int n = 0;
    for (const auto& r : bound_)
        if (r) ++n;
    return n;
}

}  // namespace lg
