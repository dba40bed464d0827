#include "engine/nav/NavMesh.h"
#include "engine/log/Log.h"
#include "engine/nav/NavSurface.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <span>
#include <string>

namespace dh {
namespace {

constexpr float EPS = 1e-3f;

void ExpectNear(Vec3 actual, Vec3 expected, float tol, const std::string& what = {}) {
    EXPECT_NEAR(actual.x, expected.x, tol) << what;
    EXPECT_NEAR(actual.y, expected.y, tol) << what;
    EXPECT_NEAR(actual.z, expected.z, tol) << what;
}

bool InsidePlan(std::span<const Vec3> poly, float x, float z) {
    for (size_t i = 0; i < poly.size(); ++i) {
        Vec3 a = poly[i], b = poly[(i + 1) % poly.size()];
        if ((b.x - a.x) * (z - a.z) - (b.z - a.z) * (x - a.x) < -1e-4f)
            return false;
    }
    return true;
}

// Every stretch of the path lies over the mesh in plan view (checked every 5 cm).
void ExpectOnMesh(const NavMesh& mesh, const NavPath& path) {
    for (size_t i = 1; i < path.corners.size(); ++i) {
        Vec3 a = path.corners[i - 1], b = path.corners[i];
        int steps = static_cast<int>(Vec3::Distance(a, b) / 0.05f) + 1;
        for (int s = 0; s <= steps; ++s) {
            Vec3 p = Vec3::Lerp(a, b, static_cast<float>(s) / static_cast<float>(steps));
            bool over = false;
            for (int k = 0; k < mesh.PolygonCount() && !over; ++k)
                over = InsidePlan(mesh.PolygonCorners(k), p.x, p.z);
            ASSERT_TRUE(over) << "leg " << i << " leaves the mesh near " << p.x << ", " << p.z;
        }
    }
}

NavArea Rect(float x0, float z0, float x1, float z1, float y = 0.0f) {
    return {{{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}}, {}};
}

// Island ground 10 x 10 at the origin; a 2 x 6 pier on its own node, laid as each case says.
struct PierCase {
    std::string name;
    Vec3 pierPosition; // of the pier node; the pier's rectangle runs 6 along its local z from there
    float pierYaw;
    bool connects;
    Vec3 pierEnd; // far end of the pier in the world
};

void PrintTo(const PierCase& c, std::ostream* os) {
    *os << c.name;
}

class PierMeetingIsland : public ::testing::TestWithParam<PierCase> {};

TEST_P(PierMeetingIsland, ConnectsWhenEdgesMeetOrOverlapWithinTolerances) {
    const PierCase& c = GetParam();
    Scene scene;
    SceneNode& root = scene.CreateNode("IslandModel");
    root.AddComponent<NavSurface>().AddRectangle(10, 10);
    SceneNode& pier = scene.CreateNode("Pier", &root);
    pier.SetPosition(c.pierPosition);
    pier.SetEulerAngles({0, c.pierYaw, 0});
    pier.AddComponent<NavSurface>().AddRectangle(2, 6, {0, 0, 3});
    NavMesh mesh = NavMesh::Bake(root);

    NavPath path = mesh.FindPath({0, 0, -4}, c.pierEnd);
    ASSERT_GE(path.corners.size(), 2u);
    if (c.connects) {
        ExpectNear(path.corners.back(), c.pierEnd, EPS, "reaches the pier's end");
        EXPECT_NEAR(path.Length(), Vec3::Distance({0, 0, -4}, c.pierEnd), 0.05f);
        ExpectOnMesh(mesh, path);
    } else {
        // The pier cannot be reached: the path stops at the island's point nearest the pier's end.
        Vec3 end = path.corners.back();
        EXPECT_LE(std::fabs(end.x), 5.0f + EPS);
        EXPECT_LE(std::fabs(end.z), 5.0f + EPS);
        EXPECT_NEAR(end.y, 0.0f, EPS);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Laid, PierMeetingIsland,
    ::testing::Values(PierCase{"EdgeOnEdge", {0, 0, 5}, 0, true, {0, 0, 11}},
                      PierCase{"OverlappingTheShoreAndSlightlyHigher", {0, 0.3f, 4}, 0, true, {0, 0.3f, 10}},
                      PierCase{"GapWithinTolerance", {0, 0, 5.03f}, 0, true, {0, 0, 11.03f}},
                      PierCase{
                          "OverlappingAtAnAngle",
                          {0, 0.2f, 4},
                          8,
                          true,
                          {6.0f * std::sin(8.0f * DEG2RAD), 0.2f, 4.0f + 6.0f * std::cos(8.0f * DEG2RAD)}},
                      PierCase{"TurnedOntoTheEastShore", {5, 0, -3}, 90, true, {11, 0, -3}},
                      PierCase{"GapTooWide", {0, 0, 5.5f}, 0, false, {0, 0, 11.5f}},
                      PierCase{"StepTooHigh", {0, 1, 5}, 0, false, {0, 1, 11}}),
    [](const auto& info) { return info.param.name; });

// A path that hugs a pier's side turns where that side crosses the shore; walking on from
// there along the side must go onto the pier, not stop at the shore's edge.
TEST(NavMeshWalk, StepsAlongAPierSideFromTheShoreOntoThePier) {
    NavMesh mesh = NavMesh::Build({Rect(-5, 8, 5, 18), Rect(-1.2f, 3, 1.2f, 11.5f)});
    std::optional<NavLocation> at = mesh.Nearest({-1.2f, 0, 8});
    ASSERT_TRUE(at);
    for (float step : {0.01f, 0.05f, 0.1f, 0.5f}) {
        NavMesh::Move move = mesh.MoveAlongSurface(*at, {-1.2f, 0, 8 - step});
        EXPECT_FALSE(move.blocked) << step;
        ExpectNear(move.location.point, {-1.2f, 0, 8 - step}, EPS, std::to_string(step));
    }
}

// The deck, a pier laid over its bow and onto the island's shore, as the game lays them. A
// walker leaves a polygon only across that polygon's own edge: the pier's sides, which cut
// through the deck in a stub narrower than two walkers, are no way off the deck, and a way
// off it across them sent every walker round the pier's corner, where two of them met and
// held each other for good.
TEST(NavMeshPath, LeavesTheDeckOntoAnOverlappingPierStraightAcrossTheOverlap) {
    NavMesh mesh = NavMesh::Build(
        {Rect(-5.1f, -3.5f, 5.1f, 3.5f), Rect(-1.2f, 3, 1.2f, 11.5f), Rect(-12, 7.785f, 12, 35)});
    struct Case {
        const char* name;
        Vec3 from, to;
    };
    const Case cases[] = {
        {"from beside the pier's west side", {-0.92f, 0, 2.9f}, {3.7f, 0, 13.7f}},
        {"from beside the pier's east side", {0.92f, 0, 2.9f}, {-3.7f, 0, 13.7f}},
        {"from the middle of the deck", {-1.0f, 0, 0}, {0.8f, 0, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavPath path = mesh.FindPath(c.from, c.to);
        ASSERT_GE(path.corners.size(), 2u);
        ExpectNear(path.corners.back(), c.to, EPS);
        EXPECT_NEAR(path.Length(), Vec3::Distance(c.from, c.to), 1e-3f);
        ExpectOnMesh(mesh, path);
    }
}

struct PathCase {
    std::string name;
    Vec3 from, to;
    float length;
};

void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.name;
}

class PathAroundObstacle : public ::testing::TestWithParam<PathCase> {};

// 10 x 10 ground with a 4 x 2 hole in the middle (x -2..2, z -1..1).
TEST_P(PathAroundObstacle, IsTheShortestLineAroundTheHoleAndStaysOnTheMesh) {
    const PathCase& c = GetParam();
    NavArea ground = Rect(-5, -5, 5, 5);
    ground.holes.push_back({{-2, 0, -1}, {2, 0, -1}, {2, 0, 1}, {-2, 0, 1}});
    NavMesh mesh = NavMesh::Build({ground});
    NavPath path = mesh.FindPath(c.from, c.to);
    ASSERT_GE(path.corners.size(), 2u);
    ExpectNear(path.corners.front(), c.from, EPS);
    ExpectNear(path.corners.back(), c.to, EPS);
    EXPECT_NEAR(path.Length(), c.length, 1e-3f);
    ExpectOnMesh(mesh, path);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PathAroundObstacle,
    ::testing::Values(
        // Around one side: via (2, -1) and (2, 1) or their mirror images.
        PathCase{"StraightAcross", {0, 0, -4}, {0, 0, 4}, 2.0f * std::sqrt(13.0f) + 2.0f},
        // Touches one corner of the hole only.
        PathCase{"Diagonal", {-4, 0, -4}, {4, 0, 4}, std::sqrt(29.0f) + std::sqrt(45.0f)},
        PathCase{"NearerSideWins", {1.5f, 0, -3}, {1.5f, 0, 3}, 2.0f * std::sqrt(4.25f) + 2.0f},
        PathCase{"ClearLine", {-4, 0, -4}, {-4, 0, 4}, 8.0f}),
    [](const auto& info) { return info.param.name; });

TEST(NavMeshPath, GoesAroundTheNotchOfAConcaveIslandThroughItsCorners) {
    // A U: the notch x -2..2 reaches down to z = -2.
    NavArea u{
        {{-6, 0, -6}, {6, 0, -6}, {6, 0, 6}, {2, 0, 6}, {2, 0, -2}, {-2, 0, -2}, {-2, 0, 6}, {-6, 0, 6}}, {}};
    NavMesh mesh = NavMesh::Build({u});
    NavPath path = mesh.FindPath({-4, 0, 4}, {4, 0, 4});
    ASSERT_EQ(path.corners.size(), 4u);
    ExpectNear(path.corners[1], {-2, 0, -2}, EPS);
    ExpectNear(path.corners[2], {2, 0, -2}, EPS);
    EXPECT_NEAR(path.Length(), 2.0f * std::sqrt(40.0f) + 4.0f, 1e-3f);
}

TEST(NavMeshPath, PullsTheStringThroughLongCorridors) {
    // Eight strips 1 wide laid side by side: a diagonal across all of them is one straight line.
    std::vector<NavArea> strips;
    for (int k = 0; k < 8; ++k)
        strips.push_back(Rect(static_cast<float>(k), 0, static_cast<float>(k + 1), 8));
    NavMesh flat = NavMesh::Build(strips);
    NavPath straight = flat.FindPath({0.5f, 0, 0.5f}, {7.5f, 0, 7.5f});
    EXPECT_EQ(straight.corners.size(), 2u);
    EXPECT_NEAR(straight.Length(), 7.0f * std::sqrt(2.0f), 1e-3f);

    // A slalom: a notch down from the top (x 3..4, to z 1) and one up from the bottom (x 7..8,
    // to z 3); the shortest way hugs the four notch corners.
    NavArea slalom{{{0, 0, 0},
                    {7, 0, 0},
                    {7, 0, 3},
                    {8, 0, 3},
                    {8, 0, 0},
                    {12, 0, 0},
                    {12, 0, 4},
                    {4, 0, 4},
                    {4, 0, 1},
                    {3, 0, 1},
                    {3, 0, 4},
                    {0, 0, 4}},
                   {}};
    NavMesh mesh = NavMesh::Build({slalom});
    NavPath path = mesh.FindPath({1, 0, 3}, {11, 0, 1});
    const Vec3 expected[] = {{1, 0, 3}, {3, 0, 1}, {4, 0, 1}, {7, 0, 3}, {8, 0, 3}, {11, 0, 1}};
    ASSERT_EQ(path.corners.size(), std::size(expected));
    for (size_t i = 0; i < path.corners.size(); ++i)
        ExpectNear(path.corners[i], expected[i], EPS, "corner " + std::to_string(i));
    ExpectOnMesh(mesh, path);
}

TEST(NavMeshPath, FollowsSlopesBetweenFloors) {
    // Ground, a ramp up 2 over 4 units, an upper floor: three areas that meet edge to edge.
    NavArea ground = Rect(0, 0, 4, 4);
    NavArea ramp{{{4, 0, 0}, {8, 2, 0}, {8, 2, 4}, {4, 0, 4}}, {}};
    NavArea upper = Rect(8, 0, 12, 4, 2);
    NavMesh mesh = NavMesh::Build({ground, ramp, upper});
    NavPath path = mesh.FindPath({1, 0, 2}, {11, 2, 2});
    ASSERT_EQ(path.corners.size(), 2u);
    ExpectNear(path.corners.back(), {11, 2, 2}, EPS);
    ExpectOnMesh(mesh, path);
    EXPECT_FALSE(mesh.SamplePosition({6, 0, 2}, 0.5f).has_value()) << "the ramp is at height 1 there";
}

TEST(NavMeshPath, OffMeshOrUnreachableDestinationEndsAtTheNearestReachablePoint) {
    NavMesh mesh = NavMesh::Build({Rect(-5, -5, 5, 5), Rect(20, -2, 24, 2)});
    struct Case {
        const char* name;
        Vec3 to;
        Vec3 end;
    };
    const Case cases[] = {
        {"in the water beyond the shore", {0, 0, 9}, {0, 0, 5}},
        {"high above the ground", {1, 30, 1}, {1, 0, 1}},
        {"on a platform that does not connect", {22, 0, 0}, {5, 0, 0}},
    };
    for (const Case& c : cases) {
        NavPath path = mesh.FindPath({0, 0, 0}, c.to);
        ASSERT_FALSE(path.corners.empty()) << c.name;
        ExpectNear(path.corners.back(), c.end, EPS, c.name);
    }
    EXPECT_TRUE(NavMesh{}.FindPath({0, 0, 0}, {1, 0, 1}).corners.empty());
}

TEST(NavMeshSample, NearestPointWithinDistanceByStraightLine) {
    // Ground at y 0 (x -5..5), an upper floor at y 3 over it (x 0..5), a ramp y = x / 2 beyond.
    NavArea ramp{{{10, 0, -5}, {20, 5, -5}, {20, 5, 5}, {10, 0, 5}}, {}};
    NavMesh mesh = NavMesh::Build({Rect(-5, -5, 5, 5), Rect(0, -5, 5, 5, 3), ramp});
    // The ramp is 2y - x + 10 = 0; its nearest point to (14, 4, 0) lies along the normal (-1, 2, 0).
    float rampDist = (2.0f * 4.0f - 14.0f + 10.0f) / std::sqrt(5.0f);
    Vec3 rampFoot = Vec3{14, 4, 0} - Vec3{-1, 2, 0} / std::sqrt(5.0f) * rampDist;
    struct Case {
        const char* name;
        Vec3 point;
        float maxDistance;
        std::optional<Vec3> expected;
    };
    const Case cases[] = {
        {"just above the ground", {-2, 0.5f, 1}, 1.0f, Vec3{-2, 0, 1}},
        {"too high above the ground", {-2, 1.5f, 1}, 1.0f, std::nullopt},
        {"exactly at the distance", {-2, 1.0f, 1}, 1.0f, Vec3{-2, 0, 1}},
        {"on the ground with no slack", {-2, 0, 1}, 0.0f, Vec3{-2, 0, 1}},
        {"off the shore, sideways", {-5.5f, 0, 2}, 1.0f, Vec3{-5, 0, 2}},
        {"off a corner", {-5.3f, 0, -5.4f}, 1.0f, Vec3{-5, 0, -5}},
        {"between the floors, nearer the upper", {2, 2.2f, 0}, 2.0f, Vec3{2, 3, 0}},
        {"between the floors, nearer the ground", {2, 1.2f, 0}, 2.0f, Vec3{2, 0, 0}},
        {"above a slope: straight-line nearest, not straight down", {14, 4, 0}, 3.0f, rampFoot},
        {"negative distance", {-2, 0, 1}, -1.0f, std::nullopt},
        {"not a number", {NAN, 0, 0}, 5.0f, std::nullopt},
    };
    for (const Case& c : cases) {
        auto hit = mesh.SamplePosition(c.point, c.maxDistance);
        ASSERT_EQ(hit.has_value(), c.expected.has_value()) << c.name;
        if (hit)
            ExpectNear(*hit, *c.expected, EPS, c.name);
    }
    EXPECT_FALSE(NavMesh{}.SamplePosition({0, 0, 0}, 100.0f).has_value());
}

TEST(NavMeshBake, TakesWorldPlacementAndSkipsWhatIsOffOrUnusable) {
    Scene scene;
    SceneNode& root = scene.CreateNode("Builder");
    SceneNode& scaled = scene.CreateNode("Deck", &root);
    scaled.SetPosition({100, 1, 0});
    scaled.SetLocalScale({4, 1, 2});
    scaled.AddComponent<NavSurface>().AddRectangle(1, 1); // 4 x 2 in the world
    SceneNode& hidden = scene.CreateNode("Hidden", &root);
    hidden.AddComponent<NavSurface>().AddRectangle(2, 2);
    hidden.SetActive(false);
    SceneNode& off = scene.CreateNode("Off", &root);
    off.SetPosition({50, 0, 0});
    off.AddComponent<NavSurface>().AddRectangle(2, 2);
    off.GetComponent<NavSurface>()->SetEnabled(false);
    SceneNode& wall = scene.CreateNode("Wall", &root);
    wall.SetPosition({-50, 0, 0});
    wall.AddComponent<NavSurface>().AddPolygon({{0, 0, 0}, {0, 2, 0}, {3, 2, 0}, {3, 0, 0}});

    LogCapture log;
    NavMesh mesh = NavMesh::Bake(root);
    EXPECT_TRUE(log.Contains("[nav]"));
    EXPECT_TRUE(log.Contains("\"Wall\""));

    EXPECT_TRUE(mesh.SamplePosition({101.9f, 1, 0.9f}, 0.01f).has_value());
    EXPECT_FALSE(mesh.SamplePosition({102.1f, 1, 0}, 0.05f).has_value());
    EXPECT_FALSE(mesh.SamplePosition({0, 0, 0}, 0.5f).has_value());
    EXPECT_FALSE(mesh.SamplePosition({50, 0, 0}, 0.5f).has_value());
    EXPECT_FALSE(mesh.SamplePosition({-48, 1, 0}, 0.5f).has_value());
}

} // namespace
} // namespace dh
