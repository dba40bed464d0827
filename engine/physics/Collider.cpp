#include "engine/physics/Collider.h"

#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneNode.h"

#include <atomic>

namespace dh {

namespace {

uint64_t NextPlacedStamp() {
    static std::atomic<uint64_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed) + 1;
}

} // namespace

const Collider::Placed& Collider::PlacedVolume() const {
    uint64_t version = Node().PlacementVersion();
    ShapeValues shape = Shape();
    // A value that is not a number never equals itself, so such a shape is worked out each time.
    if (version != placedAt || shape != placedShape) {
        placed.volume = WorldVolume();
        placed.bounds = placed.volume.Bounds();
        placedAt = version;
        placedShape = shape;
        placedStamp = NextPlacedStamp();
    }
    return placed;
}

void Collider::OnEnable() {
    GetScene().System<Physics>().Add(*this);
}

void Collider::OnDisable() {
    if (world)
        world->Remove(*this);
}

} // namespace dh
