#pragma once

#include "engine/math/Mat4.h"

#include <cstdint>
#include <vector>

namespace dh {

// The sea's grid round the camera, dense near it and coarse towards the fog, where
// nothing can be seen of it any more; its triangles are stored tile by tile so that the
// tiles out of sight can be left out of the draw. Private to the renderer.
struct SeaGrid {
    static constexpr int CELLS = 160; // per side
    static constexpr int TILES = 16;  // per side; CELLS is a multiple of it

    // A stretch of `indices` to draw: `first` and `count` in indices.
    struct Range {
        uint32_t first = 0;
        uint32_t count = 0;
    };

    float extent = 0.0f;           // world units from the centre to each edge, > 0
    std::vector<float> offsets;    // x, z from the centre per vertex, (CELLS + 1)^2 of them
    std::vector<uint32_t> indices; // tile after tile, rows of tiles from -z

    explicit SeaGrid(float extent);

    // The stretches of tiles that can show in `viewProjection`, neighbours joined, for a
    // grid centred at (centreX, centreZ) whose waves stay within `level` +- `waveHeight`.
    void VisibleRanges(const Mat4& viewProjection, float centreX, float centreZ, float level,
                       float waveHeight, std::vector<Range>& out) const;
};

} // namespace dh
