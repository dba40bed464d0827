#pragma once

#include "engine/math/Vec3.h"

namespace dh {

class Collider;

// Where a ray cast met a collider.
struct RaycastHit {
    Collider* collider = nullptr; // never null in a hit; lives until the end of the frame it is destroyed in
    Vec3 point;                   // world position on the collider's surface
    float distance = 0.0f;        // from the ray's origin to `point`, world units
    Vec3 normal;                  // unit, out of the surface at `point`
};

} // namespace dh
