#pragma once

#include "engine/math/Color.h"
#include "engine/math/Mat4.h"

#include <cstdint>
#include <vector>

namespace dh {

// Axis-aligned box in the mesh's own space.
struct Bounds {
    Vec3 min;
    Vec3 max;

    Vec3 Center() const { return (min + max) * 0.5f; }
    Vec3 Size() const { return max - min; }
};

// Triangles with one normal and one colour per vertex. The primitives give every
// face its own vertices, so normals are face normals and the look stays faceted.
// Winding: for a triangle (a, b, c), Cross(b - a, c - a) points out of the surface.
// A mesh handed to the renderer is not changed afterwards (share it as
// shared_ptr<const Mesh>); build a new one instead.
struct Mesh {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;     // unit length, one per position
    std::vector<Color> colors;     // one per position
    std::vector<uint32_t> indices; // three per triangle

    size_t VertexCount() const { return positions.size(); }
    size_t TriangleCount() const { return indices.size() / 3; }
    bool Empty() const { return indices.empty(); }
    // Matching attribute counts, whole triangles and every index in range.
    bool IsValid() const;
    // Zero box for an empty mesh.
    Bounds ComputeBounds() const;

    // Adds `other` placed by `transform`; normals follow (inverse transpose) and a
    // mirroring transform flips the winding so faces keep pointing out.
    void Append(const Mesh& other, const Mat4& transform = Mat4::Identity());
    void SetColor(Color color);
};

} // namespace dh
