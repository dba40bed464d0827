// Navigation: bake, path and nearest-point queries on a 15 x 25 island with a pier and a deck
// floor, side by side with the same work done by Recast/Detour (Debian's librecast-dev, here
// only as a yardstick) on the same walkable triangles.

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSurface.h"
#include "engine/scene/Scene.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace dh {
namespace {

constexpr int PATH_PAIRS = 64;
constexpr int NEAREST_POINTS = 256;
constexpr float NEAREST_DISTANCE = 2.0f;
// Shared by both bakes, so that they join the same steps in height.
constexpr float CLIMB = 0.4f;

// The level: an island 15 x 25 with a ragged shore, a cove, a hut and a rock to walk around; a
// pier that rises from the shore, which it overlaps, to a deck floor laid against its far end.
struct Level {
    Scene scene;
    SceneNode* root = nullptr;

    Level() {
        root = &scene.CreateNode("IslandModel");
        std::vector<Vec3> shore;
        const int corners = 40;
        for (int i = 0; i < corners; ++i) {
            // The angle runs from +z towards +x, since x takes the sine and z the cosine: i = 0
            // lands at z = 12.0, i = 10 on the east side and i = 20 at z = -13.0.
            float a = 2.0f * PI * static_cast<float>(i) / corners;
            float ragged = 1.0f - 0.06f * std::sin(5.0f * a) - 0.04f * std::cos(9.0f * a);
            float x = 7.5f * ragged * std::sin(a), z = 12.5f * ragged * std::cos(a);
            // A half sine wave that is zero at both ends of the range, so the cove joins the shore
            // without a jump. At i = 10 it pulls x from 7.05 to about 4.06.
            if (a > 1.2f && a < 1.9f) // the cove on the east shore
                x -= 3.0f * std::sin((a - 1.2f) / 0.7f * PI);
            shore.push_back({x, 0.0f, z});
        }
        std::vector<Vec3> hut{{-3, 0, 3}, {-1, 0, 3}, {-1, 0, 5}, {-3, 0, 5}};
        std::vector<Vec3> rock{{2, 0, -4}, {3.5f, 0, -3.2f}, {3, 0, -1.5f}, {1.6f, 0, -2.2f}};
        root->AddComponent<NavSurface>().AddPolygon(shore, {hut, rock});

        // South shore is at z of about -11.8 on the centre line; the pier starts a metre inland.
        SceneNode& pier = scene.CreateNode("Pier", root);
        pier.SetPosition({0, 0.2f, -10.8f});
        // Corners are relative to the pier node: it climbs from y = 0.2 to 0.8 while z goes from
        // -10.8 to -18.8. Its start is 0.2 above the island, within CLIMB, which lets the two
        // surfaces join.
        pier.AddComponent<NavSurface>().AddPolygon({{-1, 0, 0}, {-1, 0.6f, -8}, {1, 0.6f, -8}, {1, 0, 0}});

        SceneNode& boat = scene.CreateNode("Boat", root);
        // The floor is 10 long and centred here, so its near edge is at z = -18.8 and y = 0.8,
        // exactly where the pier ends. Moving either one alone opens a gap.
        boat.SetPosition({0, 0.8f, -23.8f});
        SceneNode& floor = scene.CreateNode("MergeFloor", &boat);
        floor.AddComponent<NavSurface>().AddRectangle(6, 10);
    }
};

// Points spread over the walkable surface, the same for both contenders.
struct Samples {
    std::vector<Vec3> pathFrom, pathTo, nearest;

    explicit Samples(const NavMesh& mesh) {
        // A fixed seed and unsigned arithmetic, which wraps by definition, give the same points on
        // every run.
        uint32_t state = 12345u;
        auto next = [&] {
            state = state * 1664525u + 1013904223u;
            // Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and
            // always below 1.
            return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
        };
        // The box covers island, pier and deck: x from -8 to 8, y from -0.5 to 1.5, z from -29 to
        // 13. Braces evaluate left to right, so the draws go to x, y and z in that order.
        auto anywhere = [&] { return Vec3{-8 + 16 * next(), -0.5f + 2 * next(), -29 + 42 * next()}; };
        // Draws until a point lies within 0.5 of the mesh and returns the snapped position, so
        // path ends are on walkable ground. With no mesh inside the box this would never return.
        auto walkable = [&] {
            for (;;)
                if (auto p = mesh.SamplePosition(anywhere(), 0.5f))
                    return *p;
        };
        for (int i = 0; i < PATH_PAIRS; ++i) {
            pathFrom.push_back(walkable());
            pathTo.push_back(walkable());
        }
        // These are left unsnapped, so the nearest-point queries meet misses as well as hits.
        for (int i = 0; i < NEAREST_POINTS; ++i)
            nearest.push_back(anywhere());
    }
};

// Our mesh's polygons as a triangle soup, wound the way Recast wants (normals up).
struct Soup {
    std::vector<float> verts;
    std::vector<int> tris;

