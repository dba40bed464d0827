#pragma once

#include <algorithm>
#include <cmath>

namespace dh {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float DEG2RAD = PI / 180.0f;
inline constexpr float RAD2DEG = 180.0f / PI;
// Below this length a vector has no usable direction and normalises to zero.
inline constexpr float NORMALIZE_EPSILON = 0.00001f;

inline float Clamp(float v, float lo, float hi) {
    return std::min(std::max(v, lo), hi);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

// Wraps an angle difference into (-180, 180].
inline float DeltaAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f)
        d -= 360.0f;
    if (d <= -180.0f)
        d += 360.0f;
    return d;
}

// Wraps an angle into [0, 360).
inline float WrapAngle(float a) {
    float w = std::fmod(a, 360.0f);
    if (w < 0.0f)
        w += 360.0f;
    return w >= 360.0f ? 0.0f : w;
}

inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta)
        return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

} // namespace dh
