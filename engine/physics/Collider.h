#pragma once

#include "engine/physics/Volume.h"
#include "engine/scene/Component.h"

#include <array>
#include <cstdint>

namespace dh {

class Physics;

// Base of the shapes that take part in trigger events and ray casts. A collider takes
// part while it is enabled and its node is active in the hierarchy; its node's layer
// decides which ray casts see it, its node's tag is what trigger handlers compare.
// Placement, rotation and scale come from the node (scale: see each shape).
class Collider : public Component {
public:
    // A volume that reports overlaps (OnTriggerEnter / Stay / Exit) to both nodes.
    bool isTrigger = false;
    // Set on colliders that stay where they are built (trees, rocks). Two of them never
    // report an overlap to each other, so that many standing together cost no more than
    // the ones that move among them.
    bool isStatic = false;

    // The shape where the node stands now.
    virtual Volume WorldVolume() const = 0;

    // The same with its bounds, worked out again only after the node moved or the shape's
    // values changed: most colliders stand still from one step to the next.
    struct Placed {
        Volume volume;
        Aabb bounds;
    };
    const Placed& PlacedVolume() const;

    void OnEnable() final;
    void OnDisable() final;

protected:
    // The shape's own values (centre, sizes, axis), in any fixed order; unused entries 0.
    using ShapeValues = std::array<float, 6>;
    virtual ShapeValues Shape() const = 0;

private:
    friend class Physics;
    Physics* world = nullptr; // set while registered
    mutable Placed placed;
    mutable uint64_t placedAt = 0; // the node's placement version; 0: never worked out
    mutable ShapeValues placedShape{};
    // Names the kept volume: a fresh number, never used before, whenever it is worked out again.
    mutable uint64_t placedStamp = 0;
    uint64_t sweptIn = 0; // the physics step that last swept it; 0: none
    size_t sweptRank = 0; // its place in that sweep's order
};

} // namespace dh
