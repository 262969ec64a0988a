#pragma once
// RecyclableListHandler<T>: a scrolling list over a data list that only builds rows for what is on
// screen. The content rectangle gets one empty placeholder per data element, sized like the template
// row and arranged by the content's own layout group (a vertical list, a grid); only placeholders that
// overlap the scroll view's visible area hold a row. Rows are copies of the template kept in an object
// pool: a row that scrolls out is unbound (Removed) and parked, a placeholder that scrolls in takes a
// row from the pool and binds it (Initialize the first time that copy is used, then Setup).
//
//   auto list = std::make_unique<RecyclableListHandler<CategoryInfo>>(categories, rowTemplate,
//                                                                     content, scrollRect);
//   list->OnListItemClicked = [this](const CategoryInfo& c) { ... };
//   list->Setup();
#include <any>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "src/support/fwd.h"
#include "src/ui/clickable_list_item.h"
#include "src/ui/recyclable_list_item.h"

namespace lg {

class Engine;
class RectTransform;
class ScrollRect;

/// The part of RecyclableListHandler<T> that does not depend on the data type: placeholders,
/// the row pool and which placeholders are visible.
class RecyclableListHandlerBase {
public:
    RecyclableListHandlerBase(Prefab listItemTemplate, RectTransform& listContainer, ScrollRect& listScrollRect);
    virtual ~RecyclableListHandlerBase();
    RecyclableListHandlerBase(const RecyclableListHandlerBase&) = delete;
    RecyclableListHandlerBase& operator=(const RecyclableListHandlerBase&) = delete;

    /// Subscribes to scrolling, builds the placeholders, scrolls to the top and binds the visible rows.
    void Setup();
    /// Fills every bound row again from its data element; the scroll position stays.
    void Refresh();
    /// Binds and unbinds rows so that exactly the placeholders overlapping the view hold one.
    /// Runs on every scroll; call it after moving or resizing the list by other means.
    void UpdateVisibleRows();

    /// Placeholders in use (one per data element once set up).
    int placeholderCount() const { return activePlaceholders_; }
    /// The placeholder of a data element, or nullptr.
    GameObject* Placeholder(int index) const;
    /// The row bound to a data element, or nullptr when its placeholder is off screen.
    ClickableListItem* BoundRow(int index) const;
    int boundRowCount() const;
    /// Width and height of the template row, which every placeholder takes.
    Vec2 rowSize() const { return rowSize_; }
    ObjectPool* pool() const { return pool_.get(); }

protected:
    virtual int DataCount() const = 0;
    /// Hands a data element to a row taken from the pool; firstBinding for a copy never bound before.
    virtual bool BindRow(ClickableListItem& row, int index, bool firstBinding) = 0;
    virtual void RefreshRow(ClickableListItem& row, int index) = 0;
    virtual void UnbindRow(ClickableListItem& row) = 0;

    /// Unbinds every row, matches the placeholders to the data, scrolls to the top and refills.
    void Rebuild();

private:
    void EnsurePool();
    void SyncPlaceholders();
    bool ContentShown() const;
    // A hidden list is laid out and bound at the end of the first frame it shows again.
    void BindWhenShown(bool scrollToTop);
    void StopWatchingForShow();
    void OnShownAgain();
    // Each frame's layout: when the view or the content changed size or moved against each other
    // (a resized or turned window, not a transition that moves both), the visible rows are found
    // again, so a list never keeps the rows of a window it no longer has.
    void FollowLayout();
    void StopFollowingLayout();
    void Unbind(int index);
    void UnbindAll();
    bool Bind(int index);

    Prefab template_;
    Ref<RectTransform> content_;
    Ref<ScrollRect> scroll_;
    int scrollListener_ = 0;
    std::unique_ptr<ObjectPool> pool_;
    Ref<GameObject> poolContainer_;
    Ref<GameObject> unboundFirstCopy_;  // the copy made to measure the template, not bound yet
    Vec2 rowSize_{0, 0};
    std::vector<Ref<GameObject>> placeholders_;
    std::vector<Ref<ClickableListItem>> bound_;  // by placeholder index
    std::vector<int> entering_;                  // scratch of UpdateVisibleRows, kept for its capacity
    int activePlaceholders_ = 0;
    bool updating_ = false;
    bool reportedBadTemplate_ = false;
    bool pendingScrollToTop_ = false;
    int showHook_ = 0;
    int layoutHook_ = 0;
    Engine* layoutHookEngine_ = nullptr;
    float lastLayout_[6] = {};
    Engine* showHookEngine_ = nullptr;
};

template <class T>
class RecyclableListHandler : public RecyclableListHandlerBase {
public:
    RecyclableListHandler(std::vector<T> dataObjects, Prefab listItemTemplate, RectTransform& listContainer,
                          ScrollRect& listScrollRect)
        : RecyclableListHandlerBase(std::move(listItemTemplate), listContainer, listScrollRect),
          dataObjects_(std::move(dataObjects)) {}

    /// The row-tap handler: gets the data element of the tapped row. Rows bound while it is unset
    /// carry no data or callback (a tap on them only warns).
    std::function<void(const T&)> OnListItemClicked;

    /// Replaces the data: placeholders are added or hidden to match, the list goes back to the top
    /// and the visible rows are bound afresh.
    void UpdateDataObjects(std::vector<T> dataObjects) {
        dataObjects_ = std::move(dataObjects);
        Rebuild();
    }

    const std::vector<T>& dataObjects() const { return dataObjects_; }
    /// The row bound to a data element, or nullptr.
    RecyclableListItem<T>* BoundItem(int index) const {
        return dynamic_cast<RecyclableListItem<T>*>(BoundRow(index));
    }

protected:
    int DataCount() const override { return static_cast<int>(dataObjects_.size()); }

    bool BindRow(ClickableListItem& row, int index, bool firstBinding) override {
        auto* item = dynamic_cast<RecyclableListItem<T>*>(&row);
        if (!item) return false;
        const T& data = dataObjects_[static_cast<std::size_t>(index)];
        item->Index = index;
        if (OnListItemClicked) {
            item->Data = data;
            item->OnListItemClicked = [this](int, const std::any& tapped) { ItemClicked(tapped); };
        }
        if (firstBinding) item->Initialize(data);
        item->Setup(data);
        return true;
    }
    void RefreshRow(ClickableListItem& row, int index) override {
        if (auto* item = dynamic_cast<RecyclableListItem<T>*>(&row))
            item->Setup(dataObjects_[static_cast<std::size_t>(index)]);
    }
    void UnbindRow(ClickableListItem& row) override {
        if (auto* item = dynamic_cast<RecyclableListItem<T>*>(&row)) item->Removed();
    }

private:
    void ItemClicked(const std::any& tapped) {
        if (!OnListItemClicked) return;
        if (const T* data = std::any_cast<T>(&tapped)) {
            auto callback = OnListItemClicked;  // the handler may replace it (or refill the list)
            callback(*data);
        }
    }
    std::vector<T> dataObjects_;
};

}  // namespace lg
