#pragma once

#include "engine/nav/NavMesh.h"
#include "engine/scene/Component.h"

namespace dh {

// The root of a navigation mesh: Bake() collects the NavSurfaces on this node and under it (island
// ground, pier, deck floor...) and makes the result the scene's active mesh (Navigation).
class NavMeshBuilder : public Component {
public:
    NavBakeSettings settings;

    void Bake();
};

} // namespace dh
