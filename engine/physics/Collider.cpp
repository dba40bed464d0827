#include "engine/physics/Collider.h"

#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"

namespace dh {

void Collider::OnEnable() {
    GetScene().System<Physics>().Add(*this);
}

void Collider::OnDisable() {
    if (world)
        world->Remove(*this);
}

} // namespace dh
