#include "engine/ui/canvas_group.h"

namespace lg {

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float a = 1;
    for (const GameObject* g = &object; g; g = g->parent()) {
        if (auto* cg = g->GetComponent<CanvasGroup>(); cg && cg->enabled()) {
            a *= cg->alpha();
            if (cg->ignoreParentGroups()) break;
        }
    }
    return a;
}

bool CanvasGroup::EffectiveInteractable(const GameObject& object) {
    for (const GameObject* g = &object; g; g = g->parent()) {
        if (auto* cg = g->GetComponent<CanvasGroup>(); cg && cg->enabled()) {
            if (!cg->interactable()) return false;
            if (cg->ignoreParentGroups()) break;
        }
    }
    return true;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject& object) {
    for (const GameObject* g = &object; g; g = g->parent()) {
        if (auto* cg = g->GetComponent<CanvasGroup>(); cg && cg->enabled()) {
            if (!cg->blocksRaycasts()) return false;
            if (cg->ignoreParentGroups()) break;
        }
    }
    return true;
}

}  // namespace lg
