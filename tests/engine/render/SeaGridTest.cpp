/*
 * Checks that the sea grid's indices hold the full set of triangles, and that a view-projection
 * matrix selects sensible parts of them. The first test compares sorted lists, so the order in
 * which the grid stores its triangles does not matter. The second adds up the index counts of the
 * ranges returned for three cameras.
 */
#include "engine/render/SeaGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace dh {
namespace {

using Triangle = std::array<uint32_t, 3>;

// Sorts whole triangles but leaves the indices inside each one alone, so a flipped winding still
// shows as a mismatch.
std::vector<Triangle> Triangles(const std::vector<uint32_t>& indices) {
    std::vector<Triangle> out;
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
        out.push_back({indices[i], indices[i + 1], indices[i + 2]});
    std::sort(out.begin(), out.end());
    return out;
}

TEST(SeaGrid, TilesHoldEveryCellOnceWithItsWinding) {
    SeaGrid grid(200.0f);
    ASSERT_EQ(grid.offsets.size(), static_cast<size_t>(SeaGrid::CELLS + 1) * (SeaGrid::CELLS + 1) * 2);
    std::vector<uint32_t> rowByRow;
    const uint32_t row = SeaGrid::CELLS + 1;
    for (uint32_t j = 0; j < SeaGrid::CELLS; ++j)
        for (uint32_t i = 0; i < SeaGrid::CELLS; ++i) {
            uint32_t a = j * row + i, b = a + 1, c = a + row, d = c + 1;
            rowByRow.insert(rowByRow.end(), {a, b, d, a, d, c});
        }
    EXPECT_EQ(Triangles(grid.indices), Triangles(rowByRow));
    // The grid reaches its extent on both sides.
    EXPECT_FLOAT_EQ(grid.offsets.front(), -200.0f);
    EXPECT_FLOAT_EQ(grid.offsets.back(), 200.0f);
}

TEST(SeaGrid, OnlyTilesInViewAreDrawn) {
    SeaGrid grid(100.0f);
    Mat4 wide = Mat4::Perspective(90.0f, 1.0f, 0.5f, 1000.0f);
    auto view = [&](Vec3 eye, Quat look) { return wide * Mat4::RigidInverse(eye, look); };
    auto indicesDrawn = [&](const Mat4& viewProjection) {
        std::vector<SeaGrid::Range> ranges;
        grid.VisibleRanges(viewProjection, 0, 0, 0, 1, ranges);
        uint32_t total = 0;
        for (size_t i = 0; i < ranges.size(); ++i) {
            total += ranges[i].count;
            if (i > 0) { // neighbours are joined
                // Strictly greater, because a range starting exactly where the last one ended
                // counts as not joined, and an earlier start would overlap it.
                EXPECT_GT(ranges[i].first, ranges[i - 1].first + ranges[i - 1].count);
            }
        }
        return total;
    };
    const auto all = static_cast<uint32_t>(grid.indices.size());
    // From high above, looking down: all of it.
    EXPECT_EQ(indicesDrawn(view({0, 500, 0}, Quat::Euler(90, 0, 0))), all);
    // Looking up at the sky: none.
    EXPECT_EQ(indicesDrawn(view({0, 5, 0}, Quat::Euler(-90, 0, 0))), 0u);
    // Low over the water looking along +z: some, never the half behind.
    uint32_t ahead = indicesDrawn(view({0, 5, 0}, Quat::Euler(30, 0, 0)));
    EXPECT_GT(ahead, 0u);
    // The limit is five eighths of the grid: half lies behind the eye, and the extra eighth leaves
    // room for tiles reaching across the middle.
    EXPECT_LT(ahead, all / 2 + all / 8);
}

} // namespace
} // namespace dh
