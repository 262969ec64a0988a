#pragma once
// RainDropFast: a streak that falls straight down the area at its own speed.
#include "src/theme/spawn_object.h"

namespace lg {

class RainDropFast : public SpawnObject {
public:
    float minDuration = 0.6f, maxDuration = 1.2f;
    float minScale = 0.6f, maxScale = 1;

    void Spawned() override;
};

}  // namespace lg
