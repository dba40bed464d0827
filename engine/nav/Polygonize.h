#pragma once

// Private to engine/nav: turns authored walkable outlines into the convex pieces the mesh is made of.

#include "engine/math/Vec3.h"

#include <string>
#include <vector>

namespace dh {

// A closed loop of corners; the plan view (x, z) gives its shape, y the height at each corner.
using NavRing = std::vector<Vec3>;

struct ConvexSplit {
    // Convex pieces, counter-clockwise seen from above (x to the right, z up the page). Each piece lies
    // in one plane, so heights inside it are exact.
    std::vector<NavRing> pieces;
    std::string problem; // empty when the whole outline was used
};

// Splits a simple polygon (any winding) with holes inside it into convex pieces.
ConvexSplit SplitIntoConvex(const NavRing& outline, const std::vector<NavRing>& holes);

// Twice the signed plan-view area: positive for counter-clockwise loops.
float SignedArea2(const NavRing& ring);

} // namespace dh
