#pragma once
// LeafImage: a leaf that falls through the area while it rocks from side to side and drifts a
// little sideways. Bigger leaves rock less and fall faster.
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/animation_curve.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "src/theme/spawn_object.h"

namespace lg {

class LeafImage : public SpawnObject {
public:
    /// Shows the leaf; a child of the decoration, so that its own turn stays under the rocking.
    Ref<Image> image;
    /// One of these is shown per fall, at its natural size.
    std::vector<SpriteRef> leafPictures;
    float minScale = 0.6f, maxScale = 1.2f;
    /// Degrees either side of upright (for a leaf of scale 1).
    float rotationAmount = 30;
    /// Seconds of one swing (for a leaf of scale 1).
    float rotationDuration = 2;
    AnimationCurve rotationAnimCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
    /// Seconds to cross the area (for a leaf of scale 1).
    float fallDuration = 10;
    /// Largest sideways drift over a fall.
    float fallOffset = 120;

    void Spawned() override;
};

}  // namespace lg
