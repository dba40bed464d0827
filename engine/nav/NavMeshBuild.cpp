#include "engine/log/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/Polygonize.h"
#include "engine/scene/SceneNode.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace dh {

namespace {

float Cross2(Vec3 o, Vec3 a, Vec3 b) {
    return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
}

float PlanLength(Vec3 a, Vec3 b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
}

bool Finite(const std::vector<Vec3>& ring) {
    return std::all_of(ring.begin(), ring.end(),
                       [](Vec3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); });
}

// A stretch of one polygon's edge, from `a` to `b` in the edge's own direction, through which one
// can step into the other polygon.
struct Portal {
    Vec3 a;
    Vec3 b;
    bool onFirst;  // the edge belongs to the first polygon of the pair
    bool crossing; // the edge runs through the other polygon's inside rather than along its edge
};

// The part of segment p0-p1 that lies inside the convex polygon shrunk by `inset`, as parameters.
bool ClipInside(Vec3 p0, Vec3 p1, std::span<const Vec3> poly, float inset, float& t0, float& t1) {
    t0 = 0.0f;
    t1 = 1.0f;
    for (size_t i = 0; i < poly.size(); ++i) {
        Vec3 a = poly[i], b = poly[(i + 1) % poly.size()];
        float len = PlanLength(a, b);
        if (len <= 0.0f)
            continue;
        float s0 = Cross2(a, b, p0) / len - inset;
        float s1 = Cross2(a, b, p1) / len - inset;
        if (s0 < 0.0f && s1 < 0.0f)
            return false;
        if (s0 < 0.0f)
            t0 = std::max(t0, s0 / (s0 - s1));
        else if (s1 < 0.0f)
            t1 = std::min(t1, s0 / (s0 - s1));
        if (t0 >= t1)
            return false;
    }
    return true;
}

} // namespace

struct NavMeshAssembler {
    NavMesh& mesh;
    const NavBakeSettings& settings;
    float minPortal;

    // Edges of both polygons that lie on one line, run opposite ways and overlap: a shared edge,
    // or a shorter edge laid against a longer one.
    void Touching(int i, int j, std::vector<Portal>& out) const {
        auto pi = mesh.PolygonCorners(i);
        auto pj = mesh.PolygonCorners(j);
        float tol = settings.edgeTolerance;
        for (size_t e = 0; e < pi.size(); ++e) {
            Vec3 p0 = pi[e], p1 = pi[(e + 1) % pi.size()];
            float len = PlanLength(p0, p1);
            if (len < minPortal)
                continue;
            float ux = (p1.x - p0.x) / len, uz = (p1.z - p0.z) / len;
            auto along = [&](Vec3 q) { return (q.x - p0.x) * ux + (q.z - p0.z) * uz; };
            auto off = [&](Vec3 q) { return std::fabs((q.z - p0.z) * ux - (q.x - p0.x) * uz); };
            for (size_t f = 0; f < pj.size(); ++f) {
                Vec3 q0 = pj[f], q1 = pj[(f + 1) % pj.size()];
                if (off(q0) > tol || off(q1) > tol)
                    continue;
                float s0 = along(q0), s1 = along(q1);
                if (s1 >= s0)
                    continue;
                float lo = std::max(0.0f, s1), hi = std::min(len, s0);
                if (hi - lo < minPortal)
                    continue;
                auto onI = [&](float s) { return Vec3::LerpUnclamped(p0, p1, s / len); };
                auto onJ = [&](float s) { return Vec3::LerpUnclamped(q0, q1, (s - s0) / (s1 - s0)); };
                if (std::fabs(onI(lo).y - onJ(lo).y) > settings.climbHeight ||
                    std::fabs(onI(hi).y - onJ(hi).y) > settings.climbHeight)
                    continue;
                out.push_back({onI(lo), onI(hi), true, false});
            }
        }
    }

