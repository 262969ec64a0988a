/*
 * Releases a group of bubbles per spawn: one shared point is drawn below the area, then each
 * pooled copy is placed a random offset from it and started.
 */
#include "src/theme/bubble_spawner.h"

#include "engine/core/random.h"
#include "src/theme/spawn_object.h"

namespace lg {

void BubbleSpawner::Spawn() {
    const Vec2 area = RectT().rect().size();
    const int n = Random::Range(minBubbleGroupSize, maxBubbleGroupSize);
    // Far enough under the bottom edge that no bubble of the group starts in sight.
    const Vec2 point{Random::Range(-area.x / 2, area.x / 2), -area.y / 2 - 2 * maxBubbleOffset};
    for (int i = 0; i < n; ++i) {
        GameObject* copy = spawnObjectPool_->GetObject(gameObject());
        if (!copy) return;
        // Neither component exceeds 1, so with a largest offset of 40 the bubbles start 40 to 120
        // under the edge.
        const Vec2 direction{Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)};
        const float distance = Random::Range(minBubbleOffset, maxBubbleOffset);
        RectTransform& r = copy->rect();
        r.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        r.SetAnchoredPosition(point + direction * distance);
        // Comes after the placing, because BubbleImage::Spawned() reads the anchored position as
        // its start.
        if (SpawnObject* s = copy->GetComponent<SpawnObject>()) s->Spawned();
    }
}

}  // namespace lg
