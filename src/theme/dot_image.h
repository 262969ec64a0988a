#pragma once
// DotImage: crosses the area in a straight line from a point on one edge to a point on another
// edge at a steady speed, and goes back to its pool on arrival. It fades in over fadeDuration as it
// sets off and out over fadeDuration before it arrives (half the trip each when the trip is
// shorter), so dots and the lines between them never pop in or out at the edges.
#include "src/theme/spawn_object.h"

namespace lg {

class UIAnimation;

class DotImage : public SpawnObject {
public:
    /// Units a second.
    float speed = 60;
    /// Seconds of the fade at each end of the trip.
    float fadeDuration = 1;

    enum class Edge { Top = 0, Right = 1, Bottom = 2, Left = 3 };
    /// A random point on an edge of an area of that size (centre at 0, 0).
    static Vec2 PointOn(Edge edge, Vec2 area);
    /// Opacity at `age` seconds into a trip of `travel` seconds.
    static float OpacityAt(float age, float travel, float fadeDuration);

    void Spawned() override;
    void Update() override;

    Vec2 start() const { return start_; }
    Vec2 end() const { return end_; }
    float travelTime() const { return travel_; }

private:
    Ref<UIAnimation> moveX_;
    Ref<UIAnimation> moveY_;
    Vec2 start_{0, 0}, end_{0, 0};
    float travel_ = 0;
    float age_ = 0;
    bool busy_ = false;
};

}  // namespace lg
