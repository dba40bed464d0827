#pragma once

#include "engine/physics/Collider.h"

namespace dh {

// A cylinder with a hemisphere on each end, along one of the node's axes. The height
// scales with the node's scale on that axis, the radius with the larger of the other two.
class CapsuleCollider final : public Collider {
public:
    enum class Direction { X, Y, Z };

    Vec3 center;         // in the node's local space
    float radius = 0.5f; // local units, >= 0 (negative reads as 0)
    float height = 2.0f; // end to end, caps included, local units; below 2 * radius it is a ball
    Direction direction = Direction::Y; // the node axis the capsule lies along

    Volume WorldVolume() const override;

protected:
    ShapeValues Shape() const override;
};

} // namespace dh
