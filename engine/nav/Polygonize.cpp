#include "engine/nav/Polygonize.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

namespace dh {

namespace {

// Corners closer than this in plan view are one corner.
constexpr float WELD_DISTANCE = 1e-5f;
// Largest distance of a corner from the plane of a merged piece.
constexpr float PLANE_TOLERANCE = 1e-3f;

float Cross2(Vec3 o, Vec3 a, Vec3 b) {
    return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
}

bool SamePlan(Vec3 a, Vec3 b) {
    return std::fabs(a.x - b.x) <= WELD_DISTANCE && std::fabs(a.z - b.z) <= WELD_DISTANCE;
}

NavRing WithoutRepeats(const NavRing& in) {
    NavRing out;
    for (Vec3 p : in)
        if (out.empty() || !SamePlan(out.back(), p))
            out.push_back(p);
    while (out.size() > 1 && SamePlan(out.front(), out.back()))
        out.pop_back();
    return out;
}

// The working loop of the ear clipper: corner positions and the loop order over them.
struct Loop {
    std::vector<Vec3> points;
    std::vector<int> order;
};

// Joins a clockwise hole to the counter-clockwise loop by a zero-width channel from the hole's
// rightmost corner to a loop corner it can see (cast a ray toward +x, take the edge it hits first).
bool BridgeHole(Loop& loop, const NavRing& hole) {
    size_t m = 0;
    for (size_t i = 1; i < hole.size(); ++i)
        if (hole[i].x > hole[m].x)
            m = i;
    Vec3 mp = hole[m];
    const auto& pts = loop.points;
    const auto& ord = loop.order;
    size_t n = ord.size();
    float bestX = std::numeric_limits<float>::max();
    int hitEdge = -1;
    for (size_t i = 0; i < n; ++i) {
        Vec3 a = pts[ord[i]];
        Vec3 b = pts[ord[(i + 1) % n]];
        // Only edges running up the page face the ray from inside a counter-clockwise loop.
        if (!(a.z <= mp.z && mp.z < b.z))
            continue;
        float x = a.x + (mp.z - a.z) * (b.x - a.x) / (b.z - a.z);
        if (x >= mp.x && x < bestX) {
            bestX = x;
            hitEdge = static_cast<int>(i);
        }
    }
    if (hitEdge < 0)
        return false;
    Vec3 a = pts[ord[hitEdge]];
    Vec3 b = pts[ord[(hitEdge + 1) % n]];
    Vec3 hit{bestX, 0.0f, mp.z};
    size_t pick = (b.x > a.x) ? (hitEdge + 1) % n : hitEdge;
    if (!SamePlan(hit, a) && !SamePlan(hit, b)) {
        // A reflex corner inside the triangle (hole corner, hit point, picked corner) would hide the
        // picked corner; the one nearest the ray's direction is visible instead.
        Vec3 p = pts[ord[pick]];
        float bestTan = std::numeric_limits<float>::max();
        float bestDist = std::numeric_limits<float>::max();
        bool upper = p.z > mp.z;
        Vec3 t0 = mp, t1 = upper ? hit : p, t2 = upper ? p : hit;
        for (size_t i = 0; i < n; ++i) {
            Vec3 r = pts[ord[i]];
            if (i == pick || SamePlan(r, p))
                continue;
            Vec3 prev = pts[ord[(i + n - 1) % n]];
            Vec3 next = pts[ord[(i + 1) % n]];
            if (Cross2(prev, r, next) >= 0.0f)
                continue;
            if (Cross2(t0, t1, r) < 0.0f || Cross2(t1, t2, r) < 0.0f || Cross2(t2, t0, r) < 0.0f)
                continue;
            float dx = r.x - mp.x;
            if (dx <= 0.0f)
                continue;
            float tanAngle = std::fabs(r.z - mp.z) / dx;
            float dist = dx * dx + (r.z - mp.z) * (r.z - mp.z);
            if (tanAngle < bestTan || (tanAngle == bestTan && dist < bestDist)) {
                bestTan = tanAngle;
                bestDist = dist;
                pick = i;
            }
        }
    }
    // Splice: ... P, M, hole corners after M ..., M again, P again, ...
    int pIndex = ord[pick];
    int first = static_cast<int>(loop.points.size());
    for (size_t k = 0; k < hole.size(); ++k)
        loop.points.push_back(hole[(m + k) % hole.size()]);
    Vec3 bridgeEnd = loop.points[pIndex];
    loop.points.push_back(mp);
    loop.points.push_back(bridgeEnd);
    std::vector<int> insert;
    for (size_t k = 0; k <= hole.size(); ++k)
        insert.push_back(first + static_cast<int>(k));
    insert.push_back(first + static_cast<int>(hole.size()) + 1);
    loop.order.insert(loop.order.begin() + static_cast<long>(pick) + 1, insert.begin(), insert.end());
    return true;
}

bool InsideOrOn(Vec3 q, Vec3 a, Vec3 b, Vec3 c) {
    return Cross2(a, b, q) >= 0.0f && Cross2(b, c, q) >= 0.0f && Cross2(c, a, q) >= 0.0f;
}

// Ear clipping; among the ears it cuts the one with the shortest new edge first, which keeps
// slivers out and so leaves more to merge.
std::vector<std::array<Vec3, 3>> Triangulate(Loop loop, float epsilon, std::string& problem) {
    std::vector<std::array<Vec3, 3>> tris;
    auto& ord = loop.order;
    const auto& pts = loop.points;
    while (ord.size() > 3) {
        size_t n = ord.size();
        int bestEar = -1;
        float bestLen = std::numeric_limits<float>::max();
        for (size_t i = 0; i < n; ++i) {
            Vec3 a = pts[ord[(i + n - 1) % n]];
            Vec3 b = pts[ord[i]];
            Vec3 c = pts[ord[(i + 1) % n]];
            if (Cross2(a, b, c) <= epsilon)
                continue;
            float len = (c.x - a.x) * (c.x - a.x) + (c.z - a.z) * (c.z - a.z);
            if (len >= bestLen)
                continue;
            bool blocked = false;
            for (size_t k = 0; k < n && !blocked; ++k) {
                Vec3 q = pts[ord[k]];
                if (SamePlan(q, a) || SamePlan(q, b) || SamePlan(q, c))
                    continue;
                blocked = InsideOrOn(q, a, b, c);
            }
            if (!blocked) {
                bestEar = static_cast<int>(i);
                bestLen = len;
            }
        }
        if (bestEar >= 0) {
            size_t i = static_cast<size_t>(bestEar);
            tris.push_back({pts[ord[(i + n - 1) % n]], pts[ord[i]], pts[ord[(i + 1) % n]]});
            ord.erase(ord.begin() + bestEar);
            continue;
        }
        // No ear: drop a corner that makes no area (a spike or a straight run) and try again.
        bool dropped = false;
        for (size_t i = 0; i < n && !dropped; ++i) {
            if (std::fabs(Cross2(pts[ord[(i + n - 1) % n]], pts[ord[i]], pts[ord[(i + 1) % n]])) <= epsilon) {
                ord.erase(ord.begin() + static_cast<long>(i));
                dropped = true;
            }
        }
        if (!dropped) {
            problem = "outline crosses itself";
            return tris;
        }
    }
    if (ord.size() == 3 && Cross2(pts[ord[0]], pts[ord[1]], pts[ord[2]]) > epsilon)
        tris.push_back({pts[ord[0]], pts[ord[1]], pts[ord[2]]});
    return tris;
}

Vec3 NewellNormal(const NavRing& r) {
    Vec3 n;
    for (size_t i = 0; i < r.size(); ++i) {
        Vec3 a = r[i];
        Vec3 b = r[(i + 1) % r.size()];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return n.Normalized();
}

bool Planar(const NavRing& r) {
    Vec3 n = NewellNormal(r);
    Vec3 c;
    for (Vec3 p : r)
        c += p;
    c = c / static_cast<float>(r.size());
    for (Vec3 p : r)
        if (std::fabs(Vec3::Dot(n, p - c)) > PLANE_TOLERANCE)
            return false;
    return true;
}

bool Convex(const NavRing& r, float epsilon) {
    size_t n = r.size();
    for (size_t i = 0; i < n; ++i)
        if (Cross2(r[(i + n - 1) % n], r[i], r[(i + 1) % n]) < -epsilon)
            return false;
    return true;
}

// Greedy merge of neighbouring pieces across their longest shared edges while the result stays
// convex and flat.
std::vector<NavRing> Merge(const std::vector<std::array<Vec3, 3>>& tris, float epsilon) {
    std::map<std::tuple<float, float, float>, int> ids;
    std::vector<Vec3> verts;
    auto id = [&](Vec3 p) {
        auto key = std::make_tuple(p.x, p.y, p.z);
        auto it = ids.find(key);
        if (it != ids.end())
            return it->second;
        int i = static_cast<int>(verts.size());
        verts.push_back(p);
        ids.emplace(key, i);
        return i;
    };
    std::vector<std::vector<int>> polys;
    for (const auto& t : tris)
        polys.push_back({id(t[0]), id(t[1]), id(t[2])});
    auto ring = [&](const std::vector<int>& p) {
        NavRing r;
        for (int i : p)
            r.push_back(verts[i]);
        return r;
    };
    for (;;) {
        std::map<std::pair<int, int>, std::pair<size_t, size_t>> edges;
        for (size_t i = 0; i < polys.size(); ++i)
            for (size_t k = 0; k < polys[i].size(); ++k)
                edges[{polys[i][k], polys[i][(k + 1) % polys[i].size()]}] = {i, k};
        float bestLen = -1.0f;
        std::vector<int> bestMerged;
        size_t bestA = 0, bestB = 0;
        for (size_t i = 0; i < polys.size(); ++i) {
            const auto& a = polys[i];
            for (size_t k = 0; k < a.size(); ++k) {
                int va = a[k], vb = a[(k + 1) % a.size()];
                auto it = edges.find({vb, va});
                if (it == edges.end() || it->second.first <= i)
                    continue;
                Vec3 d = verts[vb] - verts[va];
                float len = d.x * d.x + d.z * d.z;
                if (len <= bestLen)
                    continue;
                const auto& b = polys[it->second.first];
                size_t m = it->second.second;
                std::vector<int> merged;
                for (size_t s = 0; s < a.size(); ++s)
                    merged.push_back(a[(k + 1 + s) % a.size()]);
                for (size_t s = 2; s < b.size(); ++s)
                    merged.push_back(b[(m + s) % b.size()]);
                NavRing r = ring(merged);
                if (!Convex(r, epsilon) || !Planar(r))
                    continue;
                bestLen = len;
                bestMerged = std::move(merged);
                bestA = i;
                bestB = it->second.first;
            }
        }
        if (bestLen < 0.0f)
            break;
        polys[bestA] = std::move(bestMerged);
        polys.erase(polys.begin() + static_cast<long>(bestB));
    }
    std::vector<NavRing> out;
    for (const auto& p : polys) {
        // A corner on a straight run adds nothing once the piece is known to be flat.
        NavRing r = ring(p);
        NavRing kept;
        for (size_t i = 0; i < r.size(); ++i)
            if (std::fabs(Cross2(r[(i + r.size() - 1) % r.size()], r[i], r[(i + 1) % r.size()])) > epsilon)
                kept.push_back(r[i]);
        if (kept.size() >= 3)
            out.push_back(std::move(kept));
    }
    return out;
}

} // namespace

float SignedArea2(const NavRing& ring) {
    float sum = 0.0f;
    for (size_t i = 0; i < ring.size(); ++i) {
        Vec3 a = ring[i];
        Vec3 b = ring[(i + 1) % ring.size()];
        sum += a.x * b.z - b.x * a.z;
    }
    return sum;
}

ConvexSplit SplitIntoConvex(const NavRing& outline, const std::vector<NavRing>& holes) {
    ConvexSplit result;
    NavRing outer = WithoutRepeats(outline);
    if (outer.size() < 3 || std::fabs(SignedArea2(outer)) <= 0.0f) {
        result.problem = "outline has no area seen from above";
        return result;
    }
    if (SignedArea2(outer) < 0.0f)
        std::reverse(outer.begin(), outer.end());
    float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
    for (Vec3 p : outer) {
        lo = std::min({lo, p.x, p.z});
        hi = std::max({hi, p.x, p.z});
    }
    // Areas below this (relative to the outline's size) count as none: float noise on straight runs.
    float epsilon = 1e-6f * (hi - lo) * (hi - lo);

    std::vector<NavRing> inner;
    for (const NavRing& h : holes) {
        NavRing r = WithoutRepeats(h);
        if (r.size() < 3 || std::fabs(SignedArea2(r)) <= epsilon) {
            result.problem = "a hole has no area seen from above";
            continue;
        }
        if (SignedArea2(r) > 0.0f)
            std::reverse(r.begin(), r.end());
        inner.push_back(std::move(r));
    }
    // Rightmost holes first, so that each bridge sees only the loop and holes already joined to it.
    auto maxX = [](const NavRing& r) {
        float m = r[0].x;
        for (Vec3 p : r)
            m = std::max(m, p.x);
        return m;
    };
    std::sort(inner.begin(), inner.end(),
              [&](const NavRing& a, const NavRing& b) { return maxX(a) > maxX(b); });

    Loop loop;
    loop.points = outer;
    for (size_t i = 0; i < outer.size(); ++i)
        loop.order.push_back(static_cast<int>(i));
    for (const NavRing& h : inner)
        if (!BridgeHole(loop, h))
            result.problem = "a hole lies outside the outline";

    std::string problem;
    auto tris = Triangulate(std::move(loop), epsilon, problem);
    if (!problem.empty())
        result.problem = problem;
    result.pieces = Merge(tris, epsilon);
    return result;
}

} // namespace dh