    explicit Soup(const NavMesh& mesh) {
        for (int p = 0; p < mesh.PolygonCount(); ++p) {
            auto c = mesh.PolygonCorners(p);
            // Three floats make a vertex, so this is the index of the polygon's first corner.
            // Corners are copied for each polygon, not shared between neighbours.
            int base = static_cast<int>(verts.size() / 3);
            for (Vec3 v : c)
                verts.insert(verts.end(), {v.x, v.y, v.z});
            // Cuts the polygon into a fan around its first corner, with the last two indices
            // swapped to turn the winding. A quad with base 8 gives (8, 10, 9) and (8, 11, 10).
            for (size_t i = 1; i + 1 < c.size(); ++i)
                tris.insert(tris.end(), {base, base + static_cast<int>(i) + 1, base + static_cast<int>(i)});
        }
    }
};

// Recast/Detour, set up as its own sample does for a single-tile mesh: 10 cm cells, 5 cm layers,
// agents 2 high that climb 0.4, no erosion by radius (our mesh does not erode either).
struct Detour {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    int polygons = 0;

    // Runs the whole chain: triangles to voxels, voxels to regions, regions to contours, contours
    // to polygons, and those to the tile data Detour searches. Each stage reads the previous one's
    // result, so the calls cannot be reordered.
    explicit Detour(const Soup& soup) {
        rcContext ctx(false);
        rcConfig cfg{};
        cfg.cs = 0.1f;
        cfg.ch = 0.05f;
        cfg.walkableSlopeAngle = 45.0f;
        // Recast takes these in voxel layers: 2.0 / 0.05 is 40 layers of headroom, rounded up, and
        // 0.4 / 0.05 is 8 layers of climb, rounded down. Rounding this way never makes the agent
        // more able than asked.
        cfg.walkableHeight = static_cast<int>(std::ceil(2.0f / cfg.ch));
        cfg.walkableClimb = static_cast<int>(std::floor(CLIMB / cfg.ch));
        cfg.walkableRadius = 0;
        cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
        cfg.maxSimplificationError = 1.3f;
        // Areas are counted in cells of 0.1 x 0.1: 64 cells are 0.64 square units and 400 cells
        // are 4.
        cfg.minRegionArea = 8 * 8;
        cfg.mergeRegionArea = 20 * 20;
        cfg.maxVertsPerPoly = 6;
        cfg.detailSampleDist = 6.0f * cfg.cs;
        cfg.detailSampleMaxError = 1.0f * cfg.ch;
        int nverts = static_cast<int>(soup.verts.size() / 3);
        int ntris = static_cast<int>(soup.tris.size() / 3);
        rcCalcBounds(soup.verts.data(), nverts, cfg.bmin, cfg.bmax);
        rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

        rcHeightfield* solid = rcAllocHeightfield();
        rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
        // Zero means not walkable. The next call marks triangles within the slope limit; the pier,
        // rising 0.6 over 8, is at about 4.3 degrees and passes.
        std::vector<unsigned char> areas(static_cast<size_t>(ntris), 0);
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, soup.verts.data(), nverts, soup.tris.data(),
                                ntris, areas.data());
        rcRasterizeTriangles(&ctx, soup.verts.data(), nverts, soup.tris.data(), areas.data(), ntris, *solid,
                             cfg.walkableClimb);
        // The filters change the spans in place, so they must run before the compact field is
        // built from them.
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
        rcCompactHeightfield* chf = rcAllocCompactHeightfield();
        rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf);
        rcFreeHeightField(solid);
        // Region building grows outwards from this distance field and fails without it.
        rcBuildDistanceField(&ctx, *chf);
        rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
        rcContourSet* cset = rcAllocContourSet();
        rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset);
        rcPolyMesh* pmesh = rcAllocPolyMesh();
        rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh);
        rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
        rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        // The default query filter accepts a polygon only if it shares a flag bit with the include
        // mask. Left at 0, every polygon would be ignored by the searches.
        for (int i = 0; i < pmesh->npolys; ++i)
            pmesh->flags[i] = 1;
        polygons = pmesh->npolys;

        dtNavMeshCreateParams params{};
        params.verts = pmesh->verts;
        params.vertCount = pmesh->nverts;
        params.polys = pmesh->polys;
        params.polyAreas = pmesh->areas;
        params.polyFlags = pmesh->flags;
        params.polyCount = pmesh->npolys;
        params.nvp = pmesh->nvp;
        params.detailMeshes = dmesh->meshes;
        params.detailVerts = dmesh->verts;
        params.detailVertsCount = dmesh->nverts;
        params.detailTris = dmesh->tris;
        params.detailTriCount = dmesh->ntris;
        // World units here, unlike the layer counts in cfg.
        params.walkableHeight = 2.0f;
        params.walkableRadius = 0.0f;
        params.walkableClimb = CLIMB;
        rcVcopy(params.bmin, pmesh->bmin);
        rcVcopy(params.bmax, pmesh->bmax);
        params.cs = cfg.cs;
        params.ch = cfg.ch;
        params.buildBvTree = true;
        unsigned char* data = nullptr;
        int size = 0;
        // Packs everything into one new buffer, which is why both polygon meshes can be freed
        // straight after.
        dtCreateNavMeshData(&params, &data, &size);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
        mesh = dtAllocNavMesh();
        // The flag hands the buffer to the mesh, which frees it along with the tile, so it must
        // not be freed here.
        mesh->init(data, size, DT_TILE_FREE_DATA);
        query = dtAllocNavMeshQuery();
        query->init(mesh, 2048);
    }
    ~Detour() {
        // The query points into the mesh, so it goes first.
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
    Detour(const Detour&) = delete;
    Detour& operator=(const Detour&) = delete;

    // The same request as NavMesh::FindPath: snap both ends, search, pull the string.
    float PathLength(Vec3 from, Vec3 to) const {
        const float extents[3] = {NEAREST_DISTANCE, NEAREST_DISTANCE, NEAREST_DISTANCE};
        float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z};
        // The snapped ends start as the raw points. If an end finds no polygon its reference stays
        // 0, findPath yields no corridor and the length comes out as 0.
        float sa[3] = {a[0], a[1], a[2]}, sb[3] = {b[0], b[1], b[2]};
        dtPolyRef ra = 0, rb = 0;
        query->findNearestPoly(a, extents, &filter, &ra, sa);
        query->findNearestPoly(b, extents, &filter, &rb, sb);
        dtPolyRef corridor[256];
        int count = 0;
        query->findPath(ra, rb, sa, sb, &filter, corridor, &count, 256);
        float points[3 * 64];
        int n = 0;
        if (count > 0) {
            float end[3];
            rcVcopy(end, sb);
            // A corridor that stops short of the goal is a partial path. The end is then moved to
            // the closest point on its last polygon, so the straight path stays inside the
            // corridor.
            if (corridor[count - 1] != rb)
                query->closestPointOnPoly(corridor[count - 1], sb, end, nullptr);
            query->findStraightPath(sa, end, corridor, count, points, nullptr, nullptr, &n, 64);
        }
        float length = 0.0f;
        // Adds the distance between neighbouring points: three points give two segments, and none
        // or one gives 0.
        for (int i = 1; i < n; ++i)
            length += rcSqrt(rcVdistSqr(&points[3 * (i - 1)], &points[3 * i]));
        return length;
    }
};

