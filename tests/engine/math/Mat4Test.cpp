#include "engine/math/Mat4.h"

#include <gtest/gtest.h>

namespace dh {
namespace {

TEST(Mat4, PlacementAndItsInverseCancel) {
    Vec3 t{3, -2, 7};
    Quat r = Quat::Euler(10, 70, -20);
    Vec3 p{0.5f, 1.5f, -4};
    Vec3 back = Mat4::RigidInverse(t, r).MultiplyPoint3x4(Mat4::TRS(t, r, Vec3::One()).MultiplyPoint3x4(p));
    EXPECT_NEAR(back.x, p.x, 1e-4f);
    EXPECT_NEAR(back.y, p.y, 1e-4f);
    EXPECT_NEAR(back.z, p.z, 1e-4f);
}

TEST(Mat4, PerspectiveMapsNearAndFarToTheDepthRangeLookingAlongPlusZ) {
    Mat4 p = Mat4::Perspective(60, 1, 0.5f, 100);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 0.5f}).z, -1.0f, 1e-4f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 100}).z, 1.0f, 1e-4f);
    // A point right of the axis lands right of the centre (left-handed: +x right).
    EXPECT_GT(p.MultiplyPoint({1, 0, 10}).x, 0.0f);
}

} // namespace
} // namespace dh
