#pragma once

#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace dh {

class Scene;

// Draws a mesh at its node's world placement.
class MeshRenderer : public Component {
public:
    std::shared_ptr<const Mesh> mesh; // none draws nothing
    Color color = Color::White();     // multiplies the mesh's vertex colours
    float opacity = 1.0f;             // 0 to 1; 0 draws nothing
    bool castsBlobShadow = false;     // units and resources stand on a soft shadow
};

// Adds a draw for every enabled mesh renderer on an active node that has something to
// show (see Scene::ComponentsOfKind for the order).
void CollectMeshDraws(const Scene& scene, std::vector<MeshDraw>& out);

} // namespace dh
