/*
 * Cuts an outline into triangles in stages. TriangulatePolygon reduces it to a ring of needed
 * corners, rejects rings that are too small, flat or crossing, turns the ring counter-clockwise
 * and clips ears until three corners remain. The ring holds indices into the outline throughout,
 * so the result refers to the caller's own points.
 */
#include "engine/render/Triangulate.h"

#include <cmath>

namespace dh {
namespace {

// Orientation of c against the line a -> b: > 0 left, < 0 right.
float Orient(Vec2 a, Vec2 b, Vec2 c) {
    return Vec2::Cross(b - a, c - a);
}

// Touching does not count as crossing: a shared end point gives a zero orientation, so
// neighbouring edges pass.
bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    float d1 = Orient(a, b, c), d2 = Orient(a, b, d), d3 = Orient(c, d, a), d4 = Orient(c, d, b);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

// Expects a, b, c counter-clockwise; a point on an edge counts as inside.
bool InsideOrOnTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Orient(a, b, p) >= 0 && Orient(b, c, p) >= 0 && Orient(c, a, p) >= 0;
}

} // namespace

// The modulo adds the closing edge. A unit square gives 2, or -2 when clockwise.
float SignedArea2(std::span<const Vec2> outline) {
    float sum = 0;
    for (size_t i = 0; i < outline.size(); ++i)
        sum += Vec2::Cross(outline[i], outline[(i + 1) % outline.size()]);
    return sum;
}

std::optional<std::vector<uint32_t>> TriangulatePolygon(std::span<const Vec2> outline) {
    // Corners that matter: no repeats, no straight-through points.
    std::vector<uint32_t> ring;
    for (uint32_t i = 0; i < outline.size(); ++i)
        if (ring.empty() || (outline[i] - outline[ring.back()]).SqrLength() > 1e-12f)
            ring.push_back(i);
    while (ring.size() > 1 && (outline[ring.front()] - outline[ring.back()]).SqrLength() <= 1e-12f)
        ring.pop_back();
    // Erasing a corner can straighten its neighbour, and the pass skips the corner that moves into
    // its place, so passes repeat until one removes nothing.
    for (bool removed = true; removed && ring.size() >= 3;) {
        removed = false;
        for (size_t i = 0; i < ring.size() && ring.size() >= 3; ++i) {
            Vec2 a = outline[ring[(i + ring.size() - 1) % ring.size()]];
            Vec2 b = outline[ring[i]];
            Vec2 c = outline[ring[(i + 1) % ring.size()]];
            float scale = std::max((b - a).SqrLength(), (c - b).SqrLength());
            // The tolerance grows with the longer edge, so the outline's scale does not matter.
            // The dot product keeps spikes, where the path doubles back on itself.
            if (std::fabs(Orient(a, b, c)) <= 1e-6f * scale && Vec2::Dot(b - a, c - b) > 0) {
                ring.erase(ring.begin() + static_cast<long>(i));
                removed = true;
            }
        }
    }
    if (ring.size() < 3)
        return std::nullopt;

    std::vector<Vec2> pts;
    for (uint32_t i : ring)
        pts.push_back(outline[i]);
    float area2 = SignedArea2(pts);
    if (std::fabs(area2) < 1e-9f)
        return std::nullopt;
    for (size_t i = 0; i < pts.size(); ++i)
        for (size_t j = i + 1; j < pts.size(); ++j)
            if (SegmentsCross(pts[i], pts[(i + 1) % pts.size()], pts[j], pts[(j + 1) % pts.size()]))
                return std::nullopt;
    // The ear test below takes a positive turn as convex, which holds only for a counter-clockwise
    // ring.
    if (area2 < 0)
        std::reverse(ring.begin(), ring.end());

    std::vector<uint32_t> out;
    // n corners make n - 2 triangles: 5 corners give 3 triangles, 9 indices.
    out.reserve((ring.size() - 2) * 3);
    while (ring.size() > 3) {
        bool clipped = false;
        for (size_t i = 0; i < ring.size(); ++i) {
            size_t ip = (i + ring.size() - 1) % ring.size(), in = (i + 1) % ring.size();
            Vec2 a = outline[ring[ip]], b = outline[ring[i]], c = outline[ring[in]];
            if (Orient(a, b, c) <= 0)
                continue; // reflex corner: not an ear
            bool blocked = false;
            for (size_t k = 0; k < ring.size() && !blocked; ++k) {
                if (k == ip || k == i || k == in)
                    continue;
                Vec2 p = outline[ring[k]];
                // A corner shared by position (a pinch point) does not block.
                if (p == a || p == b || p == c)
                    continue;
                blocked = InsideOrOnTriangle(p, a, b, c);
            }
            if (blocked)
                continue;
            out.insert(out.end(), {ring[ip], ring[i], ring[in]});
            ring.erase(ring.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        // With no ear left to cut the loop would never end, so the whole outline is refused.
        if (!clipped)
            return std::nullopt;
    }
    out.insert(out.end(), {ring[0], ring[1], ring[2]});
    return out;
}

} // namespace dh
