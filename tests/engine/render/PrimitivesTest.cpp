/*
 * Checks the generated meshes as solids instead of comparing them with stored vertices. The
 * helpers measure volume, closedness, normals and bounds from the triangles alone, and a table of
 * shapes runs through all of them with counts and volumes worked out by hand. Further tests cover
 * colours, degenerate sizes, bad outlines, Mesh::Append and Mesh::IsValid. The helpers index
 * positions directly, so a mesh has to be valid before they can be relied on.
 */
#include "engine/render/Primitives.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

namespace dh {
namespace {

float Volume(const Mesh& m) {
    // Divergence theorem: only a closed, outward-wound surface gives the true volume.
    float v = 0;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
             c = m.positions[m.indices[t + 2]];
        // Each triangle adds the signed volume of the tetrahedron it forms with the origin. Parts
        // outside the solid cancel between near and far faces, and a mesh wound inward comes out
        // negative.
        v += Vec3::Dot(a, Vec3::Cross(b, c)) / 6.0f;
    }
    return v;
}

// Closed and consistently wound: after welding equal positions, every directed edge
// is used exactly once and its reverse exactly once.
bool IsClosed(const Mesh& m) {
    // Faces keep their own copies of shared corners, a box having 24 vertices for 8 corners, so
    // edges are matched by position rounded to 1e-4 instead of by index.
    auto key = [](Vec3 p) {
        return std::tuple{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
    };
    using Key = decltype(key(Vec3{}));
    std::map<std::pair<Key, Key>, int> edges;
    for (size_t t = 0; t < m.indices.size(); t += 3)
        for (int e = 0; e < 3; ++e) {
            Key a = key(m.positions[m.indices[t + e]]);
            Key b = key(m.positions[m.indices[t + (e + 1) % 3]]);
            ++edges[{a, b}];
        }
    for (const auto& [edge, count] : edges) {
        // Two neighbours with the same winding run along their common edge in opposite directions.
        // A missing reverse means a hole, and a count of two means a flipped neighbour or an extra
        // face.
        auto reverse = edges.find({edge.second, edge.first});
        if (count != 1 || reverse == edges.end() || reverse->second != 1)
            return false;
    }
    // A mesh without triangles has no bad edge, yet it does not count as closed.
    return !edges.empty();
}

// Normals have unit length and point the way the triangle's winding says.
void ExpectNormalsMatchWinding(const Mesh& m) {
    // Validity comes first because the loops below use the indices unchecked. A failed ASSERT
    // leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(m.IsValid());
    for (Vec3 n : m.normals)
        ASSERT_NEAR(n.Length(), 1.0f, 1e-4f);
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
             c = m.positions[m.indices[t + 2]];
        Vec3 face = Vec3::Cross(b - a, c - a);
        ASSERT_GT(face.Length(), 0.0f) << "degenerate triangle " << t / 3;
        // A dot product of 0.999 allows about 2.6 degrees, so the shading is flat: corners where
        // faces meet at a larger angle need one vertex for each face.
        for (int k = 0; k < 3; ++k)
            ASSERT_GT(Vec3::Dot(face.Normalized(), m.normals[m.indices[t + k]]), 0.999f)
                << "triangle " << t / 3;
    }
}

void ExpectBounds(const Mesh& m, Vec3 min, Vec3 max) {
    Bounds b = m.ComputeBounds();
    EXPECT_NEAR(b.min.x, min.x, 1e-4f);
    EXPECT_NEAR(b.min.y, min.y, 1e-4f);
    EXPECT_NEAR(b.min.z, min.z, 1e-4f);
    EXPECT_NEAR(b.max.x, max.x, 1e-4f);
    EXPECT_NEAR(b.max.y, max.y, 1e-4f);
    EXPECT_NEAR(b.max.z, max.z, 1e-4f);
}

// Six points listed counterclockwise with an inward corner at (1, 1). The area is 2 * 1 + 1 * 1 =
// 3, so an extrusion of height 1 has volume 3.
const std::vector<Vec2> L_SHAPE = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};

struct PrimitiveCase {
    const char* name;
    Mesh mesh;
    size_t vertices; // 0: not checked (count not worth deriving by hand)
    size_t indices;
    Vec3 min, max;
    // Facets of a round shape lie inside the true surface, so its exact volume serves as the upper
    // limit. Flat-sided shapes get a narrow band around the exact value.
    float volumeLow, volumeHigh;
};