// These accessors build their object on first use and keep it until exit. Each pulls in what it
// depends on: the Detour mesh needs the soup, the soup our mesh, and our mesh the level.
// Benchmarks call them before the timed loop so that set-up is not measured.
const Level& TheLevel() {
    static Level level;
    return level;
}
const NavMesh& OurMesh() {
    static NavMesh mesh = NavMesh::Bake(*TheLevel().root, {0.05f, CLIMB});
    return mesh;
}
const Samples& TheSamples() {
    static Samples samples(OurMesh());
    return samples;
}
const Soup& TheSoup() {
    static Soup soup(OurMesh());
    return soup;
}
const Detour& TheDetour() {
    static Detour detour(TheSoup());
    return detour;
}

// The mesh is local to the loop body, so destroying it is timed along with the bake.
void NavBakeOurs(benchmark::State& state) {
    const SceneNode& root = *TheLevel().root;
    int polygons = 0;
    for (auto _ : state) {
        NavMesh mesh = NavMesh::Bake(root, {0.05f, CLIMB});
        polygons = mesh.PolygonCount();
        benchmark::DoNotOptimize(mesh);
    }
    state.counters["polygons"] = polygons;
}

// The soup is made beforehand, so converting triangles is not charged to Recast. Building and
// freeing the Detour object both are.
void NavBakeDetour(benchmark::State& state) {
    const Soup& soup = TheSoup();
    int polygons = 0;
    for (auto _ : state) {
        Detour detour(soup);
        polygons = detour.polygons;
        benchmark::DoNotOptimize(detour.mesh);
    }
    state.counters["polygons"] = polygons;
}

