/*
 * Folds the canvas groups from an object up to the root into one opacity or flag. The three
 * queries share the same walk, which starts at the object itself.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_node.h"

namespace lg {

namespace {
// A disabled group counts as absent, so its ignoreParentGroups does not end the walk either.
CanvasGroup* GroupOf(const GameObject& g) {
    CanvasGroup* cg = g.rect().node().group;
    return cg && cg->enabled() ? cg : nullptr;
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float a = 1;
    for (const GameObject* g = &object; g; g = g->parent()) {
        if (CanvasGroup* cg = GroupOf(*g)) {
            a *= cg->alpha();
            // Checked after the group's own alpha is applied: 0.5 under a parent of 0.8 gives 0.4,
            // or 0.5 when it ignores parents.
            if (cg->ignoreParentGroups()) break;
        }
    }
    return a;
}

bool CanvasGroup::EffectiveInteractable(const GameObject& object) {
    for (const GameObject* g = &object; g; g = g->parent()) {
        if (CanvasGroup* cg = GroupOf(*g)) {
            if (!cg->interactable()) return false;
            if (cg->ignoreParentGroups()) break;
        }
    }
    return true;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject& object) {
    for (const GameObject* g = &object; g; g = g->parent()) {
        if (CanvasGroup* cg = GroupOf(*g)) {
            if (!cg->blocksRaycasts()) return false;
            if (cg->ignoreParentGroups()) break;
        }
    }
    return true;
}

}  // namespace lg
