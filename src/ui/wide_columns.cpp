/*
 * Switches a screen between its built layout and a two-column one according to its shape. The
 * first Arrange records where everything stands, and later passes work from that record rather
 * than from present positions, so shifts never add up. Each frame repeats the call, but an
 * unchanged size returns at once.
 */
#include "src/ui/wide_columns.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace lg {

void WideColumns::Start() { Arrange(); }

void WideColumns::Remember() {
    remembered_ = true;
    for (const auto& child : gameObject().children()) {
        if (child.get() == list.get()) continue;
        // Only what is placed from the middle moves; a part stretched over the screen stays.
        const RectTransform& r = child->rect();
        // Both anchors must be at the middle, since the shift in Arrange is measured from there.
        if (r.anchorMin().x != 0.5f || r.anchorMax().x != 0.5f) continue;
        built_.push_back({child.get(), r.anchoredPosition()});
    }
    if (list) {
        const RectTransform& r = list->rect();
        listAnchorMin_ = r.anchorMin();
        listAnchorMax_ = r.anchorMax();
        listOffsetMin_ = r.offsetMin();
        listOffsetMax_ = r.offsetMax();
    }
}

void WideColumns::Arrange() {
    const Vec2 size = RectT().rect().size();
    if (size == arrangedFor_) return;
    if (!remembered_) Remember();
    arrangedFor_ = size;
    wide_ = size.x > size.y;
    // At 1920 by 1080 the shift is -480, the centre of a left half that spans -960 to 0.
    const float shift = wide_ ? -size.x / 4 : 0;
    for (const Built& b : built_)
        if (b.object) b.object->rect().SetAnchoredPosition({b.position.x + shift, b.position.y});
    if (!list) return;
    RectTransform& r = list->rect();
    if (wide_) {
        r.SetAnchors({0.5f, 0}, {1, 1});
        r.SetOffsetMin({0, listOffsetMin_.y});
        r.SetOffsetMax({0, -listTop});
    } else {
        r.SetAnchors(listAnchorMin_, listAnchorMax_);
        r.SetOffsetMin(listOffsetMin_);
        r.SetOffsetMax(listOffsetMax_);
    }
}

}  // namespace lg
