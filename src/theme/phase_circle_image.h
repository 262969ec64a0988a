#pragma once
// PhaseCircleImage: a circle on a line, parked at the left or right edge of the area on a free
// horizontal lane. The lanes of an area are shared by all its phase circles, one list per side,
// filled on the first spawn there; a circle keeps its lane for as long as it exists, and a spawn
// that finds its side full goes straight back to the pool.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "src/theme/spawn_object.h"

namespace lg {

class PhaseCircleImage : public SpawnObject {
public:
    /// The free lanes of one area (kept on the area, so that two screens never share them).
    class Lanes : public Component {
    public:
        std::vector<float> left;
        std::vector<float> right;
        bool filled = false;
    };

    float minWidth = 120, maxWidth = 240;
    /// Half the distance between neighbouring lanes.
    float spacing = 60;
    /// The left lanes sit this much lower than the right ones.
    float leftYOffset = 30;
    /// The line takes one of these (if any) per spawn.
    std::vector<Color> colors;
    Ref<Image> line_image;
    /// Where a travelling circle would stop; kept for scenes that set it.
    Ref<RectTransform> endMarker;
    float minSpeed = 10, maxSpeed = 30;

    enum class Side { Left, Right };

    /// The lanes of an area height H for a side with offset o: y = 2 * spacing * i - o for
    /// i = 0, 1, ... while y <= H / 2, the first once and every later one as -y then y.
    static std::vector<float> MakeLanes(float areaHeight, float spacing, float offset);

    void Spawned() override;
    void OnDestroy() override;

    bool holdsLane() const { return holdsLane_; }
    Side side() const { return side_; }
    float lane() const { return lane_; }
    /// Drawn per spawn (negative on the left); nothing moves the circle by it.
    float speed() const { return speed_; }

private:
    void ReleaseLane();

    Ref<Lanes> lanes_;
    bool holdsLane_ = false;
    Side side_ = Side::Right;
    float lane_ = 0;
    float speed_ = 0;
};

}  // namespace lg
