/*
 * Turns the scene's mesh renderers into draws with a world matrix, a tint and an opacity.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/scene/Scene.h"

namespace dh {

void CollectMeshDraws(const Scene& scene, std::vector<MeshDraw>& out) {
    for (const MeshRenderer* r : scene.ComponentsOfKind<MeshRenderer>()) {
        // The negated comparison also drops a NaN opacity. An empty main mesh skips the renderer
        // even if it has a coarse one.
        if (!r->IsActiveAndEnabled() || !r->mesh || r->mesh->Empty() || !(r->opacity > 0.0f))
            continue;
        const bool coarse = r->coarseMesh && !r->coarseMesh->Empty() && r->detail && r->detail->Coarse();
        const SceneNode& node = r->Node();
        out.push_back({coarse ? r->coarseMesh : r->mesh,
                       Mat4::TRS(node.Position(), node.Rotation(), node.LossyScale()), r->color,
                       std::min(r->opacity, 1.0f), r->castsBlobShadow});
    }
}

} // namespace dh
