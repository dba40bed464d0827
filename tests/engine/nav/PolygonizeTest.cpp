/*
 * Checks the splitting of an outline with holes into convex pieces by comparing it with an
 * independent, simpler answer. For each shape, a grid of points is classified by the even-odd rule
 * on the input rings and by counting the output pieces that contain the point. Separate tests
 * cover heights, where pieces may merge only within one plane, and unusable input, which must be
 * reported in the problem text.
 */
#include "engine/nav/Polygonize.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

namespace dh {
namespace {

// Keeps the points in the order given, so a test decides the winding of its ring.
NavRing Flat(std::initializer_list<std::pair<float, float>> xz) {
    NavRing r;
    for (auto [x, z] : xz)
        r.push_back({x, 0.0f, z});
    return r;
}

// Even-odd rule: the reference answer for "is this point walkable".
bool InsideRing(const NavRing& r, float x, float z) {
    // Counts crossings of a ray toward +x, which works for either winding. For the square -5..5
    // and the point (0, 0), only the side at x = 5 lies to the right: one crossing, so inside. The
    // first half of the condition skips edges of constant z, which would otherwise divide by zero.
    bool in = false;
    for (size_t i = 0, j = r.size() - 1; i < r.size(); j = i++)
        if ((r[i].z > z) != (r[j].z > z) && x < (r[j].x - r[i].x) * (z - r[i].z) / (r[j].z - r[i].z) + r[i].x)
            in = !in;
    return in;
}

bool InsideConvex(const NavRing& r, float x, float z) {
    for (size_t i = 0; i < r.size(); ++i) {
        Vec3 a = r[i], b = r[(i + 1) % r.size()];
        // The cross product is negative when the point lies to the right of the edge, which is
        // outside for a counter-clockwise ring. Zero counts as inside, so a point on an edge
        // shared by two pieces would be counted twice.
        if ((b.x - a.x) * (z - a.z) - (b.z - a.z) * (x - a.x) < 0.0f)
            return false;
    }
    return true;
}

struct Shape {
    // Also becomes the test's name, so it must be unique and hold only letters and digits.
    std::string name;
    NavRing outline;
    std::vector<NavRing> holes;
};

// GoogleTest finds this by its name and argument type, and prints the shape's name instead of its
// raw contents.
void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.name;
}

class ConvexSplitOf : public ::testing::TestWithParam<Shape> {};

// Every piece is convex and counter-clockwise, and a grid of sample points (off the edges) lies in
// exactly one piece when it is inside the outline and outside every hole, in none otherwise.
TEST_P(ConvexSplitOf, CoversTheAreaExactlyOnceWithConvexPieces) {
    const Shape& s = GetParam();
    ConvexSplit split = SplitIntoConvex(s.outline, s.holes);
    EXPECT_TRUE(split.problem.empty()) << split.problem;
    ASSERT_FALSE(split.pieces.empty());
    for (const NavRing& p : split.pieces) {
        ASSERT_GE(p.size(), 3u);
        EXPECT_GT(SignedArea2(p), 0.0f);
        for (size_t i = 0; i < p.size(); ++i) {
            Vec3 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
            // Three corners in a row must not turn right. The small negative limit lets straight
            // corners and rounding through.
            EXPECT_GE((b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x), -1e-4f) << "reflex corner";
        }
    }
    // The outlines stay within 9 of the origin, so the grid also tests points outside them.
    for (float x = -10.03f; x < 10.0f; x += 0.37f)
        for (float z = -10.07f; z < 10.0f; z += 0.41f) {
            bool walkable = InsideRing(s.outline, x, z);
            for (const NavRing& h : s.holes)
                walkable = walkable && !InsideRing(h, x, z);
            int count =
                static_cast<int>(std::count_if(split.pieces.begin(), split.pieces.end(),
                                               [&](const NavRing& p) { return InsideConvex(p, x, z); }));
            // A count of 0 at a walkable point means a gap, and 2 or more means overlapping
            // pieces.
            ASSERT_EQ(count, walkable ? 1 : 0) << "at " << x << ", " << z;
        }
}

// The shapes include a clockwise outline, corners on straight runs, and holes in convex and
// concave outlines.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ConvexSplitOf,
    ::testing::Values(
        Shape{"ClockwiseSquare", Flat({{-5, -5}, {-5, 5}, {5, 5}, {5, -5}}), {}},
        Shape{"LShape", Flat({{-5, -5}, {5, -5}, {5, 0}, {0, 0}, {0, 5}, {-5, 5}}), {}},
        Shape{"Notch", Flat({{-6, -6}, {6, -6}, {6, 6}, {2, 6}, {2, -2}, {-2, -2}, {-2, 6}, {-6, 6}}), {}},
        Shape{
            "StraightRunsOnEdges", Flat({{-5, -5}, {0, -5}, {5, -5}, {5, 0}, {5, 5}, {-5, 5}, {-5, 0}}), {}},
        Shape{"Comb",
              Flat({{-8, -8},
                    {8, -8},
                    {8, 8},
                    {6, 8},
                    {6, -4},
                    {4, -4},
                    {4, 8},
                    {-4, 8},
                    {-4, -4},
                    {-6, -4},
                    {-6, 8},
                    {-8, 8}}),
              {}},
        Shape{"SquareHole",
              Flat({{-6, -6}, {6, -6}, {6, 6}, {-6, 6}}),
              {Flat({{-2, -2}, {2, -2}, {2, 2}, {-2, 2}})}},
        Shape{"TwoHolesOneAboveTheOther",
              Flat({{-8, -8}, {8, -8}, {8, 8}, {-8, 8}}),
              {Flat({{-2, 2}, {2, 2}, {2, 5}, {-2, 5}}), Flat({{-2, -5}, {2, -5}, {2, -2}, {-2, -2}})}},
        Shape{"HolesSideBySideInAConcaveOutline",
              Flat({{-9, -9}, {9, -9}, {9, 9}, {0, 3}, {-9, 9}}),
              {Flat({{-6, -6}, {-3, -6}, {-4, -2}}), Flat({{3, -6}, {6, -6}, {5, -2}})}}),
    [](const auto& info) { return info.param.name; });

