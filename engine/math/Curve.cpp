/*
 * Evaluates piecewise cubic Hermite curves: the constructor sorts the keys once, and Evaluate
 * relies on that order to binary search the segment around t.
 */
#include "engine/math/Curve.h"

#include <algorithm>

namespace dh {

Curve::Curve(std::vector<Keyframe> k) : keys(std::move(k)) {
    // Stable, so of inner keys sharing a time the last given supplies the value at exactly that
    // time.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    float slope = t1 == t0 ? 0.0f : (v1 - v0) / (t1 - t0);
    return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::Constant(float t0, float t1, float value) {
    return Curve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

Curve Curve::Arc() {
    return Curve({{0.0f, 0.0f, 4.0f, 4.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, -4.0f, -4.0f}});
}

float Curve::Evaluate(float t) const {
    if (keys.empty())
        return 0.0f;
    if (t <= keys.front().time)
        return keys.front().value;
    if (t >= keys.back().time)
        return keys.back().value;
    // With t strictly between the end times, hi is neither begin nor end, so hi - 1 exists.
    auto hi =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& b = *hi;
    const Keyframe& a = *(hi - 1);
    float dt = b.time - a.time;
    if (dt <= 0.0f)
        return b.value;
    float s = (t - a.time) / dt;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    // Slopes are per unit of time, hence the factor dt. Arc at 0.25: s = 0.5, giving 0.125 * 0.5 *
    // 4 + 0.5 * 1 = 0.75.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

} // namespace dh
