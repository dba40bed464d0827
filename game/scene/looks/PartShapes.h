#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/render/Mesh.h"

namespace dh {

// The curved primitives of a figure's parts, at full detail or coarse. A coarse figure
// has about a third of the triangles, for when it shows a few dozen pixels tall: its
// curves take a step less per quarter turn (a rounded box of one step becomes a plain
// box) and its round parts half their sides, at least three. Sizes and colours are the
// same at both, so the two looks keep one silhouette.
struct PartShapes {
    bool coarse = false;

    Mesh Sphere(float radius, int detail, Color color) const;
    Mesh Capsule(float radius, float height, int detail, Color color) const;
    Mesh RoundedBox(Vec3 size, float radius, int detail, Color color) const;
    Mesh Cylinder(float radius, float height, int sides, Color color) const;
    Mesh Cone(float radius, float height, int sides, Color color) const;

private:
    int Steps(int detail) const;
    int Sides(int sides) const;
};

} // namespace dh
