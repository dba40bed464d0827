/*
 * Checks the conventions that rotations and vectors must share: yaw runs clockwise seen from
 * above, forward is +z, and Euler turns combine in a fixed order. Most tests rotate a known vector
 * or convert a rotation to angles and back, then compare within a tolerance. Euler is also held to
 * exact bits against the product of its axis turns.
 */
#include "engine/math/Quat.h"
#include "engine/math/Vec2.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>

namespace dh {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Quat, YawTurnsForwardTowardRight) {
    ExpectNear(Quat::Euler(0, 90, 0) * Vec3::Forward(), Vec3::Right());
    ExpectNear(Quat::Euler(0, 30, 0) * Vec3::Forward(), {std::sin(30 * DEG2RAD), 0, std::cos(30 * DEG2RAD)});
}

TEST(Quat, EulerAppliesZThenXThenY) {
    Quat composed = Quat::AngleAxis(40, Vec3::Up()) * Quat::AngleAxis(20, Vec3::Right()) *
                    Quat::AngleAxis(70, Vec3::Forward());
    // Three different non-zero components, so a swapped axis or turn order changes the result.
    Vec3 v{0.3f, -0.5f, 0.8f};
    ExpectNear(Quat::Euler(20, 40, 70) * v, composed * v);
}

// Seeded runs repeat only while Euler gives the very bits of the turns it is made of,
// signs of zeros included.
TEST(Quat, EulerIsTheComposedAxisTurnsBitForBit) {
    const float angles[] = {0.0f, -0.0f, 5.0f, -30.0f, 90.0f, 180.0f, -180.0f, 359.9f, 720.0f, 1e-30f};
    // Comparing bits matters because float equality treats 0.0 and -0.0 as equal.
    auto bits = [](Quat q) { return std::bit_cast<std::array<uint32_t, 4>>(q); };
    for (float x : angles)
        for (float y : angles)
            for (float z : angles) {
                Quat composed = Quat::AngleAxis(y, Vec3::Up()) * Quat::AngleAxis(x, Vec3::Right()) *
                                Quat::AngleAxis(z, Vec3::Forward());
                EXPECT_EQ(bits(Quat::Euler(x, y, z)), bits(composed)) << x << " " << y << " " << z;
            }
}

TEST(Quat, EulerRoundTrips) {
    const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 181, 5}, {80, 270, 300}, {0, 180, 0}, {45, 0, 90}};
    for (Vec3 e : cases) {
        Quat q = Quat::Euler(e);
        Quat back = Quat::Euler(q.EulerAngles());
        // The rotations are compared, not the angles, because several angle triples describe the
        // same rotation.
        EXPECT_LT(Quat::Angle(q, back), 0.05f) << e.x << " " << e.y << " " << e.z;
    }
    ExpectNear(Quat::Euler(10, 20, 30).EulerAngles(), {10, 20, 30}, 1e-3f);
}

TEST(Quat, EulerRoundTripsThroughGimbalLock) {
    // With pitch at 90 or -90, yaw and roll turn about the same line, so the original 30 and 40
    // can't be told apart. Only the rotation as a whole has to survive.
    for (float x : {90.0f, -90.0f}) {
        Quat q = Quat::Euler(x, 30, 40);
        EXPECT_LT(Quat::Angle(q, Quat::Euler(q.EulerAngles())), 0.1f);
    }
}

TEST(Quat, LookRotationPointsForwardAlongDirection) {
    Vec3 dir = Vec3{1, 0, 1}.Normalized();
    Quat q = Quat::LookRotation(dir);
    ExpectNear(q * Vec3::Forward(), dir);
    ExpectNear(q * Vec3::Up(), Vec3::Up());
    EXPECT_NEAR(q.EulerAngles().y, 45.0f, 1e-3f);
    // A zero vector has no direction to look along; the result is exactly the identity.
    EXPECT_EQ(Quat::LookRotation(Vec3{}), Quat::Identity());
}

TEST(Quat, BlendsTakeTheShortWay) {
    Quat a = Quat::Euler(0, 350, 0);
    Quat b = Quat::Euler(0, 10, 0);
    EXPECT_NEAR(Quat::Slerp(a, b, 0.5f).EulerAngles().y, 0.0f, 1e-2f);
    // The halfway yaw may come out as 359.99 or 0.01, and DeltaAngle measures both as close to 0.
    EXPECT_NEAR(DeltaAngle(0, Quat::Lerp(a, b, 0.5f).EulerAngles().y), 0.0f, 1e-2f);
    EXPECT_NEAR(Quat::Slerp(Quat::Identity(), Quat::Euler(0, 90, 0), 0.5f).EulerAngles().y, 45.0f, 1e-2f);
}

TEST(Vec3, SignedAngleIsPositiveClockwiseSeenFromAbove) {
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::Forward(), Vec3::Right(), Vec3::Up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::Forward(), -Vec3::Right(), Vec3::Up()), -90.0f, 1e-4f);
    // Flipping the axis flips the sign.
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::Forward(), Vec3::Right(), Vec3::Down()), -90.0f, 1e-4f);
    EXPECT_NEAR(Vec3::Angle(Vec3::Forward(), {0, 1, 1}), 45.0f, 1e-4f);
}

TEST(Vec3, NormalisingATinyVectorGivesZero) {
    EXPECT_EQ((Vec3{0.000001f, 0, 0}).Normalized(), Vec3{});
    EXPECT_NEAR((Vec3{3, 0, 4}).Normalized().Length(), 1.0f, 1e-6f);
    EXPECT_EQ((Vec2{0, 0.000009f}).Normalized(), Vec2{});
}

} // namespace
} // namespace dh
