#include "src/ui/card_fitter.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace lg {

void CardFitter::Remember() {
    if (remembered_) return;
    remembered_ = true;
    // A card is placed by its size (its anchors meet), which holds before any layout has run.
    const RectTransform& card = gameObject().rect();
    designed_ = card.anchorMin().y == card.anchorMax().y ? card.sizeDelta().y : card.rect().height;
    for (const auto& child : gameObject().children()) placed_[&child->rect()] = child->rect().anchoredPosition();
    for (const Ref<RectTransform>& r : alsoResize)
        if (r) alsoHeights_[r.get()] = r->sizeDelta().y;
}

void CardFitter::SetHeight(float height) {
    Remember();
    const float d = designed_ - height;  // how much shorter than designed
    RectTransform& card = gameObject().rect();
    if (card.anchorMin().y == card.anchorMax().y) card.SetSizeDelta({card.sizeDelta().x, height});
    else card.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, height);
    for (const Ref<RectTransform>& r : alsoResize)
        if (r) r->SetSizeDelta({r->sizeDelta().x, alsoHeights_[r.get()] - d});
    for (const auto& child : gameObject().children()) {
        RectTransform& r = child->rect();
        auto at = placed_.find(&r);
        if (at == placed_.end()) continue;
        // An anchor at height a moves by (0.5 - a) x d as the card shrinks about its middle.
        const float a = r.anchorMin().y;
        const bool bottom = std::any_of(keepToBottom.begin(), keepToBottom.end(),
                                        [&r](const Ref<RectTransform>& k) { return k.get() == &r; });
        const float shift = bottom ? a * d : (a - 1) * d;
        r.SetAnchoredPosition({at->second.x, at->second.y + shift});
    }
}

}  // namespace lg
