#include "game/fx/Rotator.h"

#include "engine/scene/Scene.h"

namespace dh {

void Rotator::OnStart() {
    tr = &Node();
}

void Rotator::OnUpdate() {
    if (!tr)
        return;
    float dt = GetScene().Clock().deltaTime;
    // On the right, so that the spin axes turn with the node.
    tr->SetRotation(tr->Rotation() * Quat::Euler(speedRot * dt));
}

} // namespace dh
