#pragma once
// BubbleSpawner: each spawn lets a small group of bubbles go together from one point under the
// bottom edge, each a little off that point.
#include "src/theme/object_spawner.h"

namespace lg {

class BubbleSpawner : public ObjectSpawner {
public:
    /// Bubbles in a group: from the minimum up to, not including, the maximum.
    int minBubbleGroupSize = 2, maxBubbleGroupSize = 5;
    /// How far each bubble starts from the group's point.
    float minBubbleOffset = 10, maxBubbleOffset = 40;

protected:
    void Spawn() override;
};

}  // namespace lg
