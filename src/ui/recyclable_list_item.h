#pragma once
// RecyclableListItem<T>: a row of a RecyclableListHandler<T>. Rows are pooled copies of one template
// and are bound to data elements as they scroll into view. For one copy the calls come in this order:
// Initialize once (the first time the copy is bound), then Setup on every binding and Removed when
// the row scrolls away or the list is refilled.
#include "src/ui/clickable_list_item.h"

namespace lg {

template <class T>
class RecyclableListItem : public ClickableListItem {
public:
    /// One-time preparation of a new copy, with the first data element it shows.
    virtual void Initialize(const T& /*dataObject*/) {}
    /// Fills the row from the data element it is now bound to.
    virtual void Setup(const T& dataObject) = 0;
    /// The row was unbound and goes back to the pool.
    virtual void Removed() {}
};

}  // namespace lg
