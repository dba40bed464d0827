#pragma once

#include "engine/math/Vec2.h"

#include <vector>

namespace dh {

// Poisson-disk sampling in a rectangle: random points no two of which are closer than
// a radius, grown from the centre until no more fit.
class RandomPointsInArea {
public:
    // Points in [0, w) x [0, h) for sampleRegionSize (w, h), pairwise at least `radius`
    // apart, in acceptance order; each accepted point is tried for up to
    // `numSamplesBeforeRejection` neighbours. The centre seeds the growth but is not a
    // result. A radius or a region side that is not positive gives an empty list (logged).
    static std::vector<Vec2> GeneratePoints(float radius, Vec2 sampleRegionSize,
                                            int numSamplesBeforeRejection);

private:
    struct Grid;
    static bool IsValid(Vec2 candidate, Vec2 sampleRegionSize, float cellSize, float radius,
                        const std::vector<Vec2>& points, const Grid& grid);
};

} // namespace dh
