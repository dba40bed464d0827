/*
 * The constructor normalises the direction, so GetPoint's distance is a true length along the ray.
 */
#pragma once

#include "engine/math/Vec3.h"

namespace dh {

struct Ray {
    Vec3 origin;
    Vec3 direction; // unit length

    Ray() = default;
    Ray(Vec3 o, Vec3 d) : origin(o), direction(d.Normalized()) {}
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace dh
