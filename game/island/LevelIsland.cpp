/*
 * Passes a bake request on to the authored builder, or logs the model's node name when there is
 * none.
 */
#include "game/island/LevelIsland.h"

#include "engine/log/Log.h"
#include "engine/scene/SceneNode.h"

namespace dh {

void LevelIsland::Bake() {
    if (NavMeshBuilder* builder = navMeshSurface.Get())
        builder->Bake();
    else
        LogTagged("island", "island model " + Node().Name() + " has no navigation-mesh builder");
}

} // namespace dh