    // Edges of polygon `edges` that run through the inside of polygon `over` (the two overlap in
    // plan view), where the surfaces are within a climb of each other.
    void Crossing(int edges, int over, bool onFirst, std::vector<Portal>& out) const {
        auto pe = mesh.PolygonCorners(edges);
        auto po = mesh.PolygonCorners(over);
        for (size_t e = 0; e < pe.size(); ++e) {
            Vec3 p0 = pe[e], p1 = pe[(e + 1) % pe.size()];
            float t0, t1;
            if (!ClipInside(p0, p1, po, settings.edgeTolerance, t0, t1))
                continue;
            Vec3 a = Vec3::LerpUnclamped(p0, p1, t0);
            Vec3 b = Vec3::LerpUnclamped(p0, p1, t1);
            if (PlanLength(a, b) < minPortal)
                continue;
            if (std::fabs(a.y - mesh.HeightAt(over, a.x, a.z)) > settings.climbHeight ||
                std::fabs(b.y - mesh.HeightAt(over, b.x, b.z)) > settings.climbHeight)
                continue;
            out.push_back({a, b, onFirst, true});
        }
    }

    static void AddLink(std::vector<NavMesh::Link>& list, int neighbour, Vec3 left, Vec3 right, float tol) {
        auto near = [&](Vec3 p, Vec3 q) { return PlanLength(p, q) <= tol; };
        for (const auto& l : list)
            if (l.neighbour == neighbour && near(l.left, left) && near(l.right, right))
                return;
        list.push_back({neighbour, left, right});
    }

    void Link() {
        size_t n = mesh.polygons.size();
        std::vector<std::vector<NavMesh::Link>> perPolygon(n);
        std::vector<int> order(n);
        for (size_t i = 0; i < n; ++i)
            order[i] = static_cast<int>(i);
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            return mesh.polygons[static_cast<size_t>(a)].boundsMin.x <
                   mesh.polygons[static_cast<size_t>(b)].boundsMin.x;
        });
        float tol = settings.edgeTolerance;
        std::vector<Portal> portals;
        for (size_t oa = 0; oa < n; ++oa) {
            int i = order[oa];
            const auto& a = mesh.polygons[static_cast<size_t>(i)];
            for (size_t ob = oa + 1; ob < n; ++ob) {
                int j = order[ob];
                const auto& b = mesh.polygons[static_cast<size_t>(j)];
                if (b.boundsMin.x > a.boundsMax.x + tol)
                    break;
                if (b.boundsMin.z > a.boundsMax.z + tol || a.boundsMin.z > b.boundsMax.z + tol ||
                    b.boundsMin.y > a.boundsMax.y + settings.climbHeight ||
                    a.boundsMin.y > b.boundsMax.y + settings.climbHeight)
                    continue;
                portals.clear();
                Touching(i, j, portals);
                Crossing(i, j, true, portals);
                Crossing(j, i, false, portals);
                // Over an overlap, one leaves a polygon across its own edge: an edge of the other
                // polygon that cuts through it leads only into the overlap, which is still inside.
                // Taken as a way out, it would send walkers round the other polygon's corners
                // through stubs that may be narrower than a walker. It serves only a polygon that
                // has no edge of its own to leave by, one lying within the other.
                auto waysOut = [&](bool first) {
                    return std::any_of(portals.begin(), portals.end(),
                                       [&](const Portal& p) { return !p.crossing || p.onFirst == first; });
                };
                const bool outOfFirst = waysOut(true);
                const bool outOfSecond = waysOut(false);
                for (const Portal& p : portals) {
                    // Walking out of a counter-clockwise polygon across its own edge, the edge's end
                    // is on the left; walking into it across that edge, the start is.
                    int owner = p.onFirst ? i : j;
                    int other = p.onFirst ? j : i;
                    AddLink(perPolygon[static_cast<size_t>(owner)], other, p.b, p.a, tol);
                    if (!p.crossing || !(p.onFirst ? outOfSecond : outOfFirst))
                        AddLink(perPolygon[static_cast<size_t>(other)], owner, p.a, p.b, tol);
                }
            }
        }
        mesh.links.clear();
        for (size_t i = 0; i < n; ++i) {
            mesh.polygons[i].firstLink = static_cast<int>(mesh.links.size());
            mesh.polygons[i].linkCount = static_cast<int>(perPolygon[i].size());
            mesh.links.insert(mesh.links.end(), perPolygon[i].begin(), perPolygon[i].end());
        }
    }

    void Regions() {
        std::vector<int> stack;
        for (auto& p : mesh.polygons)
            p.region = -1;
        int next = 0;
        for (size_t s = 0; s < mesh.polygons.size(); ++s) {
            if (mesh.polygons[s].region >= 0)
                continue;
            mesh.polygons[s].region = next;
            stack.assign(1, static_cast<int>(s));
            while (!stack.empty()) {
                const auto& p = mesh.polygons[static_cast<size_t>(stack.back())];
                stack.pop_back();
                for (int l = p.firstLink; l < p.firstLink + p.linkCount; ++l) {
                    auto& q =
                        mesh.polygons[static_cast<size_t>(mesh.links[static_cast<size_t>(l)].neighbour)];
                    if (q.region < 0) {
                        q.region = next;
                        stack.push_back(mesh.links[static_cast<size_t>(l)].neighbour);
                    }
                }
            }
            ++next;
        }
    }

    static NavMesh Assemble(const std::vector<NavRing>& pieces, const NavBakeSettings& settings) {
        NavMesh mesh;
        for (const NavRing& piece : pieces) {
            NavMesh::Polygon p;
            p.firstCorner = static_cast<int>(mesh.corners.size());
            p.cornerCount = static_cast<int>(piece.size());
            p.boundsMin = p.boundsMax = piece[0];
            for (size_t i = 0; i < piece.size(); ++i) {
                const Vec3 c = piece[i];
                mesh.corners.push_back(c);
                mesh.edgeSlack.push_back(NavMesh::EdgeSlack(c, piece[(i + 1) % piece.size()]));
                p.boundsMin = {std::min(p.boundsMin.x, c.x), std::min(p.boundsMin.y, c.y),
                               std::min(p.boundsMin.z, c.z)};
                p.boundsMax = {std::max(p.boundsMax.x, c.x), std::max(p.boundsMax.y, c.y),
                               std::max(p.boundsMax.z, c.z)};
            }
            mesh.polygons.push_back(p);
        }
        NavBakeSettings checked{std::max(0.0f, settings.edgeTolerance), std::max(0.0f, settings.climbHeight)};
        // Portals narrower than this carry nobody; they are corners touching, not edges.
        mesh.edgeTolerance = checked.edgeTolerance;
        NavMeshAssembler assembler{mesh, checked, std::max(2.0f * checked.edgeTolerance, 0.01f)};
        assembler.Link();
        assembler.Regions();
        mesh.BuildGrid();
        return mesh;
    }
};

