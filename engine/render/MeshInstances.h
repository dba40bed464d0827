#pragma once

#include "engine/render/DrawList.h"

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace dh {

// A frame's mesh draws as instanced runs: every solid copy of one mesh in one run, so
// that a crowd of units costs a draw per part rather than a draw per unit. Private to the
// renderer; kept from frame to frame so that a frame allocates nothing once warm.
class MeshInstances {
public:
    // Per instance: the model matrix (16 floats, column-major), its normal matrix (9,
    // column-major) and the tint with the opacity in its alpha (4).
    static constexpr int FLOATS = 29;

    struct Run {
        const MeshDraw* first = nullptr; // its mesh is the run's mesh
        uint32_t start = 0;              // first instance in Data()
        uint32_t count = 0;
    };

    // `solid` in list order; `blended` in the order they are to be drawn, far first, each
    // a run of its own. Runs of solid meshes come in the order of each mesh's first draw,
    // and the copies of a mesh keep their list order, so that where two faces lie exactly
    // on one another the same one wins as when each copy was drawn by itself.
    void Build(std::span<const MeshDraw* const> solid, std::span<const MeshDraw* const> blended);

    const std::vector<float>& Data() const { return data; }
    const std::vector<Run>& SolidRuns() const { return solidRuns; }
    const std::vector<Run>& BlendedRuns() const { return blendedRuns; }

private:
    void Append(const MeshDraw& d);

    std::vector<std::pair<const Mesh*, uint32_t>> byMesh; // mesh, index in `solid`
    std::vector<float> data;
    std::vector<Run> solidRuns;
    std::vector<Run> blendedRuns;
};

} // namespace dh
