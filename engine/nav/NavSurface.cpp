/*
 * Appends outlines, rectangles included, to one list that a later bake reads.
 */
#include "engine/nav/NavSurface.h"

#include <utility>

namespace dh {

void NavSurface::AddPolygon(std::vector<Vec3> outline, std::vector<std::vector<Vec3>> holes) {
    areas.push_back({std::move(outline), std::move(holes)});
}

void NavSurface::AddRectangle(float sizeX, float sizeZ, Vec3 centre) {
    // Half extents: sizes 4 and 2 reach 2 and 1 either side of the centre.
    float hx = sizeX * 0.5f, hz = sizeZ * 0.5f;
    AddPolygon({centre + Vec3{-hx, 0, -hz}, centre + Vec3{hx, 0, -hz}, centre + Vec3{hx, 0, hz},
                centre + Vec3{-hx, 0, hz}});
}

} // namespace dh
