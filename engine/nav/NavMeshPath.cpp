#include "engine/nav/NavMesh.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace dh {

namespace {

float Cross2(Vec3 o, Vec3 a, Vec3 b) {
    return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
}

bool SamePlan(Vec3 a, Vec3 b) {
    return (a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z) < 1e-12f;
}

} // namespace

NavPath NavMesh::FindPath(Vec3 from, Vec3 to) const {
    NavPath path;
    FindPath(from, to, path);
    return path;
}

void NavMesh::FindPath(Vec3 from, Vec3 to, NavPath& out) const {
    out.corners.clear();
    auto start = Nearest(from);
    if (!start)
        return;
    // Only the start's region can be reached, so the end is the nearest point of that region.
    auto end = Nearest(to, UNLIMITED, Region(start->polygon));
    linksUsed.clear();
    if (start->polygon != end->polygon)
        Corridor(*start, *end);
    Funnel(start->point, end->point, out);
}

// A* over polygons. A polygon is entered at the middle of the portal it was reached through, and
// costs are straight lines between those entry points, as if walking from portal to portal.
void NavMesh::Corridor(NavLocation start, NavLocation end) const {
    // One stamp counter serves this search and the nearest-point grid walk.
    if (++stampNow == 0) {
        for (auto& n : search)
            n.stamp = 0;
        std::fill(visitStamp.begin(), visitStamp.end(), 0u);
        stampNow = 1;
    }
    std::vector<OpenEntry>& open = openList;
    open.clear();
    auto node = [&](int p) -> SearchNode& { return search[static_cast<size_t>(p)]; };
    SearchNode& first = node(start.polygon);
    first = {0.0f, Vec3::Distance(start.point, end.point), -1, -1, stampNow, false, start.point};
    open.push_back({first.total, start.polygon});
    while (!open.empty()) {
        std::pop_heap(open.begin(), open.end(), std::greater<>());
        auto [total, p] = open.back();
        open.pop_back();
        SearchNode& cur = node(p);
        if (cur.closed || total > cur.total)
            continue;
        cur.closed = true;
        if (p == end.polygon)
            break;
        const Polygon& poly = polygons[static_cast<size_t>(p)];
        for (int l = poly.firstLink; l < poly.firstLink + poly.linkCount; ++l) {
            const Link& link = links[static_cast<size_t>(l)];
            Vec3 mid = (link.left + link.right) * 0.5f;
            float cost = cur.cost + Vec3::Distance(cur.entry, mid);
            float rest = Vec3::Distance(mid, end.point);
            if (link.neighbour == end.polygon) {
                cost += rest;
                rest = 0.0f;
            }
            SearchNode& next = node(link.neighbour);
            if (next.stamp == stampNow && cost >= next.cost)
                continue;
            next = {cost, cost + rest, l, p, stampNow, false, mid};
            open.push_back({next.total, link.neighbour});
            std::push_heap(open.begin(), open.end(), std::greater<>());
        }
    }
    if (node(end.polygon).stamp != stampNow)
        return;
    for (int p = end.polygon; node(p).parentLink >= 0; p = node(p).parent)
        linksUsed.push_back(node(p).parentLink);
    std::reverse(linksUsed.begin(), linksUsed.end());
}

// String pulling through the portals of the corridor: the path hugs the corners that bound it and
// is the shortest line through them in plan view.
void NavMesh::Funnel(Vec3 start, Vec3 end, NavPath& path) const {
    portals.clear();
    portals.push_back({start, start});
    for (int l : linksUsed)
        portals.push_back({links[static_cast<size_t>(l)].left, links[static_cast<size_t>(l)].right});
    portals.push_back({end, end});

    path.corners.push_back(start);
    Vec3 apex = start, left = start, right = start;
    size_t apexIndex = 0, leftIndex = 0, rightIndex = 0;
    for (size_t i = 1; i < portals.size(); ++i) {
        Vec3 l = portals[i].first, r = portals[i].second;
        if (Cross2(apex, right, r) >= 0.0f) {
            if (SamePlan(apex, right) || Cross2(apex, left, r) < 0.0f) {
                right = r;
                rightIndex = i;
            } else {
                // The right side swung past the left one: the left corner is on the path.
                apex = left;
                apexIndex = leftIndex;
                if (!SamePlan(path.corners.back(), apex))
                    path.corners.push_back(apex);
                right = left = apex;
                rightIndex = leftIndex = i = apexIndex;
                continue;
            }
        }
        if (Cross2(apex, left, l) <= 0.0f) {
            if (SamePlan(apex, left) || Cross2(apex, right, l) > 0.0f) {
                left = l;
                leftIndex = i;
            } else {
                apex = right;
                apexIndex = rightIndex;
                if (!SamePlan(path.corners.back(), apex))
                    path.corners.push_back(apex);
                right = left = apex;
                rightIndex = leftIndex = i = apexIndex;
                continue;
            }
        }
    }
    if (!SamePlan(path.corners.back(), end) || path.corners.size() == 1)
        path.corners.push_back(end);
    else
        path.corners.back() = end;
}

} // namespace dh
