#pragma once
// AnimationCurve: a value over time through keyframes, with cubic Hermite segments shaped by each
// key's in and out tangents (an infinite tangent holds the value until the next key). Outside the
// keys the curve holds its first or last value.
#include <vector>

#include "engine/core/json.h"

namespace lg {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// An S-curve from (t0, v0) to (t1, v1), flat at both ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float v);
    /// Keys from JSON: [[t, v], [t, v, in, out], ...] or [{"time", "value", "inTangent", "outTangent"}, ...].
    static AnimationCurve FromJson(const JsonNode& node);

    float Evaluate(float time) const;
    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    /// Inserts a key in time order; returns its index.
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace lg
