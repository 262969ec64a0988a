#pragma once
// StarImage: appears somewhere in the area, grows in while it fades in, then shrinks away.
#include "src/theme/spawn_object.h"

namespace lg {

class StarImage : public SpawnObject {
public:
    float minSize = 20, maxSize = 50;
    float minDuration = 1, maxDuration = 2;

    void Spawned() override;
};

}  // namespace lg
