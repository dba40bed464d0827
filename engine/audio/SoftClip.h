#pragma once

#include <cmath>

namespace dh {

// Where the soft clipper stops passing samples through unchanged, in full scale.
inline constexpr float SOFT_CLIP_KNEE = 0.6f;

// Passes quiet samples through and bends loud ones smoothly toward full scale, never
// past it, so that many voices at once saturate instead of wrapping or cracking.
// The bend meets the straight part with the same slope, so no corner is heard.
inline float SoftClip(float x) {
    float a = std::fabs(x);
    if (a <= SOFT_CLIP_KNEE)
        return x;
    if (std::isnan(a))
        return 0.0f;
    float over = (a - SOFT_CLIP_KNEE) / (1.0f - SOFT_CLIP_KNEE);
    float bent = SOFT_CLIP_KNEE + (1.0f - SOFT_CLIP_KNEE) * (over / (1.0f + over));
    return std::copysign(bent, x);
}

} // namespace dh
