/*
 * Checks, measures and joins triangle meshes held as parallel vertex arrays plus an index list.
 * Append runs IsValid on the incoming mesh before it reads normals and colours by position index,
 * then adds the copy behind the vertices already here, so many placed parts can end up in one
 * mesh.
 */
#include "engine/render/Mesh.h"

#include "engine/log/Log.h"
#include "engine/render/NormalMatrix.h"

namespace dh {

bool Mesh::IsValid() const {
    if (normals.size() != positions.size() || colors.size() != positions.size() || indices.size() % 3 != 0)
        return false;
    for (uint32_t i : indices)
        if (i >= positions.size())
            return false;
    return true;
}

Bounds Mesh::ComputeBounds() const {
    if (positions.empty())
        return {};
    // Starts from a real point; a box started at zero would take in the origin as well.
    Bounds b{positions[0], positions[0]};
    for (Vec3 p : positions) {
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z)};
    }
    return b;
}

void Mesh::Append(const Mesh& other, const Mat4& transform) {
    if (!other.IsValid()) {
        LogTagged("render", "Append: skipped a malformed mesh");
        return;
    }
    // Incoming indices count from the other mesh's first vertex: with 10 vertices already here,
    // its index 2 becomes 12.
    auto base = static_cast<uint32_t>(positions.size());
    std::array<float, 9> n = NormalMatrix(transform);
    for (size_t i = 0; i < other.positions.size(); ++i) {
        positions.push_back(transform.MultiplyPoint3x4(other.positions[i]));
        Vec3 v = other.normals[i];
        normals.push_back(Vec3{n[0] * v.x + n[3] * v.y + n[6] * v.z, n[1] * v.x + n[4] * v.y + n[7] * v.z,
                               n[2] * v.x + n[5] * v.y + n[8] * v.z}
                              .Normalized());
        colors.push_back(other.colors[i]);
    }
    bool mirrored = LinearDeterminant(transform) < 0.0f;
    for (size_t t = 0; t + 2 < other.indices.size(); t += 3) {
        indices.push_back(base + other.indices[t]);
        indices.push_back(base + other.indices[mirrored ? t + 2 : t + 1]);
        indices.push_back(base + other.indices[mirrored ? t + 1 : t + 2]);
    }
}

// Sizes the colours to the positions, so call it once the vertices are in place.
void Mesh::SetColor(Color color) {
    colors.assign(positions.size(), color);
}

} // namespace dh
