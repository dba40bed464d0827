#pragma once

#include "engine/nav/NavMeshBuilder.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace dh {

// One island model: its walkable ground, and the builder that turns the ground (with the
// pier and the deck floor once they are placed under the model) into the scene's
// navigation mesh.
class LevelIsland : public Component {
public:
    Ref<NavMeshBuilder> navMeshSurface; // the model's navigation-mesh builder, authored

    // Builds the navigation mesh from every walkable surface under the builder; without a
    // builder (logged) the mesh stays as it was.
    void Bake();
};

} // namespace dh
