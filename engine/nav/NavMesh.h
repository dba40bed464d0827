#pragma once

#include "engine/math/Vec3.h"

#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace dh {

class SceneNode;

// A point on the mesh and the polygon that holds it.
struct NavLocation {
    Vec3 point;
    int polygon = -1;
};

struct NavBakeSettings {
    float edgeTolerance = 0.05f; // world units, >= 0: edges this close in plan view meet
    float climbHeight = 0.4f;    // world units, >= 0: largest height step between polygons that connect
};

// One walkable area in world space: a simple polygon seen from above (any winding, concave allowed)
// with holes inside it; y is the height at each corner.
struct NavArea {
    std::vector<Vec3> outline;
    std::vector<std::vector<Vec3>> holes;
};

// The corners of a path: the first is the start on the mesh, the last the end on the mesh.
struct NavPath {
    std::vector<Vec3> corners;
    float Length() const;
};

// Walkable surface as convex polygons joined by portals. Polygons connect where their edges meet
// (shared or overlapping straight edges within the edge tolerance) and where one overlaps another
// in plan view, as long as the heights there differ by no more than the climb height; that holds
// across surfaces too, so a pier laid onto an island's shore joins it. Built once, then read-only.
//
// Queries are for the main thread: path searches reuse one scratch area held by the mesh.
class NavMesh {
public:
    static constexpr float UNLIMITED = std::numeric_limits<float>::infinity();

    // Collects every enabled NavSurface on an active node under `root` (itself included), with
    // its node's world placement applied. Unusable outlines are logged and left out.
    static NavMesh Bake(const SceneNode& root, const NavBakeSettings& settings = {});
    static NavMesh Build(const std::vector<NavArea>& areas, const NavBakeSettings& settings = {});

    bool Empty() const { return polygons.empty(); }
    int PolygonCount() const { return static_cast<int>(polygons.size()); }
    // Counter-clockwise seen from above.
    std::span<const Vec3> PolygonCorners(int polygon) const;
    // Polygons with the same region id are reachable from one another.
    int Region(int polygon) const { return polygons[static_cast<size_t>(polygon)].region; }

    // The nearest point of the mesh by straight-line distance, if one lies within `maxDistance`;
    // with a region given, only polygons of that region count.
    std::optional<NavLocation> Nearest(Vec3 point, float maxDistance = UNLIMITED, int region = -1) const;
    std::optional<Vec3> SamplePosition(Vec3 point, float maxDistance) const;

    // Shortest path over the mesh from the point nearest `from` to the point nearest `to` that can
    // be reached from there: a destination off the mesh, or on a part that does not connect, ends
    // at the nearest reachable point. Empty only when the mesh is.
    NavPath FindPath(Vec3 from, Vec3 to) const;
    // The same into `out`, replacing what it held and reusing its room.
    void FindPath(Vec3 from, Vec3 to, NavPath& out) const;

    // Walks from `from` toward `target` in plan view without leaving the mesh; an edge with
    // nothing behind it stops the walk at the reachable point nearest the target (so a walk into
    // a wall slides along it). Heights come from the polygons.
    struct Move {
        NavLocation location;
        bool blocked = false; // the target itself was out of reach (beyond the edge tolerance)
    };
    Move MoveAlongSurface(NavLocation from, Vec3 target) const;

    // Height of the polygon's surface under (x, z), extended past its edges.
    float HeightAt(int polygon, float x, float z) const;

private:
    struct Polygon {
        int firstCorner = 0;
        int cornerCount = 0;
        int firstLink = 0;
        int linkCount = 0;
        int region = 0;
        Vec3 boundsMin;
        Vec3 boundsMax;
    };
    // A way into a neighbouring polygon through the portal from `left` to `right`, as seen by
    // someone walking out of the polygon that owns the link.
    struct Link {
        int neighbour = 0;
        Vec3 left;
        Vec3 right;
    };
    struct SearchNode {
        float cost = 0.0f;
        float total = 0.0f;
        int parentLink = -1;
        int parent = -1;
        unsigned stamp = 0;
        bool closed = false;
        Vec3 entry;
    };

    friend struct NavMeshAssembler;

    bool ContainsPlan(int polygon, float x, float z) const;
    // How far outside the edge from a to b a point may lie in plan view and still count as on it.
    static float EdgeSlack(Vec3 a, Vec3 b);
    Vec3 ClosestPoint(int polygon, Vec3 point) const;
    Vec3 ClosestPointPlan(int polygon, Vec3 point) const;
    // Fills linksUsed with the portals crossed from start to end, none when unreachable.
    void Corridor(NavLocation start, NavLocation end) const;
    // Appends the corners of the path through linksUsed to `path`.
    void Funnel(Vec3 start, Vec3 end, NavPath& path) const;
    void BuildGrid();

    float edgeTolerance = 0.0f; // as baked: a walk may cross gaps this wide between connected polygons
    std::vector<Vec3> corners;
    std::vector<float> edgeSlack; // per corner: EdgeSlack of the edge to its polygon's next corner
    std::vector<Polygon> polygons;
    std::vector<Link> links;
    // Plan-view grid of polygon bounds, for nearest-point queries.
    float gridX = 0.0f;
    float gridZ = 0.0f;
    float cellSize = 1.0f;
    int gridWidth = 0;
    int gridHeight = 0;
    std::vector<int> cellStart;
    std::vector<int> cellPolygons;
    mutable std::vector<SearchNode> search;
    mutable std::vector<unsigned> visitStamp;
    mutable unsigned stampNow = 0;
    using OpenEntry = std::pair<float, int>; // estimated total, polygon
    mutable std::vector<OpenEntry> openList;
    mutable std::vector<int> linksUsed;
    mutable std::vector<std::pair<Vec3, Vec3>> portals; // left, right, as seen walking along the corridor
};

} // namespace dh
