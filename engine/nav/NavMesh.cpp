#include "engine/nav/NavMesh.h"

#include <algorithm>
#include <cmath>

namespace dh {

namespace {

// Plan-view slack for "inside a polygon": points on an edge belong to both sides.
constexpr float INSIDE_EPSILON = 1e-5f;
// Most polygons one walk step looks at; a step never spans more than a few.
constexpr size_t MAX_WALK_POLYGONS = 32;

float Cross2(Vec3 o, Vec3 a, Vec3 b) {
    return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
}

float PlanDistanceSq(Vec3 a, Vec3 b) {
    return (a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z);
}

// Nearest point to p on segment ab in plan view, with the height taken along the segment.
Vec3 ClosestOnSegmentPlan(Vec3 p, Vec3 a, Vec3 b) {
    float dx = b.x - a.x, dz = b.z - a.z;
    float len = dx * dx + dz * dz;
    float t = len > 0.0f ? Clamp01(((p.x - a.x) * dx + (p.z - a.z) * dz) / len) : 0.0f;
    return Vec3::LerpUnclamped(a, b, t);
}

float SegmentDistanceSqPlan(Vec3 p, Vec3 a, Vec3 b) {
    return PlanDistanceSq(p, ClosestOnSegmentPlan(p, a, b));
}

// Nearest point of triangle abc to p in 3D (Voronoi regions of the corners, edges and face).
Vec3 ClosestOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c) {
    Vec3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = Vec3::Dot(ab, ap), d2 = Vec3::Dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f)
        return a;
    Vec3 bp = p - b;
    float d3 = Vec3::Dot(ab, bp), d4 = Vec3::Dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3)
        return b;
    float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f)
        return a + ab * (d1 / (d1 - d3));
    Vec3 cp = p - c;
    float d5 = Vec3::Dot(ab, cp), d6 = Vec3::Dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6)
        return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f)
        return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

float BoundsDistanceSq(Vec3 p, Vec3 lo, Vec3 hi) {
    float dx = std::max({lo.x - p.x, 0.0f, p.x - hi.x});
    float dy = std::max({lo.y - p.y, 0.0f, p.y - hi.y});
    float dz = std::max({lo.z - p.z, 0.0f, p.z - hi.z});
    return dx * dx + dy * dy + dz * dz;
}

} // namespace

float NavPath::Length() const {
    float sum = 0.0f;
    for (size_t i = 1; i < corners.size(); ++i)
        sum += Vec3::Distance(corners[i - 1], corners[i]);
    return sum;
}

std::span<const Vec3> NavMesh::PolygonCorners(int polygon) const {
    const Polygon& p = polygons[static_cast<size_t>(polygon)];
    return {corners.data() + p.firstCorner, static_cast<size_t>(p.cornerCount)};
}

float NavMesh::EdgeSlack(Vec3 a, Vec3 b) {
    return -INSIDE_EPSILON * std::max(std::sqrt(PlanDistanceSq(a, b)), 1.0f);
}

bool NavMesh::ContainsPlan(int polygon, float x, float z) const {
    auto c = PolygonCorners(polygon);
    const float* slack = edgeSlack.data() + polygons[static_cast<size_t>(polygon)].firstCorner;
    Vec3 q{x, 0.0f, z};
    for (size_t i = 0, next = 1; i < c.size(); ++i, ++next) {
        if (next == c.size())
            next = 0;
        if (Cross2(c[i], c[next], q) < slack[i])
            return false;
    }
    return true;
}

float NavMesh::HeightAt(int polygon, float x, float z) const {
    auto c = PolygonCorners(polygon);
    // Fan triangles; the one holding the point, or failing that the one it lies least outside of,
    // gives the height by its plane.
    float bestInside = -std::numeric_limits<float>::max();
    float height = c[0].y;
    for (size_t i = 1; i + 1 < c.size(); ++i) {
        Vec3 a = c[0], b = c[i], d = c[i + 1];
        float area = Cross2(a, b, d);
        if (std::fabs(area) < 1e-12f)
            continue;
        Vec3 q{x, 0.0f, z};
        float wa = Cross2(b, d, q) / area;
        float wb = Cross2(d, a, q) / area;
        float wd = 1.0f - wa - wb;
        float inside = std::min({wa, wb, wd});
        if (inside > bestInside) {
            bestInside = inside;
            height = wa * a.y + wb * b.y + wd * d.y;
        }
        if (inside >= 0.0f)
            break;
    }
    return height;
}

