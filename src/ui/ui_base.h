#pragma once
// UIBase: the shared base of interface components — the element's rectangle (RectT) and its
// opacity group (CG), looked up on first use, added when the element has none, then kept.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace lg {

class UIBase : public Component {
public:
    RectTransform& RectT() const { return rectTransform(); }
    CanvasGroup& CG();

private:
    Ref<CanvasGroup> cg_;
};

}  // namespace lg
