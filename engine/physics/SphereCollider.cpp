/*
 * Places a ball in the world from its node's current transform, and lists the local values that
 * define it.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/scene/SceneNode.h"

namespace dh {

Volume SphereCollider::WorldVolume() const {
    const SceneNode& n = Node();
    Vec3 s = n.LossyScale();
    // Scale (1, -3, 2) gives 3, so a radius of 0.5 becomes 1.5.
    float grow = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return Volume::Sphere(n.TransformPoint(center), std::max(0.0f, radius) * grow);
}

Collider::ShapeValues SphereCollider::Shape() const {
    return {center.x, center.y, center.z, radius, 0.0f, 0.0f};
}

} // namespace dh