Vec3 NavMesh::ClosestPoint(int polygon, Vec3 point) const {
    auto c = PolygonCorners(polygon);
    Vec3 best = c[0];
    float bestD = std::numeric_limits<float>::max();
    for (size_t i = 1; i + 1 < c.size(); ++i) {
        Vec3 q = ClosestOnTriangle(point, c[0], c[i], c[i + 1]);
        float d = (q - point).SqrLength();
        if (d < bestD) {
            bestD = d;
            best = q;
        }
    }
    return best;
}

Vec3 NavMesh::ClosestPointPlan(int polygon, Vec3 point) const {
    if (ContainsPlan(polygon, point.x, point.z))
        return {point.x, HeightAt(polygon, point.x, point.z), point.z};
    auto c = PolygonCorners(polygon);
    Vec3 best = c[0];
    float bestD = std::numeric_limits<float>::max();
    for (size_t i = 0; i < c.size(); ++i) {
        Vec3 q = ClosestOnSegmentPlan(point, c[i], c[(i + 1) % c.size()]);
        float d = PlanDistanceSq(q, point);
        if (d < bestD) {
            bestD = d;
            best = q;
        }
    }
    return best;
}

std::optional<NavLocation> NavMesh::Nearest(Vec3 point, float maxDistance, int region) const {
    if (polygons.empty() || !(maxDistance >= 0.0f) || !std::isfinite(point.x) || !std::isfinite(point.y) ||
        !std::isfinite(point.z))
        return std::nullopt;
    // A hair of slack, so that a point on the surface is found with no distance allowed.
    float limit = maxDistance + 1e-5f;
    float limitSq = std::isinf(maxDistance) ? std::numeric_limits<float>::infinity() : limit * limit;
    NavLocation found;
    float bestSq = limitSq;
    auto consider = [&](int i) {
        const Polygon& p = polygons[static_cast<size_t>(i)];
        if (region >= 0 && p.region != region)
            return;
        if (BoundsDistanceSq(point, p.boundsMin, p.boundsMax) > bestSq)
            return;
        Vec3 q = ClosestPoint(i, point);
        float d = (q - point).SqrLength();
        if (d <= bestSq) {
            bestSq = d;
            found = {q, i};
        }
    };
    // Grid cells within a growing square around the point: anything within distance r of the point
    // has its bounds in the square of half-side r, so the first square with a hit settles it.
    float reach = std::isinf(maxDistance) ? cellSize : maxDistance;
    for (;;) {
        int x0 = static_cast<int>(std::floor((point.x - reach - gridX) / cellSize));
        int x1 = static_cast<int>(std::floor((point.x + reach - gridX) / cellSize));
        int z0 = static_cast<int>(std::floor((point.z - reach - gridZ) / cellSize));
        int z1 = static_cast<int>(std::floor((point.z + reach - gridZ) / cellSize));
        bool coversGrid = x0 <= 0 && z0 <= 0 && x1 >= gridWidth - 1 && z1 >= gridHeight - 1;
        if (coversGrid) {
            for (int i = 0; i < PolygonCount(); ++i)
                consider(i);
        } else {
            if (++stampNow == 0) {
                std::fill(visitStamp.begin(), visitStamp.end(), 0u);
                stampNow = 1;
            }
            for (int gz = std::max(z0, 0); gz <= std::min(z1, gridHeight - 1); ++gz)
                for (int gx = std::max(x0, 0); gx <= std::min(x1, gridWidth - 1); ++gx) {
                    int cell = gz * gridWidth + gx;
                    for (int k = cellStart[static_cast<size_t>(cell)];
                         k < cellStart[static_cast<size_t>(cell) + 1]; ++k) {
                        int i = cellPolygons[static_cast<size_t>(k)];
                        if (visitStamp[static_cast<size_t>(i)] == stampNow)
                            continue;
                        visitStamp[static_cast<size_t>(i)] = stampNow;
                        consider(i);
                    }
                }
        }
        if (found.polygon >= 0 && (bestSq <= reach * reach || coversGrid))
            return found;
        if (coversGrid || !std::isinf(maxDistance))
            return found.polygon >= 0 ? std::optional<NavLocation>(found) : std::nullopt;
        reach *= 4.0f;
    }
}

std::optional<Vec3> NavMesh::SamplePosition(Vec3 point, float maxDistance) const {
    auto hit = Nearest(point, maxDistance);
    if (!hit)
        return std::nullopt;
    return hit->point;
}

