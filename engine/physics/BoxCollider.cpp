/*
 * Turns the local centre and size into a world volume, and lists those six values so PlacedVolume
 * notices edits.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/scene/SceneNode.h"

namespace dh {

Volume BoxCollider::WorldVolume() const {
    const SceneNode& n = Node();
    return Volume::Box(n.TransformPoint(center), n.Rotation(), Vec3::Scale(size, n.LossyScale()) * 0.5f);
}

Collider::ShapeValues BoxCollider::Shape() const {
    return {center.x, center.y, center.z, size.x, size.y, size.z};
}

} // namespace dh
