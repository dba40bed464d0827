#pragma once

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

#include <vector>

namespace dh {

// A smooth path through control points, for laying out levels. The path runs through
// every point in order (a centripetal Catmull-Rom curve, which makes no loops or cusps
// between points however unevenly they are spaced) and its parameter measures distance
// along the path: 0 at the first point, 1 at the last, 0.5 halfway along, so evenly
// spaced parameters give evenly spaced places.
//
// A control point is only a position: the shape between points follows from the
// neighbours, so a new point needs nothing more.
class Spline : public Component {
public:
    // Control points in this node's local space, in path order.
    const std::vector<Vec3>& Points() const { return points; }
    void SetPoints(std::vector<Vec3> localPoints) { points = std::move(localPoints); }
    // Control points in world space.
    std::vector<Vec3> WorldPoints() const;
    void SetWorldPoints(const std::vector<Vec3>& worldPoints);

    // The world position at parameter t, clamped to [0, 1]. With no points, the node's
    // own position; with one, that point. Distance is measured in the node's local units.
    Vec3 EvaluatePosition(float t) const;

private:
    std::vector<Vec3> points;
};

} // namespace dh
