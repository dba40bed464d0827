#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec3.h"

namespace dh {

// Light, sky, fog and sea of a frame. The defaults are the game's bright midday.
struct Environment {
    Vec3 lightDirection{0.45f, -1.0f, 0.6f}; // the way sunlight travels; any length > 0
    Color lightColor = Color::Hex(0xfff4e0);
    Color ambientSky = Color::Hex(0x9ab8d8);    // light from above on faces pointing up
    Color ambientGround = Color::Hex(0x6f6a78); // and from below on faces pointing down
    Color skyTop = Color::Hex(0x3f9be8);
    Color skyHorizon = Color::Hex(0xd8f0ff); // also the fog colour, so the sea melts into the sky
    float fogStart = 35.0f;                  // world units from the camera, >= 0
    float fogEnd = 90.0f;                    // world units, > fogStart; the sea reaches this far
    bool sea = true;
    float seaLevel = 0.0f; // world y of the calm surface
    Color seaDeep = Color::Hex(0x1689c9);
    Color seaCrest = Color::Hex(0x48cde6);
    float waveHeight = 0.12f; // world units from the calm surface to a crest, >= 0
};

} // namespace dh