NavMesh::Move NavMesh::MoveAlongSurface(NavLocation from, Vec3 target) const {
    if (from.polygon < 0 || from.polygon >= PolygonCount())
        return {from, true};
    if (ContainsPlan(from.polygon, target.x, target.z))
        return {{{target.x, HeightAt(from.polygon, target.x, target.z), target.z}, from.polygon}, false};
    // Look through the polygons in the circle whose diameter is the step: the target is either in
    // one of them, or the nearest point of them to it is as far as the step can get. Portals stop
    // an edge tolerance short of a corner their polygons share, so the circle reaches that much
    // further: a walk along a pier's side edge onto the pier past the shore must find the pier.
    Vec3 centre = (from.point + target) * 0.5f;
    float radius = std::sqrt(PlanDistanceSq(from.point, target)) * 0.5f + edgeTolerance + 1e-3f;
    float radiusSq = radius * radius;
    int open[MAX_WALK_POLYGONS];
    size_t count = 0;
    open[count++] = from.polygon;
    NavLocation best = from;
    float bestSq = std::numeric_limits<float>::max();
    for (size_t i = 0; i < count; ++i) {
        int poly = open[i];
        if (i > 0 && ContainsPlan(poly, target.x, target.z))
            return {{{target.x, HeightAt(poly, target.x, target.z), target.z}, poly}, false};
        Vec3 q = ClosestPointPlan(poly, target);
        float d = PlanDistanceSq(q, target);
        if (d < bestSq) {
            bestSq = d;
            best = {q, poly};
        }
        const Polygon& p = polygons[static_cast<size_t>(poly)];
        for (int l = p.firstLink; l < p.firstLink + p.linkCount && count < MAX_WALK_POLYGONS; ++l) {
            const Link& link = links[static_cast<size_t>(l)];
            if (std::find(open, open + count, link.neighbour) != open + count)
                continue;
            if (SegmentDistanceSqPlan(centre, link.left, link.right) <= radiusSq)
                open[count++] = link.neighbour;
        }
    }
    return {best, bestSq > (edgeTolerance + 1e-4f) * (edgeTolerance + 1e-4f)};
}

void NavMesh::BuildGrid() {
    gridWidth = gridHeight = 0;
    cellStart.assign(1, 0);
    cellPolygons.clear();
    visitStamp.assign(polygons.size(), 0u);
    search.assign(polygons.size(), SearchNode{});
    if (polygons.empty())
        return;
    Vec3 lo = polygons[0].boundsMin, hi = polygons[0].boundsMax;
    for (const Polygon& p : polygons) {
        lo = {std::min(lo.x, p.boundsMin.x), 0.0f, std::min(lo.z, p.boundsMin.z)};
        hi = {std::max(hi.x, p.boundsMax.x), 0.0f, std::max(hi.z, p.boundsMax.z)};
    }
    // About 32 cells along the longer side, but never tiny cells for small meshes nor huge ones.
    cellSize = Clamp(std::max(hi.x - lo.x, hi.z - lo.z) / 32.0f, 0.5f, 4.0f);
    gridX = lo.x;
    gridZ = lo.z;
    gridWidth = static_cast<int>((hi.x - lo.x) / cellSize) + 1;
    gridHeight = static_cast<int>((hi.z - lo.z) / cellSize) + 1;
    std::vector<std::vector<int>> cells(static_cast<size_t>(gridWidth * gridHeight));
    for (int i = 0; i < PolygonCount(); ++i) {
        const Polygon& p = polygons[static_cast<size_t>(i)];
        int x0 = static_cast<int>((p.boundsMin.x - gridX) / cellSize);
        int x1 = std::min(static_cast<int>((p.boundsMax.x - gridX) / cellSize), gridWidth - 1);
        int z0 = static_cast<int>((p.boundsMin.z - gridZ) / cellSize);
        int z1 = std::min(static_cast<int>((p.boundsMax.z - gridZ) / cellSize), gridHeight - 1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                cells[static_cast<size_t>(z * gridWidth + x)].push_back(i);
    }
    cellStart.clear();
    for (const auto& c : cells) {
        cellStart.push_back(static_cast<int>(cellPolygons.size()));
        cellPolygons.insert(cellPolygons.end(), c.begin(), c.end());
    }
    cellStart.push_back(static_cast<int>(cellPolygons.size()));
}

} // namespace dh
