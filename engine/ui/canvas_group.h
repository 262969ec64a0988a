#pragma once
// CanvasGroup: opacity, interactability and pointer blocking for a subtree; multiplied down the tree.
#include "engine/ui/ui_behaviour.h"

namespace lg {

class GameObject;

class CanvasGroup : public UIBehaviour {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = a < 0 ? 0 : (a > 1 ? 1 : a); }
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
    /// When set, groups above this one do not affect it.
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

    /// Alpha of this object after every group on the way to the root.
    static float EffectiveAlpha(const GameObject& object);
    /// False when some group on the way to the root is not interactable.
    static bool EffectiveInteractable(const GameObject& object);
    /// False when some group on the way to the root does not block the pointer.
    static bool EffectiveBlocksRaycasts(const GameObject& object);

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace lg
