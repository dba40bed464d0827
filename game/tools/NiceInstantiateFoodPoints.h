#pragma once

#include "engine/math/Vec3.h"

#include <vector>

namespace dh {

// A stored spline pattern: control points as offsets from the spline's first point.
struct NiceInstantiateFoodPoints {
    std::vector<Vec3> points; // world units, in world axes
};

} // namespace dh
