#pragma once
// CircleImage: a soft circle that fades in somewhere in the area, drifts a short way in a random
// direction while its colour blends from one mix of two colours to another, then fades out.
#include "engine/core/math.h"
#include "src/theme/spawn_object.h"

namespace lg {

class CircleImage : public SpawnObject {
public:
    Color color1 = Color::White();
    Color color2 = Color::White();
    /// Each range is (minimum, maximum).
    Vec2 sizeRange{40, 120};
    /// Distance drifted over the whole life.
    Vec2 speedRange{40, 120};
    /// Seconds of the colour change; the fades add a fifth of it at each end.
    Vec2 durationRange{4, 8};

    void Spawned() override;
};

}  // namespace lg
