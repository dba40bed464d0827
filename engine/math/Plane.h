#pragma once

#include "engine/math/Ray.h"

#include <optional>

namespace dh {

// The points p with Dot(normal, p) + distance == 0.
struct Plane {
    Vec3 normal{0, 1, 0}; // unit length
    float distance = 0.0f;

    Plane() = default;
    Plane(Vec3 inNormal, Vec3 inPoint)
        : normal(inNormal.Normalized()), distance(-Vec3::Dot(normal, inPoint)) {}

    float SignedDistance(Vec3 p) const { return Vec3::Dot(normal, p) + distance; }

    // Distance along the ray to the plane; none when the ray is parallel to the
    // plane or the plane lies behind the ray's origin.
    std::optional<float> Raycast(const Ray& ray) const {
        float denom = Vec3::Dot(ray.direction, normal);
        if (std::fabs(denom) < 1e-7f)
            return std::nullopt;
        float t = -SignedDistance(ray.origin) / denom;
        if (t < 0.0f)
            return std::nullopt;
        return t;
    }
};

} // namespace dh
