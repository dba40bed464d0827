#pragma once

#include "engine/physics/Collider.h"

namespace dh {

// A box aligned with its node's axes: it turns with the node and scales per axis.
class BoxCollider final : public Collider {
public:
    Vec3 center;             // in the node's local space
    Vec3 size = Vec3::One(); // full edge lengths in local units; the sign is ignored

    Volume WorldVolume() const override;

protected:
    ShapeValues Shape() const override;
};

} // namespace dh