TEST(Primitives, AreClosedOutwardFacingSolidsOfTheirSize) {
    const float sphereVolume = 4.0f / 3.0f * PI;
    std::vector<PrimitiveCase> cases;
    cases.push_back({"box", MakeBox({2, 1, 3}), 24, 36, {-1, -0.5f, -1.5f}, {1, 0.5f, 1.5f}, 5.999f, 6.001f});
    cases.push_back({"rounded box without radius is a box",
                     MakeRoundedBox({2, 1, 3}, 0, 3),
                     24,
                     36,
                     {-1, -0.5f, -1.5f},
                     {1, 0.5f, 1.5f},
                     5.999f,
                     6.001f});
    // With the radius taken off, the core is 1.5 by 0.5 by 2.5. Core 1.875, face slabs 2.875, edge
    // cylinders 0.884 and corner sphere 0.065 add up to 5.699, just under the upper limit.
    cases.push_back({"rounded box",
                     MakeRoundedBox({2, 1, 3}, 0.25f, 2),
                     0,
                     0,
                     {-1, -0.5f, -1.5f},
                     {1, 0.5f, 1.5f},
                     5.5f,
                     5.7f});
    // A radius of 9 becomes 0.5, half of the height 1. A perfectly round shape of that radius
    // would have a volume of about 4.88.
    cases.push_back({"rounded box radius clamped to half the smallest side",
                     MakeRoundedBox({2, 1, 3}, 9, 2),
                     0,
                     0,
                     {-1, -0.5f, -1.5f},
                     {1, 0.5f, 1.5f},
                     4.0f,
                     5.8f});
    // detail 1: an octahedron, volume 4/3 r^3.
    cases.push_back({"sphere detail 1", MakeSphere(1, 1), 24, 24, {-1, -1, -1}, {1, 1, 1}, 1.333f, 1.334f});
    // detail 3: 12 around, 6 bands; the two polar bands are triangles.
    cases.push_back({"sphere detail 3",
                     MakeSphere(1, 3),
                     2 * 12 * 3 + 4 * 12 * 4,
                     2 * 12 * 3 + 4 * 12 * 6,
                     {-1, -1, -1},
                     {1, 1, 1},
                     0.85f * sphereVolume,
                     sphereVolume});
    // 8 around, 5 bands: 2 polar, 2 curved, 1 straight (an octagonal prism, 2 sqrt(2) r^2 h).
    cases.push_back({"capsule",
                     MakeCapsule(0.5f, 2, 2),
                     2 * 8 * 3 + 3 * 8 * 4,
                     2 * 8 * 3 + 3 * 8 * 6,
                     {-0.5f, -1, -0.5f},
                     {0.5f, 1, 0.5f},
                     0.7071f + 0.7f * sphereVolume / 8,
                     0.7071f + sphereVolume / 8});
    // Hexagonal prism: area 3 sqrt(3) / 2 r^2.
    cases.push_back({"cylinder",
                     MakeCylinder(1, 2, 6),
                     6 * 4 + 2 * 6,
                     6 * 6 + 2 * 4 * 3,
                     {-1, -1, -0.8660f},
                     {1, 1, 0.8660f},
                     5.195f,
                     5.197f});
    // Octagonal pyramid: base area 2 sqrt(2) r^2, volume base * h / 3.
    cases.push_back(
        {"cone", MakeCone(1, 3, 8), 8 * 3 + 8, 8 * 3 + 6 * 3, {-1, -1.5f, -1}, {1, 1.5f, 1}, 2.827f, 2.829f});
    cases.push_back({"extruded concave outline",
                     MakeExtrudedPolygon(L_SHAPE, 1),
                     6 + 6 + 6 * 4,
                     4 * 3 * 2 + 6 * 6,
                     {0, 0, 0},
                     {2, 1, 2},
                     2.999f,
                     3.001f});
    // Reversing the points must not turn the solid inside out, so the counts, bounds and positive
    // volume expected are those of the case above.
    std::vector<Vec2> clockwise(L_SHAPE.rbegin(), L_SHAPE.rend());
    cases.push_back({"extruded clockwise outline",
                     MakeExtrudedPolygon(clockwise, 1),
                     6 + 6 + 6 * 4,
                     4 * 3 * 2 + 6 * 6,
                     {0, 0, 0},
                     {2, 1, 2},
                     2.999f,
                     3.001f});

    for (const PrimitiveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A zero vertex count skips the index count as well.
        if (c.vertices) {
            EXPECT_EQ(c.mesh.VertexCount(), c.vertices);
            EXPECT_EQ(c.mesh.indices.size(), c.indices);
        }
        ExpectNormalsMatchWinding(c.mesh);
        EXPECT_TRUE(IsClosed(c.mesh));
        ExpectBounds(c.mesh, c.min, c.max);
        float v = Volume(c.mesh);
        EXPECT_GE(v, c.volumeLow);
        EXPECT_LE(v, c.volumeHigh);
    }
}

TEST(Primitives, PaintEveryVertexInTheirColour) {
    Color orange = Color::Hex(0xff8800);
    for (const Mesh& m : {MakeBox({1, 1, 1}, orange), MakeSphere(1, 2, orange), MakeCone(1, 1, 5, orange),
                          MakeExtrudedPolygon(L_SHAPE, 1, orange)})
        for (Color c : m.colors)
            EXPECT_EQ(c, orange);
}

