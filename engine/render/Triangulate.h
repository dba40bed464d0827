#pragma once

#include "engine/math/Vec2.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace dh {

// Twice the signed area of a closed outline: positive when counter-clockwise
// (x right, y up).
float SignedArea2(std::span<const Vec2> outline);

// Splits a simple polygon (convex or concave, either winding, no repeated closing
// point needed) into triangles by ear clipping. Returns indices into `outline`, three
// per triangle, each triangle counter-clockwise. None when the outline has fewer than
// three distinct corners, no area, or crosses itself. Repeated and collinear points are
// allowed; they are skipped.
std::optional<std::vector<uint32_t>> TriangulatePolygon(std::span<const Vec2> outline);

} // namespace dh
