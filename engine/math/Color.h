#pragma once

#include "engine/math/Scalar.h"

namespace dh {

// Linear RGBA, each channel 0 to 1; alpha 1 is opaque.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // Channel by channel, t clamped to 0..1.
    static Color Lerp(Color from, Color to, float t) {
        float s = Clamp01(t);
        return {dh::Lerp(from.r, to.r, s), dh::Lerp(from.g, to.g, s), dh::Lerp(from.b, to.b, s),
                dh::Lerp(from.a, to.a, s)};
    }
    constexpr bool operator==(const Color&) const = default;
};

} // namespace dh
