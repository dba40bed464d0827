/*
 * Groups a frame's solid draws by mesh and packs each draw's matrices and tint into one float
 * array. Build sorts pairs of mesh and list index, cuts them into runs, puts the runs back in list
 * order and writes their instances, then adds the blended draws behind them.
 */
#include "engine/render/MeshInstances.h"

#include "engine/render/NormalMatrix.h"

#include <algorithm>

namespace dh {

void MeshInstances::Append(const MeshDraw& d) {
    data.insert(data.end(), std::begin(d.world.m), std::end(d.world.m));
    std::array<float, 9> normal = NormalMatrix(d.world);
    data.insert(data.end(), normal.begin(), normal.end());
    data.insert(data.end(), {d.color.r, d.color.g, d.color.b, d.color.a * std::min(d.opacity, 1.0f)});
}

void MeshInstances::Build(std::span<const MeshDraw* const> solid, std::span<const MeshDraw* const> blended) {
    byMesh.clear();
    data.clear();
    solidRuns.clear();
    blendedRuns.clear();
    for (uint32_t i = 0; i < solid.size(); ++i)
        byMesh.push_back({solid[i]->mesh.get(), i});
    std::sort(byMesh.begin(), byMesh.end());
    // A run first holds the index of its mesh's first draw in `start`, to be put in order.
    for (size_t i = 0; i < byMesh.size(); ++i) {
        // Within a mesh the pairs sort by index, so a group opens with its earliest draw. Solid A,
        // B, A gives A with start 0 and count 2, then B with start 1 and count 1.
        if (i == 0 || byMesh[i].first != byMesh[i - 1].first)
            solidRuns.push_back({solid[byMesh[i].second], byMesh[i].second, 0});
        ++solidRuns.back().count;
    }
    std::sort(solidRuns.begin(), solidRuns.end(),
              [](const Run& a, const Run& b) { return a.start < b.start; });
    uint32_t instance = 0;
    for (Run& run : solidRuns) {
        // Mesh and first index together name the group's first pair, and its copies follow it.
        // This has to read `start` before it is overwritten with the instance number.
        auto copies =
            std::lower_bound(byMesh.begin(), byMesh.end(), std::pair{run.first->mesh.get(), run.start});
        for (uint32_t k = 0; k < run.count; ++k)
            Append(*solid[copies[k].second]);
        run.start = instance;
        instance += run.count;
    }
    for (const MeshDraw* d : blended) {
        Append(*d);
        blendedRuns.push_back({d, instance++, 1});
    }
}

} // namespace dh
