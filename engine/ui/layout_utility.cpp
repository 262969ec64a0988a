/*
 * Answers size queries by scanning the layout elements held in the rectangle's node and settling
 * on one value per property. The public getters map the axis to a property (0 is horizontal,
 * anything else vertical) and pass a fallback of 0, which stands when no enabled element gives a
 * value.
 */
#include "engine/ui/layout_utility.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_node.h"

namespace lg {

namespace {

enum class Prop { MinW, PrefW, FlexW, MinH, PrefH, FlexH };

float Read(const ILayoutElement& e, Prop p) {
    switch (p) {
        case Prop::MinW: return e.minWidth();
        case Prop::PrefW: return e.preferredWidth();
        case Prop::FlexW: return e.flexibleWidth();
        case Prop::MinH: return e.minHeight();
        case Prop::PrefH: return e.preferredHeight();
        case Prop::FlexH: return e.flexibleHeight();
    }
    return -1;
}

float Property(const RectTransform& rect, Prop p, float fallback) {
    if (!rect.gameObject().activeInHierarchy()) return fallback;
    const detail::UINode& n = rect.node();
    float best = fallback;
    int bestPriority = -1000000;
    for (const auto& [e, c] : n.layoutElements) {
        if (!c->enabled()) continue;
        const float v = Read(*e, p);
        // A negative value means the element has no say here, so a lower-priority one can still
        // supply the size.
        if (v < 0) continue;
        const int prio = e->layoutPriority();
        if (prio > bestPriority) {
            bestPriority = prio;
            // Priority outranks size: 50 at priority 1 replaces 80 at priority 0.
            best = v;
        } else if (prio == bestPriority && v > best) {
            best = v;
        }
    }
    return best;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return Property(rect, axis == 0 ? Prop::MinW : Prop::MinH, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    const float mn = Property(rect, axis == 0 ? Prop::MinW : Prop::MinH, 0);
    const float pref = Property(rect, axis == 0 ? Prop::PrefW : Prop::PrefH, 0);
    // The two values may come from different elements: minimum 100 with preferred 60 gives 100.
    return std::max(mn, pref);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return Property(rect, axis == 0 ? Prop::FlexW : Prop::FlexH, 0);
}

}  // namespace lg
