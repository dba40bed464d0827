/*
 * Checks curve evaluation at, between and beyond keys, and the distance at which a ray meets a
 * plane, using values that can be worked out by hand.
 */
#include "engine/math/Curve.h"
#include "engine/math/Plane.h"

#include <gtest/gtest.h>

namespace dh {
namespace {

TEST(Curve, HoldsEndValuesOutsideItsKeys) {
    Curve c = Curve::Linear(0, 2, 1, 4);
    EXPECT_FLOAT_EQ(c.Evaluate(-5), 2);
    EXPECT_FLOAT_EQ(c.Evaluate(7), 4);
    EXPECT_FLOAT_EQ(c.Evaluate(0.25f), 2.5f);
    EXPECT_FLOAT_EQ(Curve().Evaluate(0.5f), 0.0f);
}

TEST(Curve, FollowsTangentsBetweenKeys) {
    // Flat tangents give the smoothstep shape.
    Curve ease({{0, 0, 0, 0}, {1, 1, 0, 0}});
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    // Smoothstep is t * t * (3 - 2t): 0.0625 * 2.5 = 0.15625.
    EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6f);
    Curve arc = Curve::Arc();
    EXPECT_FLOAT_EQ(arc.Evaluate(0.5f), 1.0f);
    // A straight rise from 0 to the peak would give exactly 0.5 here.
    EXPECT_GT(arc.Evaluate(0.25f), 0.5f);
    EXPECT_FLOAT_EQ(arc.Evaluate(1.0f), 0.0f);
}

TEST(Plane, RayHitsInFrontAndMissesBehindOrParallel) {
    Plane ground(Vec3::Up(), {0, 0.5f, 0});
    auto hit = ground.Raycast(Ray({1, 10.5f, 2}, Vec3::Down()));
    ASSERT_TRUE(hit.has_value());
    // The distance along the ray, from height 10.5 down to 0.5.
    EXPECT_FLOAT_EQ(*hit, 10.0f);
    EXPECT_FALSE(ground.Raycast(Ray({0, 10, 0}, Vec3::Up())).has_value());
    EXPECT_FALSE(ground.Raycast(Ray({0, 10, 0}, Vec3::Right())).has_value());
}

} // namespace
} // namespace dh
