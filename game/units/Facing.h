#pragma once

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace dh {

// The turn about world up by the signed angle from world forward to `direction`. The
// angle is taken in 3D, so a direction that also climbs or falls turns by its full angle
// to the forward axis; flatten the direction first for the angle seen from above.
inline Quat YawToward(Vec3 direction) {
    return Quat::Euler(0.0f, Vec3::SignedAngle(Vec3::Forward(), direction, Vec3::Up()), 0.0f);
}

// A worker turns to a resource as seen from above.
inline Quat FacingFlat(Vec3 from, Vec3 to) {
    return YawToward({to.x - from.x, 0.0f, to.z - from.z});
}

} // namespace dh
