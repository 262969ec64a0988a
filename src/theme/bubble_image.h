#pragma once
// BubbleImage: rises from where its spawner let it go to just above the top of the area, bigger
// bubbles faster, swaying from side to side by its own size. Its two animations are made once per
// copy and replayed, so a reused bubble allocates nothing.
#include "engine/ui/animation_curve.h"
#include "src/theme/spawn_object.h"

namespace lg {

class UIAnimation;

class BubbleImage : public SpawnObject {
public:
    float minSize = 20, maxSize = 60;
    float minDuration = 4, maxDuration = 9;
    AnimationCurve floatAnimCurve;
    AnimationCurve swayAnimCurve;
    /// Seconds of one sway from one side to the other.
    static constexpr float kSwayDuration = 2;

    /// Starts from the anchored position the spawner gave it.
    void Spawned() override;
    void LateUpdate() override;

    UIAnimation* riseAnimation() const { return rise_.get(); }
    UIAnimation* swayAnimation() const { return sway_.get(); }

private:
    Ref<UIAnimation> rise_;
    Ref<UIAnimation> sway_;
    bool busy_ = false;
};

}  // namespace lg