TEST(ConvexSplit, FlatSlopeStaysOnePieceAndARidgeSplitsWithExactHeights) {
    NavRing slope{{0, 0, 0}, {4, 2, 0}, {4, 2, 4}, {0, 0, 4}};
    auto one = SplitIntoConvex(slope, {});
    ASSERT_EQ(one.pieces.size(), 1u);
    for (Vec3 p : one.pieces[0])
        EXPECT_FLOAT_EQ(p.y, p.x * 0.5f);

    // A roof: up from x = 0 to the ridge at x = 2, then down. Merging across the ridge would flatten it.
    NavRing roof{{0, 0, 0}, {2, 1, 0}, {4, 0, 0}, {4, 0, 4}, {2, 1, 4}, {0, 0, 4}};
    auto two = SplitIntoConvex(roof, {});
    // Seen from above, the six corners form a plain rectangle, so only the heights call for a
    // second piece. The formula below gives 0 at x = 0, 1 at the ridge and 0 at x = 4.
    ASSERT_EQ(two.pieces.size(), 2u);
    for (const NavRing& piece : two.pieces)
        for (Vec3 p : piece)
            EXPECT_FLOAT_EQ(p.y, 1.0f - std::fabs(p.x - 2.0f) * 0.5f);
}

TEST(ConvexSplit, UnusableOutlinesNameTheProblemInsteadOfFailing) {
    struct Case {
        const char* name;
        NavRing outline;
        std::vector<NavRing> holes;
    };
    // The wall has all its corners at z = 0 and so no area in plan; the bow tie's edges cross at
    // (2, 2).
    const Case cases[] = {
        {"two corners", Flat({{0, 0}, {1, 1}}), {}},
        {"a wall seen from above", {{0, 0, 0}, {0, 3, 0}, {4, 3, 0}, {4, 0, 0}}, {}},
        {"a bow tie", Flat({{0, 0}, {4, 4}, {4, 0}, {0, 4}}), {}},
        {"a hole outside", Flat({{0, 0}, {4, 0}, {4, 4}, {0, 4}}), {Flat({{6, 6}, {7, 6}, {7, 7}})}},
    };
    for (const Case& c : cases) {
        ConvexSplit split = SplitIntoConvex(c.outline, c.holes);
        // Only the presence of a message is required, so its wording can change freely.
        EXPECT_FALSE(split.problem.empty()) << c.name;
    }
}

} // namespace
} // namespace dh
