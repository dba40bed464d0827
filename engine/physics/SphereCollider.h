#pragma once

#include "engine/physics/Collider.h"

namespace dh {

// A ball. Its radius grows with the largest of the node's scale components, so it
// stays a ball under non-uniform scale.
class SphereCollider final : public Collider {
public:
    Vec3 center;         // in the node's local space
    float radius = 0.5f; // local units, >= 0 (negative reads as 0)

    Volume WorldVolume() const override;

protected:
    ShapeValues Shape() const override;
};

} // namespace dh
