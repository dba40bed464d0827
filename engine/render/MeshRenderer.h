#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/LevelOfDetail.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <vector>

namespace dh {

class Scene;

// Draws a mesh at its node's world placement.
class MeshRenderer : public Component {
public:
    std::shared_ptr<const Mesh> mesh; // none draws nothing
    // Drawn instead of `mesh` while `detail` finds its figure small on screen; none
    // (or no `detail`) always draws `mesh`, which stays the part's shape for everything else.
    std::shared_ptr<const Mesh> coarseMesh;
    Ref<const LevelOfDetail> detail;
    Color color = Color::White(); // multiplies the mesh's vertex colours
    float opacity = 1.0f;         // 0 to 1; 0 draws nothing
    bool castsBlobShadow = false; // units and resources stand on a soft shadow
};

// Adds a draw for every enabled mesh renderer on an active node that has something to
// show (see Scene::ComponentsOfKind for the order), in the detail its level of detail
// chose last (ChooseDetailLevels).
void CollectMeshDraws(const Scene& scene, std::vector<MeshDraw>& out);

} // namespace dh
