/*
 * Checks a curve through a list of points: where it passes, how its parameter maps to distance,
 * which space its points are in and what it does with too few or repeated points. Each path sits
 * on its own node in one shared scene, so a test can compare two of them or move one without
 * affecting the other. Most checks evaluate positions and compare them with known places, with a
 * second spline or with a dense sampling.
 */
#include "game/tools/Spline.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace dh {
namespace {

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class SplinePath : public ::testing::Test {
protected:
    // The points are taken in the node's local space. A new node has no transform of its own here,
    // so local and world places agree until a test moves it.
    Spline& Make(std::vector<Vec3> local) {
        Spline& s = scene.CreateNode("path").AddComponent<Spline>();
        s.SetPoints(std::move(local));
        return s;
    }
    // Returns count + 1 places, both ends included, so 500 steps give 501 samples and 500
    // segments.
    static std::vector<Vec3> Samples(const Spline& s, int count) {
        std::vector<Vec3> out;
        for (int i = 0; i <= count; ++i)
            out.push_back(s.EvaluatePosition(static_cast<float>(i) / count));
        return out;
    }
    Scene scene;
};

TEST_F(SplinePath, RunsThroughEveryPointFromTheFirstToTheLast) {
    const std::vector<Vec3> zigzag{{0, 0, 0}, {4, 1, 6}, {9, 0, 2}, {10, 2, 12}, {3, 0, 14}};
    Spline& s = Make(zigzag);
    ExpectNear(s.EvaluatePosition(0.0f), zigzag.front());
    ExpectNear(s.EvaluatePosition(1.0f), zigzag.back());
    std::vector<Vec3> samples = Samples(s, 2000);
    for (Vec3 p : zigzag) {
        float nearest = std::numeric_limits<float>::max();
        for (Vec3 q : samples)
            nearest = std::min(nearest, (q - p).Length());
        // The samples need not land on a point exactly, so the limit allows for the gap between
        // neighbouring samples.
        EXPECT_LT(nearest, 0.02f);
    }
    // Outside [0, 1] the ends hold.
    ExpectNear(s.EvaluatePosition(-3.0f), zigzag.front());
    ExpectNear(s.EvaluatePosition(7.0f), zigzag.back());
    // NaN compares false with everything, so a clamp built from comparisons may let it through;
    // the path must still answer with its first point.
    ExpectNear(s.EvaluatePosition(std::nanf("")), zigzag.front());
}

TEST_F(SplinePath, ItsParameterMeasuresDistanceAlongThePath) {
    // A straight path with unevenly spaced points: halfway is halfway in distance,
    // not at the middle point.
    Spline& straight = Make({{0, 0, 0}, {1, 0, 0}, {9, 0, 0}});
    // At t = 0.5 the place is x = 4.5, half of the 9 units, while the middle point lies at x = 1.
    for (float t : {0.1f, 0.25f, 0.5f, 0.9f})
        ExpectNear(straight.EvaluatePosition(t), {9 * t, 0, 0}, 0.01f);

    // Round a corner, evenly spaced parameters are evenly spaced along the curve.
    Spline& corner = Make({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
    std::vector<Vec3> fine = Samples(corner, 500);
    std::vector<float> legs(10, 0.0f);
    // The 500 segments fall into ten legs of 50: k = 0 to 49 adds to leg 0, and k = 450 to 499 to
    // leg 9.
    for (size_t k = 0; k + 1 < fine.size(); ++k)
        legs[k / 50] += (fine[k + 1] - fine[k]).Length();
    for (float leg : legs)
        EXPECT_NEAR(leg, legs[0], legs[0] * 0.01f);
}

TEST_F(SplinePath, PointsAreInItsNodesSpaceAndCanBeSetInTheWorlds) {
    Spline& s = Make({{0, 0, 0}, {2, 0, 0}, {2, 0, 3}});
    SceneNode& node = s.Node();
    node.SetPosition({5, 1, -2});
    node.SetEulerAngles({0, 90, 0});
    node.SetLocalScale({2, 2, 2});
    for (float t : {0.0f, 0.3f, 0.7f, 1.0f}) {
        // The reference has the same local points on an unmoved node, so its result is the local
        // place that the moved node then transforms. The scale is equal on all axes, which keeps
        // the ratios of distances and so the meaning of t.
        Spline& reference = Make(s.Points());
        ExpectNear(s.EvaluatePosition(t), node.TransformPoint(reference.EvaluatePosition(t)));
    }
    const std::vector<Vec3> world{{1, 2, 3}, {-4, 0, 8}, {0, 0, 0}};
    // The node is still moved, turned and scaled, so the points have to go through the inverse
    // transform and back to match.
    s.SetWorldPoints(world);
    std::vector<Vec3> back = s.WorldPoints();
    ASSERT_EQ(back.size(), world.size());
    for (size_t i = 0; i < world.size(); ++i)
        ExpectNear(back[i], world[i]);
    ExpectNear(s.EvaluatePosition(1.0f), world.back());
}

TEST_F(SplinePath, DegeneratePointListsGiveFinitePlaces) {
    // With no points the path answers with the place of its node.
    Spline& none = Make({});
    none.Node().SetPosition({3, 4, 5});
    ExpectNear(none.EvaluatePosition(0.5f), {3, 4, 5});

    Spline& one = Make({{1, 2, 3}});
    ExpectNear(one.EvaluatePosition(0.7f), {1, 2, 3});

    Spline& allSame = Make({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}});
    ExpectNear(allSame.EvaluatePosition(0.4f), {1, 2, 3});

    // A repeated point is the same path as the point once.
    Spline& repeated = Make({{0, 0, 0}, {4, 0, 0}, {4, 0, 0}, {4, 0, 4}});
    Spline& plain = Make({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}});
    for (float t : {0.2f, 0.5f, 0.8f})
        ExpectNear(repeated.EvaluatePosition(t), plain.EvaluatePosition(t));
}

} // namespace
} // namespace dh