TEST(Primitives, DegenerateSizesAndDetailGiveNoFacesOrTheSmallestShape) {
    EXPECT_TRUE(MakeSphere(0, 3).Empty());
    EXPECT_TRUE(MakeBox({-1, -2, -3}).Empty());
    EXPECT_TRUE(MakeCylinder(0, 0, 8).Empty());
    // Below-minimum detail and sides are raised to the minimum.
    EXPECT_EQ(MakeSphere(1, -4).TriangleCount(), 8u);
    // One side is raised to three: two triangles for each of three walls, and one triangle for
    // each cap.
    EXPECT_EQ(MakeCylinder(1, 1, 1).TriangleCount(), 3u * 2 + 2);
    // A capsule shorter than its diameter is a sphere.
    EXPECT_EQ(MakeCapsule(1, 0.5f, 2).VertexCount(), MakeSphere(1, 2).VertexCount());
    // A flat extrusion is the top face alone, facing up.
    Mesh flat = MakeExtrudedPolygon(L_SHAPE, 0);
    // An outline of n points without holes is cut into n - 2 triangles, here 6 - 2 = 4.
    EXPECT_EQ(flat.TriangleCount(), 4u);
    for (Vec3 n : flat.normals)
        EXPECT_EQ(n, Vec3::Up());
}

TEST(Primitives, ExtrusionOfABadOutlineIsEmptyAndLogged) {
    struct Case {
        const char* name;
        std::vector<Vec2> outline;
    } cases[] = {
        {"no points", {}},
        {"two points", {{0, 0}, {1, 0}}},
        {"points on a line", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {"the same point", {{1, 1}, {1, 1}, {1, 1}}},
        {"a bow tie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case means that each bad outline has to log a message of its
        // own. The bow tie crosses itself at (0.5, 0.5), and its two halves have signed areas that
        // cancel.
        LogCapture log;
        EXPECT_TRUE(MakeExtrudedPolygon(c.outline, 1).Empty());
        EXPECT_TRUE(log.Contains("[render]"));
    }
}

TEST(MeshAppend, KeepsFacesOutwardUnderRotationNonUniformScaleAndMirroring) {
    struct Case {
        const char* name;
        Mat4 transform;
        float volume;
    } cases[] = {
        {"moved", Mat4::TRS({5, 1, -2}, Quat::Identity(), Vec3::One()), 6},
        {"turned and stretched", Mat4::TRS({0, 0, 0}, Quat::Euler(20, 45, 10), {2, 1, 0.5f}), 6},
        {"mirrored", Mat4::TRS({0, 0, 0}, Quat::Identity(), {-1, 1, 1}), 6},
        {"mirrored twice", Mat4::TRS({0, 0, 0}, Quat::Euler(0, 30, 0), {-1, -1, 2}), 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh m;
        // The expected volume is 6 times the absolute product of the scales: 2 * 1 * 0.5 keeps 6,
        // and -1 * -1 * 2 gives 12. One mirrored axis reverses the winding, so the triangles must
        // be turned back; two mirrored axes amount to a rotation and must be left alone.
        m.Append(MakeBox({1, 2, 3}), c.transform);
        ExpectNormalsMatchWinding(m);
        EXPECT_TRUE(IsClosed(m));
        EXPECT_NEAR(Volume(m), c.volume, 1e-3f);
    }
}

TEST(MeshAppend, AddsAfterWhatIsThereAndRefusesAMalformedMesh) {
    Mesh m = MakeBox({1, 1, 1});
    m.Append(MakeBox({1, 1, 1}), Mat4::TRS({3, 0, 0}, Quat::Identity(), Vec3::One()));
    EXPECT_EQ(m.VertexCount(), 48u);
    EXPECT_TRUE(m.IsValid());
    // The second box spans x from 2.5 to 3.5, so the union reaches from -0.5 to 3.5.
    ExpectBounds(m, {-0.5f, -0.5f, -0.5f}, {3.5f, 0.5f, 0.5f});

    Mesh broken = MakeBox({1, 1, 1});
    // With 23 normals for 24 vertices the mesh is malformed. Append must refuse it whole, leaving
    // the count at 48.
    broken.normals.pop_back();
    LogCapture log;
    m.Append(broken);
    EXPECT_EQ(m.VertexCount(), 48u);
    EXPECT_TRUE(log.Contains("[render]"));
}

TEST(Mesh, IsValidRejectsMismatchedAttributesPartialTrianglesAndStrayIndices) {
    Mesh good = MakeBox({1, 1, 1});
    EXPECT_TRUE(good.IsValid());
    Mesh fewColours = good, partial = good, stray = good;
    fewColours.colors.pop_back();
    partial.indices.pop_back();
    // Valid indices run from 0 to 23 here, so 24 is the first one out of range. Each copy breaks a
    // single rule, so no other fault can explain its rejection.
    stray.indices[5] = static_cast<uint32_t>(stray.positions.size());
    EXPECT_FALSE(fewColours.IsValid());
    EXPECT_FALSE(partial.IsValid());
    EXPECT_FALSE(stray.IsValid());
}

} // namespace
} // namespace dh