namespace {

void AddPieces(std::vector<NavRing>& pieces, const NavArea& area, const std::string& where) {
    if (!Finite(area.outline) || !std::all_of(area.holes.begin(), area.holes.end(), Finite)) {
        LogTagged("nav", where + ": corners are not finite numbers; left out");
        return;
    }
    ConvexSplit split = SplitIntoConvex(area.outline, area.holes);
    if (!split.problem.empty())
        LogTagged("nav", where + ": " + split.problem + "; " +
                             (split.pieces.empty() ? "left out" : "only part of it is walkable"));
    pieces.insert(pieces.end(), split.pieces.begin(), split.pieces.end());
}

} // namespace

NavMesh NavMesh::Build(const std::vector<NavArea>& areas, const NavBakeSettings& settings) {
    std::vector<NavRing> pieces;
    for (size_t i = 0; i < areas.size(); ++i)
        AddPieces(pieces, areas[i], "area " + std::to_string(i));
    return NavMeshAssembler::Assemble(pieces, settings);
}

NavMesh NavMesh::Bake(const SceneNode& root, const NavBakeSettings& settings) {
    std::vector<NavRing> pieces;
    for (const NavSurface* surface : root.GetComponentsInChildren<NavSurface>()) {
        if (!surface->Enabled())
            continue;
        const SceneNode& node = surface->Node();
        for (const NavArea& local : surface->Areas()) {
            NavArea world;
            for (Vec3 p : local.outline)
                world.outline.push_back(node.TransformPoint(p));
            for (const auto& hole : local.holes) {
                world.holes.emplace_back();
                for (Vec3 p : hole)
                    world.holes.back().push_back(node.TransformPoint(p));
            }
            AddPieces(pieces, world, "walkable surface on \"" + node.Name() + "\"");
        }
    }
    return NavMeshAssembler::Assemble(pieces, settings);
}

} // namespace dh
