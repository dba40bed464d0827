/*
 * Builds one warped square of vertices and triangles, then picks for each view the index ranges
 * whose tiles may show. The constructor stores indices tile after tile, and VisibleRanges turns a
 * tile's place in that order into an offset. Both take positions from Warp, so a change to the
 * warp or the tile order must reach both, or the wrong tiles are left out.
 */
#include "engine/render/SeaGrid.h"

#include <cmath>

namespace dh {
namespace {

// 160 / 16 = 10 cells along a tile's side, hence 10 * 10 * 6 = 600 indices per tile.
constexpr int CELLS_PER_TILE = SeaGrid::CELLS / SeaGrid::TILES;
constexpr uint32_t INDICES_PER_TILE = CELLS_PER_TILE * CELLS_PER_TILE * 6;

// A grid line's offset from the centre: squared, so that the cells grow away from it.
float Warp(int line, float extent) {
    float g = -1.0f + 2.0f * static_cast<float>(line) / SeaGrid::CELLS;
    return std::copysign(g * g, g) * extent;
}

// Whether the box lies wholly beyond one plane of the view, so none of it can show.
bool OutsideView(const Mat4& viewProjection, float x0, float x1, float y0, float y1, float z0, float z1) {
    // Counts, per clip plane, the corners beyond it. A box is dropped only if all eight lie beyond
    // the same plane; one that misses the view diagonally may be kept, which costs a draw but
    // leaves no hole.
    int outside[6] = {};
    for (int k = 0; k < 8; ++k) {
        float c[4];
        viewProjection.Transform({k & 1 ? x1 : x0, k & 2 ? y1 : y0, k & 4 ? z1 : z0}, c);
        outside[0] += c[0] < -c[3];
        outside[1] += c[0] > c[3];
        outside[2] += c[1] < -c[3];
        outside[3] += c[1] > c[3];
        outside[4] += c[2] < -c[3];
        outside[5] += c[2] > c[3];
    }
    for (int n : outside)
        if (n == 8)
            return true;
    return false;
}

} // namespace

SeaGrid::SeaGrid(float e) : extent(e) {
    offsets.reserve(static_cast<size_t>(CELLS + 1) * (CELLS + 1) * 2);
    for (int j = 0; j <= CELLS; ++j)
        for (int i = 0; i <= CELLS; ++i)
            offsets.insert(offsets.end(), {Warp(i, extent), Warp(j, extent)});
    indices.reserve(static_cast<size_t>(TILES) * TILES * INDICES_PER_TILE);
    const uint32_t row = CELLS + 1;
    for (int tj = 0; tj < TILES; ++tj)
        for (int ti = 0; ti < TILES; ++ti)
            for (uint32_t j = tj * CELLS_PER_TILE; j < static_cast<uint32_t>((tj + 1) * CELLS_PER_TILE); ++j)
                for (uint32_t i = ti * CELLS_PER_TILE; i < static_cast<uint32_t>((ti + 1) * CELLS_PER_TILE);
                     ++i) {
                    // The cell's corners, b one step along x and c one along z. The first cell
                    // gives 0, 1, 162 and 0, 162, 161.
                    uint32_t a = j * row + i, b = a + 1, c = a + row, d = c + 1;
                    indices.insert(indices.end(), {a, b, d, a, d, c});
                }
}

void SeaGrid::VisibleRanges(const Mat4& viewProjection, float centreX, float centreZ, float level,
                            float waveHeight, std::vector<Range>& out) const {
    out.clear();
    for (int tj = 0; tj < TILES; ++tj)
        for (int ti = 0; ti < TILES; ++ti) {
            float x0 = centreX + Warp(ti * CELLS_PER_TILE, extent);
            float x1 = centreX + Warp((ti + 1) * CELLS_PER_TILE, extent);
            float z0 = centreZ + Warp(tj * CELLS_PER_TILE, extent);
            float z1 = centreZ + Warp((tj + 1) * CELLS_PER_TILE, extent);
            if (OutsideView(viewProjection, x0, x1, level - waveHeight, level + waveHeight, z0, z1))
                continue;
            auto first = static_cast<uint32_t>(tj * TILES + ti) * INDICES_PER_TILE;
            // Ranges also join across rows of tiles: tile 15 ends at index 9600, where tile 16
            // starts.
            if (!out.empty() && out.back().first + out.back().count == first)
                out.back().count += INDICES_PER_TILE;
            else
                out.push_back({first, INDICES_PER_TILE});
        }
}

} // namespace dh
