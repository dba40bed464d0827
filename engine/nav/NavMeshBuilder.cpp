/*
 * Hands its own node and settings to Navigation, which replaces the active mesh.
 */
#include "engine/nav/NavMeshBuilder.h"

#include "engine/nav/Navigation.h"
#include "engine/scene/Scene.h"

namespace dh {

void NavMeshBuilder::Bake() {
    GetScene().System<Navigation>().Bake(Node(), settings);
}

} // namespace dh
