/*
 * Finds the element's opacity group, adding one if absent, and caches it.
 */
#include "src/ui/ui_base.h"

namespace lg {

CanvasGroup& UIBase::CG() {
    if (cg_) return *cg_;
    CanvasGroup* cg = GetComponent<CanvasGroup>();
    if (!cg) cg = &gameObject().AddComponent<CanvasGroup>();
    cg_ = Ref<CanvasGroup>(cg);
    return *cg;
}

}  // namespace lg
