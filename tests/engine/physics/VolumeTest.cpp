/*
 * Checks the exact overlap test between spheres, capsules and boxes, and the axis-aligned bounds
 * built from the same volumes. A table of shape pairs goes through one loop, which asks for the
 * overlap in both argument orders and then holds the bounds to the answer. Many rows come in pairs
 * that differ only in a radius or an offset, so the expected answer flips between two close
 * values. A separate test pins the bounds of a rotated box to numbers.
 */
#include "engine/physics/Volume.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dh {
namespace {

struct OverlapCase {
    std::string name;
    Volume a;
    Volume b;
    bool overlap;
};

// The third argument of Box is a half size, so this box spans -1 to 1 on each axis and is 2 wide.
// That is why two of them still overlap with centres 1.9 apart and are separate at 2.1.
Volume UnitBox(Vec3 center = {}, Quat rotation = Quat::Identity()) {
    return Volume::Box(center, rotation, Vec3::One());
}

TEST(Volume, OverlapTable) {
    // The "false" cases lie inside each other's axis-aligned bounds, so only the exact test can reject them.
    std::vector<OverlapCase> cases = {
        {"balls touching", Volume::Sphere({}, 1), Volume::Sphere({2, 0, 0}, 1), true},
        {"balls apart", Volume::Sphere({}, 1), Volume::Sphere({2.01f, 0, 0}, 1), false},
        {"crossed capsules apart", Volume::Capsule({-1, 0, 0}, {1, 0, 0}, 0.1f),
         Volume::Capsule({0, 0.3f, -1}, {0, 0.3f, 1}, 0.1f), false},
        {"crossed capsules touching", Volume::Capsule({-1, 0, 0}, {1, 0, 0}, 0.2f),
         Volume::Capsule({0, 0.3f, -1}, {0, 0.3f, 1}, 0.2f), true},
        {"side by side capsules apart", Volume::Capsule({0, 0, 0}, {0, 2, 0}, 0.2f),
         Volume::Capsule({0.5f, 1, 0}, {0.5f, 3, 0}, 0.2f), false},
        {"side by side capsules overlapping", Volume::Capsule({0, 0, 0}, {0, 2, 0}, 0.3f),
         Volume::Capsule({0.5f, 1, 0}, {0.5f, 3, 0}, 0.3f), true},
        {"end to end capsules apart", Volume::Capsule({0, 0, 0}, {0, 1, 0}, 0.2f),
         Volume::Capsule({0, 1.5f, 0}, {0, 2.5f, 0}, 0.2f), false},
        {"end to end capsules overlapping", Volume::Capsule({0, 0, 0}, {0, 1, 0}, 0.3f),
         Volume::Capsule({0, 1.5f, 0}, {0, 2.5f, 0}, 0.3f), true},
        {"ball off a box corner", Volume::Sphere({1.4f, 1.4f, 0}, 0.5f), UnitBox(), false},
        {"ball on a box corner", Volume::Sphere({1.3f, 1.3f, 0}, 0.5f), UnitBox(), true},
        {"ball inside a box", Volume::Sphere({0.2f, 0, 0}, 0.1f), UnitBox(), true},
        {"ball beside a turned box", Volume::Sphere({1.2f, 0, 1.2f}, 0.3f),
         UnitBox({}, Quat::Euler(0, 45, 0)), false},
        {"ball on the face of a turned box", Volume::Sphere({0.9f, 0, 0.9f}, 0.3f),
         UnitBox({}, Quat::Euler(0, 45, 0)), true},
        {"capsule through a box, ends outside", Volume::Capsule({-3, 0, 0}, {3, 0, 0}, 0.1f), UnitBox(),
         true},
        {"capsule past a box edge", Volume::Capsule({-3, 1.2f, 1.2f}, {3, 1.2f, 1.2f}, 0.25f), UnitBox(),
         false},
        {"capsule grazing a box edge", Volume::Capsule({-3, 1.2f, 1.2f}, {3, 1.2f, 1.2f}, 0.3f), UnitBox(),
         true},
        {"slanted capsule past a box corner", Volume::Capsule({-2, 4.5f, 0}, {4.5f, -2, 0}, 0.3f), UnitBox(),
         false},
        {"slanted capsule over a box corner", Volume::Capsule({-2, 4.5f, 0}, {4.5f, -2, 0}, 0.4f), UnitBox(),
         true},
        {"boxes apart along x", UnitBox(), UnitBox({2.1f, 0, 0}), false},
        {"boxes overlapping along x", UnitBox(), UnitBox({1.9f, 0, 0}), true},
        // Apart, yet no face normal of either box separates them: only an edge pair does.
        {"turned boxes parted by their edges", UnitBox({}, Quat::Euler(45, 0, 0)),
         UnitBox({1.8f, 1.8f, 1.8f}, Quat::Euler(0, 0, 45)), false},
        {"turned boxes overlapping", UnitBox({}, Quat::Euler(45, 0, 0)),
         UnitBox({1.5f, 1.5f, 1.5f}, Quat::Euler(0, 0, 45)), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Volume::Overlap(c.a, c.b), c.overlap) << c.name;
        // Mixed pairs such as ball and box must give the same answer whichever shape comes first.
        EXPECT_EQ(Volume::Overlap(c.b, c.a), c.overlap) << c.name << " (swapped)";
        // The rule holds one way only. Bounds may overlap while the shapes do not, but shapes that
        // overlap inside separate bounds would be lost to a caller that checks bounds first.
        if (c.overlap) {
            EXPECT_TRUE(c.a.Bounds().Overlaps(c.b.Bounds()))
                << c.name << ": bounds must not reject an overlap";
        }
    }
}

// Turning 45 degrees about y mixes the x and z half sizes: 1 * cos 45 + 1 * sin 45 = 1.41421. The
// y half size stays 0.5, giving 1.5 to 2.5 round the centre at 2.
TEST(Volume, BoundsOfATurnedBoxCoverItsCorners) {
    Aabb b = Volume::Box({1, 2, 3}, Quat::Euler(0, 45, 0), {1, 0.5f, 1}).Bounds();
    EXPECT_NEAR(b.min.x, 1 - 1.41421f, 1e-4f);
    EXPECT_NEAR(b.max.z, 3 + 1.41421f, 1e-4f);
    EXPECT_NEAR(b.min.y, 1.5f, 1e-4f);
    EXPECT_NEAR(b.max.y, 2.5f, 1e-4f);
}

} // namespace
} // namespace dh
