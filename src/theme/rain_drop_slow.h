#pragma once
// RainDropSlow: a drop that slides down the area, shrinking as it goes and leaving a trail of
// small drops that stay a moment and fade. It goes back to its pool once it has stopped (at the
// bottom, or shrunk away) and its last trail drop has faded. The trail drops of all slow drops in
// one area come from one pool kept on the area.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "src/support/object_pool.h"
#include "src/theme/spawn_object.h"

namespace lg {

class RainDropSlow : public SpawnObject {
public:
    /// The trail drops' pool of one area.
    class TrailPool : public Component {
    public:
        std::unique_ptr<ObjectPool> pool;
        /// The colour a trail drop starts from (the template's).
        Color templateColor = Color::White();
    };

    enum class State { Idle, Dropping, Waiting };

    float minSize = 14, maxSize = 26;
    float minDuration = 4, maxDuration = 8;
    /// Size lost per second while sliding.
    float shrinkRate = 2;
    /// A drop this small stops where it is.
    float minShrinkSize = 6;
    /// Seconds a trail drop stays before it fades, and the fade's length.
    float rainDropStayDuration = 0.6f;
    float rainDropFadeDuration = 0.8f;
    /// Seconds between trail drops.
    float rainDropSpacing = 0.25f;
    /// A trail drop's size against the slow drop's.
    float rainDropScaleDown = 0.4f;
    /// Largest sideways distance of a trail drop.
    float rainDropOffset = 4;
    /// Builds one trail drop (an object with a graphic).
    Prefab rainDropTemplate;

    void Spawned() override;
    void Update() override;
    void OnDestroy() override;

    State state() const { return state_; }
    std::size_t liveTrailDrops() const { return trail_.size(); }
    /// The area's trail pool, if one has been made.
    ObjectPool* trailPool() const { return trailPool_ ? trailPool_->pool.get() : nullptr; }

private:
    void EmitTrailDrop();
    static void ReturnTrailDrop(GameObject& drop);
    void ForgetTrailDrop(GameObject& drop);

    State state_ = State::Idle;
    float trailTimer_ = 0;
    /// The side of the next trail drop; starts right and alternates for the drop's whole life.
    bool trailRight_ = true;
    std::vector<Ref<GameObject>> trail_;
    Ref<TrailPool> trailPool_;
};

}  // namespace lg
