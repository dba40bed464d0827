/*
 * Exercises a sampler that scatters points over a rectangle with a minimum distance between them.
 * The sampler draws from the shared Random, so the tests that depend on its draws seed it first.
 * Properties are checked instead of exact points, and unusable arguments must give an empty
 * result.
 */
#include "game/core/RandomPointsInArea.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"

#include <gtest/gtest.h>

namespace dh {
namespace {

TEST(RandomPointsInArea, PointsLieInsideTheRegionAndKeepTheirDistance) {
    struct Case {
        float radius;
        Vec2 region;
        uint64_t seed;
    };
    for (Case c : {Case{2, {15, 25}, 1}, Case{2, {15, 25}, 2}, Case{1, {4, 4}, 3}, Case{3, {40, 10}, 4},
                   Case{0.5f, {3, 30}, 5}, Case{2.8284271f, {11.313708f, 11.313708f}, 6}}) {
        SCOPED_TRACE("radius " + std::to_string(c.radius) + " seed " + std::to_string(c.seed));
        Random::Seed(c.seed);
        std::vector<Vec2> points = RandomPointsInArea::GeneratePoints(c.radius, c.region, 30);
        ASSERT_FALSE(points.empty());
        for (size_t i = 0; i < points.size(); ++i) {
            Vec2 p = points[i];
            EXPECT_TRUE(p.x >= 0 && p.x < c.region.x && p.y >= 0 && p.y < c.region.y) << p.x << ", " << p.y;
            // Comparing with earlier points covers each pair once; the factor leaves room for
            // float rounding.
            for (size_t j = 0; j < i; ++j)
                EXPECT_GE(Vec2::Distance(p, points[j]), c.radius * 0.99999f);
        }
        // The first point lies one to two radii from the centre, and the centre itself is not in
        // the result. With radius 2 in a 15 by 25 region, that is 2 to 4 away from (7.5, 12.5).
        float fromCentre = Vec2::Distance(points[0], c.region / 2.0f);
        EXPECT_GE(fromCentre, c.radius * 0.99999f);
        EXPECT_LE(fromCentre, 2 * c.radius * 1.00001f);
    }
}

TEST(RandomPointsInArea, PacksTheRegionUntilNoMoreFit) {
    Random::Seed(9);
    std::vector<Vec2> points = RandomPointsInArea::GeneratePoints(2, {15, 25}, 30);
    // A disc of radius 1 around each point, never overlapping, covers at most the region
    // grown by 1 on every side; a well packed set fills a good share of it.
    EXPECT_LE(points.size() * PI, 17.0f * 27.0f);
    // The bound above comes to 459 / PI, about 146 points, so 40 is a loose floor that still
    // catches sampling that stops early.
    EXPECT_GE(points.size(), 40u);
}

TEST(RandomPointsInArea, RepeatsWithTheSameSeed) {
    Random::Seed(21);
    std::vector<Vec2> first = RandomPointsInArea::GeneratePoints(1.5f, {10, 12}, 30);
    Random::Seed(21);
    EXPECT_EQ(RandomPointsInArea::GeneratePoints(1.5f, {10, 12}, 30), first);
}

TEST(RandomPointsInArea, NoAttemptsGiveNoPoints) {
    EXPECT_TRUE(RandomPointsInArea::GeneratePoints(2, {15, 25}, 0).empty());
    EXPECT_TRUE(RandomPointsInArea::GeneratePoints(2, {15, 25}, -3).empty());
}

TEST(RandomPointsInArea, ARegionTooSmallForAnyNeighbourGivesNoPoints) {
    // From the centre of a 1 by 1 region the farthest corner is about 0.71 away, far less than the
    // radius of 5.
    EXPECT_TRUE(RandomPointsInArea::GeneratePoints(5, {1, 1}, 30).empty());
}

TEST(RandomPointsInArea, ARadiusOrRegionThatIsNotPositiveGivesNoPointsAndSaysSo) {
    // NaN compares false with everything, so a plain "radius <= 0" test would let it through.
    for (auto [radius, region] : std::vector<std::pair<float, Vec2>>{
             {0.0f, {10, 10}}, {-1.0f, {10, 10}}, {NAN, {10, 10}}, {1.0f, {0, 10}}, {1.0f, {10, -5}}}) {
        LogCapture log;
        EXPECT_TRUE(RandomPointsInArea::GeneratePoints(radius, region, 30).empty());
        EXPECT_TRUE(log.Contains("[points] sampling needs a positive radius and region"));
    }
}

} // namespace
} // namespace dh
