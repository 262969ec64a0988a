/*
 * Builds keyframe curves and samples them with cubic Hermite interpolation. The constructor sorts
 * the keys by time and AddKey inserts in order, so keys_ stays sorted, which Evaluate needs for
 * its binary search. The factories and FromJson pass their keys through that constructor.
 */
#include "engine/ui/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace lg {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero in the slope below, so one key holding v0 stands for the
    // curve.
    if (t0 == t1) return AnimationCurve({Keyframe{t0, v0, 0, 0}});
    const float slope = (v1 - v0) / (t1 - t0);
    // Equal tangents at both ends make the cubic straight: from (0, 0) to (2, 4) the slope is 2,
    // and time 1 gives 0.5 + 2 - 0.5 = 2.
    return AnimationCurve({Keyframe{t0, v0, 0, slope}, Keyframe{t1, v1, slope, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe{t0, v0, 0, 0}});
    return AnimationCurve({Keyframe{t0, v0, 0, 0}, Keyframe{t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
    return AnimationCurve({Keyframe{t0, v, 0, 0}, Keyframe{t1, v, 0, 0}});
}

AnimationCurve AnimationCurve::FromJson(const JsonNode& node) {
    std::vector<Keyframe> keys;
    for (int i = 0; i < node.Count(); ++i) {
        const JsonNode k = node[i];
        Keyframe f;
        if (k.IsArray()) {
            f.time = k[0].AsFloat();
            f.value = k[1].AsFloat();
            f.inTangent = k[2].AsFloat();
            f.outTangent = k[3].AsFloat();
        } else {
            f.time = k["time"].AsFloat();
            f.value = k["value"].AsFloat();
            f.inTangent = k["inTangent"].AsFloat();
            f.outTangent = k["outTangent"].AsFloat();
        }
        keys.push_back(f);
    }
    // The JSON may list keys in any order, as the constructor sorts them.
    return AnimationCurve(std::move(keys));
}

int AnimationCurve::AddKey(Keyframe key) {
    // upper_bound puts the new key after existing keys of the same time.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    it = keys_.insert(it, key);
    return static_cast<int>(it - keys_.begin());
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // A number that gets past the two returns above lies strictly between the first and last key
    // times, so both `it` and `it - 1` are valid.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    const float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    // An infinite tangent would turn the sum below into infinity or NaN.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    const float s = (time - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are value per unit of time while s runs from 0 to 1, hence the factor dt.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace lg
