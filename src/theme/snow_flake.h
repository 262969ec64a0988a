#pragma once
// SnowFlake: falls through the area, bigger flakes faster, swaying from side to side.
#include "engine/ui/animation_curve.h"
#include "src/theme/spawn_object.h"

namespace lg {

class SnowFlake : public SpawnObject {
public:
    float minSize = 10, maxSize = 30;
    float minDuration = 6, maxDuration = 12;
    float minSwayAmount = 10, maxSwayAmount = 40;
    float minSwayDuration = 1.5f, maxSwayDuration = 3;
    AnimationCurve swayAnimCurve;

    void Spawned() override;
};

}  // namespace lg
