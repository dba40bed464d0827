#pragma once

#include "engine/math/Quat.h"
#include "engine/math/Ray.h"

#include <optional>

namespace dh {

// Axis-aligned box in world units: the cheap first test before any exact one.
struct Aabb {
    Vec3 min;
    Vec3 max;

    bool Overlaps(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
    // True when the ray meets the box within [0, maxDistance], its origin inside included.
    bool MeetsRay(const Ray& ray, float maxDistance) const;
};

// Where a ray enters the surface of a volume.
struct SurfaceHit {
    float distance = 0.0f; // along the ray, world units
    Vec3 normal;           // unit, pointing out of the volume
};

// A collider's shape placed in the world: a capsule (the points within a radius of a
// segment; a sphere when both ends coincide) or an oriented box.
class Volume {
public:
    static Volume Sphere(Vec3 center, float radius) { return Capsule(center, center, radius); }
    static Volume Capsule(Vec3 a, Vec3 b, float radius);
    static Volume Box(Vec3 center, Quat rotation, Vec3 halfExtents);

    Aabb Bounds() const;
    // The first entry of the ray into the volume within maxDistance. A ray that starts
    // inside gets none: it has no surface to enter.
    std::optional<SurfaceHit> Raycast(const Ray& ray, float maxDistance) const;
    // Surfaces that touch count as overlapping.
    static bool Overlap(const Volume& a, const Volume& b);

private:
    enum class Kind { Capsule, Box };
    Kind kind = Kind::Capsule;
    Vec3 a;              // capsule: first end of the segment; box: centre
    Vec3 b;              // capsule: second end of the segment
    float radius = 0.0f; // capsule, >= 0
    Quat rotation;       // box
    Vec3 halfExtents;    // box, each >= 0
};

} // namespace dh
