#pragma once
// CloudImage: a cloud that appears somewhere in the area, drifts out over the left edge at the
// pace of a whole crossing in its drift time, fading in over its first third and out over its last.
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/sprite.h"
#include "src/theme/spawn_object.h"

namespace lg {

class UIAnimation;

class CloudImage : public SpawnObject {
public:
    /// One of these is shown per drift, at its natural size.
    std::vector<SpriteRef> cloudPictures;
    /// Seconds a whole crossing (from just outside the right edge) would take.
    float minDuration = 30, maxDuration = 50;

    /// Seconds from x0 to just outside the left edge, at the pace of a whole crossing (from just
    /// outside the right edge of an area areaWidth wide, for a cloud w wide) in d0 seconds.
    static float DriftDuration(float d0, float x0, float areaWidth, float w);

    void Spawned() override;
    void Update() override;

    /// Seconds this drift lasts.
    float driftDuration() const { return drift_; }

private:
    float drift_ = 0;
    /// The drift's animation: its clock says when the fade-out is due.
    Ref<UIAnimation> driftAnimation_;
    bool fadeOutDue_ = false;
};

}  // namespace lg
