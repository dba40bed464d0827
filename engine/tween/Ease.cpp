/*
 * Turns linear progress into eased progress with a closed formula for each curve. Evaluate settles
 * both ends first, so the formulas only see values strictly between 0 and 1. The bounce curves
 * share OutBounce, mirrored or halved as needed.
 */
#include "engine/tween/Ease.h"

#include "engine/math/Scalar.h"

#include <cmath>

namespace dh {

namespace {

constexpr float BACK = 1.70158f;
constexpr float BACK_IN_OUT = BACK * 1.525f;
constexpr float ELASTIC_PERIOD = 2.0f * PI / 3.0f;
constexpr float ELASTIC_IN_OUT_PERIOD = 2.0f * PI / 4.5f;

// Four parabolas of equal steepness, each shifted to its own low point, that meet at height 1. At
// t = 1 / 2.75 the first gives 1, and the second, 0.5 / 2.75 before its low point, gives 0.25 +
// 0.75 = 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d)
        return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

} // namespace

// NaN fails the first comparison and so gives 0.
float Evaluate(Ease ease, float t) {
    // The ends are pinned so that a finished tween lands exactly on its end value.
    if (!(t > 0.0f))
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    // The distance left to the end. OutQuad at t = 0.75 gives 1 - 0.25 * 0.25 = 0.9375.
    float u = 1.0f - t;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * PI * 0.5f);
    case Ease::OutSine:
        return std::sin(t * PI * 0.5f);
    case Ease::InOutSine:
        return 0.5f * (1.0f - std::cos(t * PI));
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1.0f - u * u;
    case Ease::InOutQuad:
        return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * u * u;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return 1.0f - u * u * u;
    case Ease::InOutCubic:
        return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
    case Ease::InBack:
        return (BACK + 1.0f) * t * t * t - BACK * t * t;
    case Ease::OutBack:
        return 1.0f - ((BACK + 1.0f) * u * u * u - BACK * u * u);
    // The halves meet at 0.5: there the second has s = -1 and gives 0.5 * (-1 + 2).
    case Ease::InOutBack: {
        if (t < 0.5f) {
            float s = 2.0f * t;
            return 0.5f * s * s * ((BACK_IN_OUT + 1.0f) * s - BACK_IN_OUT);
        }
        float s = 2.0f * t - 2.0f;
        return 0.5f * (s * s * ((BACK_IN_OUT + 1.0f) * s + BACK_IN_OUT) + 2.0f);
    }
    // The power of two grows from 2^-10 to 1, so the swings widen towards the end.
    case Ease::InElastic:
        return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * ELASTIC_PERIOD);
    case Ease::OutElastic:
        return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * ELASTIC_PERIOD) + 1.0f;
    case Ease::InOutElastic: {
        float s = std::sin((20.0f * t - 11.125f) * ELASTIC_IN_OUT_PERIOD);
        if (t < 0.5f)
            return -0.5f * std::exp2(20.0f * t - 10.0f) * s;
        return 0.5f * std::exp2(-20.0f * t + 10.0f) * s + 1.0f;
    }
    case Ease::InBounce:
        return 1.0f - OutBounce(u);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t))
                        : 0.5f * (1.0f + OutBounce(2.0f * t - 1.0f));
    }
    return t;
}

} // namespace dh
