#pragma once

#include "engine/nav/NavMesh.h"
#include "engine/scene/Component.h"

#include <vector>

namespace dh {

// Walkable ground for the navigation mesh, in this node's local space: the mesh bake (NavMesh::Bake,
// NavMeshBuilder) collects every enabled surface under its root with the node's world placement.
// Flat or sloped; seen from above each area must have some size (walls are not walkable).
class NavSurface : public Component {
public:
    // A simple polygon (concave allowed, any winding) with holes inside it; y is the height at each
    // corner. Corners that do not lie in one plane give a surface of flat pieces between them.
    void AddPolygon(std::vector<Vec3> outline, std::vector<std::vector<Vec3>> holes = {});
    // A flat rectangle in the local x-z plane, sizeX by sizeZ, centred on `centre`.
    void AddRectangle(float sizeX, float sizeZ, Vec3 centre = {});

    const std::vector<NavArea>& Areas() const { return areas; }

private:
    std::vector<NavArea> areas;
};

} // namespace dh
