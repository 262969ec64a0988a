#pragma once
// SpawnObject: one ambient decoration that a spawner copies. Each copy picks its own values when
// it is spawned, animates itself and goes back to its pool when it is done.
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "src/ui/ui_base.h"

namespace lg {

class UIAnimation;

class SpawnObject : public UIBase {
public:
    /// The rectangle the decorations move in (the copy's parent).
    RectTransform& ParentRectT() const;
    /// Called each time the copy is taken from the pool.
    virtual void Spawned() {}

    /// Back to the pool.
    void Die();
    /// Opacity 0 at once, then 0 -> 1 over duration.
    void FadeIn(float duration);
    /// Opacity 1 -> 0 over duration, then back to the pool.
    void FadeOut(float duration);

protected:
    /// The animation creators hand back an element's live animation of a type with the settings of
    /// its last run; a decoration starts each run from plain ones (linear, no loop, no delay, no
    /// finish call, kept on the copy when it ends) and sets what it needs.
    static UIAnimation& Plain(UIAnimation& animation);
    /// Ends every run on the copy, so that nothing of its last life finishes in the next one.
    void StopAnimations();
};

}  // namespace lg
