#include "engine/render/Triangulate.h"

#include <gtest/gtest.h>

#include <cmath>

namespace dh {
namespace {

// Triangles that are all counter-clockwise and cover exactly the polygon's area
// (an overlap or a gap would change the sum).
void ExpectCovers(const std::vector<Vec2>& outline, const std::vector<uint32_t>& tris) {
    ASSERT_EQ(tris.size() % 3, 0u);
    float sum = 0;
    for (size_t t = 0; t < tris.size(); t += 3) {
        Vec2 a = outline[tris[t]], b = outline[tris[t + 1]], c = outline[tris[t + 2]];
        float twice = Vec2::Cross(b - a, c - a);
        EXPECT_GT(twice, 0.0f) << "triangle " << t / 3;
        sum += twice;
    }
    EXPECT_NEAR(sum, std::fabs(SignedArea2(outline)), 1e-3f);
}

TEST(TriangulatePolygon, CoversConvexConcaveAndClockwiseOutlines) {
    std::vector<Vec2> comb = {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1},
                              {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
    std::vector<Vec2> star;
    for (int i = 0; i < 10; ++i) {
        float a = static_cast<float>(i) * PI / 5.0f;
        float r = i % 2 ? 0.4f : 1.0f;
        star.push_back({r * std::cos(a), r * std::sin(a)});
    }
    std::vector<Vec2> clockwiseComb(comb.rbegin(), comb.rend());
    struct Case {
        const char* name;
        std::vector<Vec2> outline;
        size_t triangles;
    } cases[] = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 2},
        {"comb", comb, comb.size() - 2},
        {"star", star, star.size() - 2},
        {"clockwise comb", clockwiseComb, comb.size() - 2},
        // The repeated corner, the closing copy of the first point and the point half way
        // along an edge are skipped.
        {"repeats and straight-through points", {{0, 0}, {1, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto tris = TriangulatePolygon(c.outline);
        ASSERT_TRUE(tris);
        EXPECT_EQ(tris->size(), c.triangles * 3);
        ExpectCovers(c.outline, *tris);
    }
}

TEST(TriangulatePolygon, RefusesOutlinesWithoutAnInside) {
    EXPECT_FALSE(TriangulatePolygon(std::vector<Vec2>{}));
    EXPECT_FALSE(TriangulatePolygon(std::vector<Vec2>{{0, 0}, {1, 1}}));
    EXPECT_FALSE(TriangulatePolygon(std::vector<Vec2>{{0, 0}, {1, 1}, {2, 2}}));
    EXPECT_FALSE(TriangulatePolygon(std::vector<Vec2>{{0, 0}, {2, 2}, {2, 0}, {0, 2}}));
}

} // namespace
} // namespace dh
