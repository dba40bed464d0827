/*
 * Builds primitives whose smoothness depends on the `coarse` flag, while sizes and colours pass
 * through unchanged. Each maker first lowers its step or side count, then hands over to the
 * engine's mesh functions.
 */
#include "game/scene/looks/PartShapes.h"

#include "engine/render/Primitives.h"

#include <algorithm>

namespace dh {

int PartShapes::Steps(int detail) const {
    return coarse ? detail - 1 : detail;
}

// Halves rounding up: 8 sides become 4, 5 become 3, and 4 would become 2 but are held at 3.
int PartShapes::Sides(int sides) const {
    return coarse ? std::max((sides + 1) / 2, 3) : sides;
}

// One step is the least, so a coarse sphere of detail 1 stays as it was.
Mesh PartShapes::Sphere(float radius, int detail, Color color) const {
    return MakeSphere(radius, std::max(Steps(detail), 1), color);
}

Mesh PartShapes::Capsule(float radius, float height, int detail, Color color) const {
    return MakeCapsule(radius, height, std::max(Steps(detail), 1), color);
}

Mesh PartShapes::RoundedBox(Vec3 size, float radius, int detail, Color color) const {
    const int steps = Steps(detail);
    return steps < 1 ? MakeBox(size, color) : MakeRoundedBox(size, radius, steps, color);
}

Mesh PartShapes::Cylinder(float radius, float height, int sides, Color color) const {
    return MakeCylinder(radius, height, Sides(sides), color);
}

Mesh PartShapes::Cone(float radius, float height, int sides, Color color) const {
    return MakeCone(radius, height, Sides(sides), color);
}

} // namespace dh
