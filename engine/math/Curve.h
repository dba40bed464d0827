#pragma once

#include <vector>

namespace dh {

// A keyframed curve with Hermite tangents. Outside the first and last key it holds
// the end values.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;  // slope arriving at the key, value per unit of time
    float outTangent = 0.0f; // slope leaving the key
};

class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<Keyframe> keys);

    static Curve Linear(float t0, float v0, float t1, float v1);
    static Curve Constant(float t0, float t1, float value);
    // Rises from 0 at t = 0 to 1 at t = 0.5 and back to 0 at t = 1, flat at the top.
    static Curve Arc();

    float Evaluate(float t) const;
    const std::vector<Keyframe>& Keys() const { return keys; }
    bool Empty() const { return keys.empty(); }

private:
    std::vector<Keyframe> keys; // sorted by time
};

} // namespace dh