// The total restarts in each iteration, so meanLength describes one pass over the pairs. Comparing
// it with the Detour figure shows whether both find routes of similar length.
void NavPathOurs(benchmark::State& state) {
    const NavMesh& mesh = OurMesh();
    const Samples& s = TheSamples();
    float total = 0.0f;
    for (auto _ : state) {
        total = 0.0f;
        for (int i = 0; i < PATH_PAIRS; ++i)
            total +=
                mesh.FindPath(s.pathFrom[static_cast<size_t>(i)], s.pathTo[static_cast<size_t>(i)]).Length();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * PATH_PAIRS);
    state.counters["meanLength"] = total / PATH_PAIRS;
}

void NavPathDetour(benchmark::State& state) {
    const Detour& detour = TheDetour();
    const Samples& s = TheSamples();
    float total = 0.0f;
    for (auto _ : state) {
        total = 0.0f;
        for (int i = 0; i < PATH_PAIRS; ++i)
            total += detour.PathLength(s.pathFrom[static_cast<size_t>(i)], s.pathTo[static_cast<size_t>(i)]);
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * PATH_PAIRS);
    state.counters["meanLength"] = total / PATH_PAIRS;
}

// Counts the points with mesh inside the search distance; the counter is the number of hits in one
// pass, out of 256.
void NavNearestOurs(benchmark::State& state) {
    const NavMesh& mesh = OurMesh();
    const Samples& s = TheSamples();
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (Vec3 p : s.nearest)
            hits += mesh.SamplePosition(p, NEAREST_DISTANCE).has_value() ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * NEAREST_POINTS);
    state.counters["hits"] = hits;
}

// Detour searches a box of half-size 2 rather than a ball of radius 2, so it finds a few more.
void NavNearestDetour(benchmark::State& state) {
    const Detour& detour = TheDetour();
    const Samples& s = TheSamples();
    const float extents[3] = {NEAREST_DISTANCE, NEAREST_DISTANCE, NEAREST_DISTANCE};
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (Vec3 p : s.nearest) {
            float c[3] = {p.x, p.y, p.z}, out[3];
            // Stays 0 when the box holds no polygon, so a nonzero reference is the test for a hit.
            dtPolyRef ref = 0;
            detour.query->findNearestPoly(c, extents, &detour.filter, &ref, out);
            hits += ref != 0 ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * NEAREST_POINTS);
    state.counters["hits"] = hits;
}

} // namespace

BENCHMARK(NavBakeOurs)->Unit(benchmark::kMicrosecond);
BENCHMARK(NavBakeDetour)->Unit(benchmark::kMicrosecond);
BENCHMARK(NavPathOurs)->Unit(benchmark::kMicrosecond);
BENCHMARK(NavPathDetour)->Unit(benchmark::kMicrosecond);
BENCHMARK(NavNearestOurs)->Unit(benchmark::kMicrosecond);
BENCHMARK(NavNearestDetour)->Unit(benchmark::kMicrosecond);

} // namespace dh
