/*
 * Builds the world capsule as a segment between its cap centres plus a radius, taking scale as
 * absolute values so mirrored nodes keep positive sizes.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/scene/SceneNode.h"

namespace dh {

Volume CapsuleCollider::WorldVolume() const {
    const SceneNode& n = Node();
    Vec3 s = n.LossyScale();
    float sx = std::fabs(s.x);
    float sy = std::fabs(s.y);
    float sz = std::fabs(s.z);
    float along = sy;
    float across = std::max(sx, sz);
    Vec3 axis = Vec3::Up();
    if (direction == Direction::X) {
        along = sx;
        across = std::max(sy, sz);
        axis = Vec3::Right();
    } else if (direction == Direction::Z) {
        along = sz;
        across = std::max(sx, sy);
        axis = Vec3::Forward();
    }
    float r = std::max(0.0f, radius) * across;
    // Centre to cap centre: height 2, radius 0.5, scale 1 give 1 - 0.5 = 0.5.
    float half = std::max(0.0f, std::max(0.0f, height) * along * 0.5f - r);
    Vec3 c = n.TransformPoint(center);
    Vec3 dir = n.Rotation() * axis;
    return Volume::Capsule(c - dir * half, c + dir * half, r);
}

Collider::ShapeValues CapsuleCollider::Shape() const {
    // The axis is included so that changing it alone also makes PlacedVolume rebuild.
    return {center.x, center.y, center.z, radius, height, static_cast<float>(direction)};
}

} // namespace dh
