#include "engine/render/Primitives.h"

#include "engine/log/Log.h"
#include "engine/render/Triangulate.h"

#include <array>
#include <cmath>

namespace dh {
namespace {

constexpr float WELD_EPSILON_SQ = 1e-12f;

// Appends flat faces to a mesh, leaving out corners that coincide and faces of no area.
class FaceWriter {
public:
    FaceWriter(Mesh& m, Color c) : mesh(m), color(c) {}

    // Corners in order around a planar convex face, wound so the face points out.
    void Polygon(std::span<const Vec3> corners) {
        std::vector<Vec3> pts;
        for (Vec3 p : corners)
            if (pts.empty() || (p - pts.back()).SqrLength() > WELD_EPSILON_SQ)
                pts.push_back(p);
        while (pts.size() > 1 && (pts.front() - pts.back()).SqrLength() <= WELD_EPSILON_SQ)
            pts.pop_back();
        if (pts.size() < 3)
            return;
        // Newell's normal: robust for any planar polygon, and its length is twice the area.
        Vec3 n;
        for (size_t i = 0; i < pts.size(); ++i)
            n += Vec3::Cross(pts[i], pts[(i + 1) % pts.size()]);
        if (n.Length() < 1e-10f)
            return;
        n = n.Normalized();
        auto base = static_cast<uint32_t>(mesh.positions.size());
        for (Vec3 p : pts) {
            mesh.positions.push_back(p);
            mesh.normals.push_back(n);
            mesh.colors.push_back(color);
        }
        for (uint32_t i = 1; i + 1 < pts.size(); ++i)
            mesh.indices.insert(mesh.indices.end(), {base, base + i, base + i + 1});
    }
    void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) { Polygon(std::array{a, b, c, d}); }
    void Triangle(Vec3 a, Vec3 b, Vec3 c) { Polygon(std::array{a, b, c}); }

private:
    Mesh& mesh;
    Color color;
};

float NonNegative(float v) {
    return std::max(v, 0.0f);
}

// A sphere cut into octants that are pushed apart by `inner` (half extents of a flat
// core) so that the gaps become flat faces and edges: a sphere, a capsule or a rounded
// box. Rows run from the top pole down with the equator twice (once per hemisphere);
// columns run round from +x through +z with each quarter's boundary twice.
Mesh StretchedSphere(Vec3 inner, float radius, int detail, Color color) {
    detail = std::max(detail, 1);
    radius = NonNegative(radius);
    const int perQuarter = detail + 1;
    const int rows = 2 * perQuarter;
    const int cols = 4 * perQuarter;
    const float step = PI * 0.5f / static_cast<float>(detail);
    auto point = [&](int row, int col) {
        bool top = row < perQuarter;
        float theta =
            top ? static_cast<float>(row) * step : PI * 0.5f + static_cast<float>(row - perQuarter) * step;
        int quarter = col / perQuarter;
        float phi = PI * 0.5f * static_cast<float>(quarter) + static_cast<float>(col % perQuarter) * step;
        float sx = (quarter == 0 || quarter == 3) ? 1.0f : -1.0f;
        float sz = quarter < 2 ? 1.0f : -1.0f;
        Vec3 dir{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
        return dir * radius + Vec3{sx * inner.x, (top ? 1.0f : -1.0f) * inner.y, sz * inner.z};
    };
    Mesh mesh;
    FaceWriter out(mesh, color);
    for (int row = 0; row + 1 < rows; ++row)
        for (int col = 0; col < cols; ++col) {
            int next = (col + 1) % cols;
            out.Quad(point(row, col), point(row, next), point(row + 1, next), point(row + 1, col));
        }
    // The flat cores of the top and bottom faces, between the four pole points.
    out.Quad(point(0, 3 * perQuarter), point(0, 2 * perQuarter), point(0, perQuarter), point(0, 0));
    out.Quad(point(rows - 1, 0), point(rows - 1, perQuarter), point(rows - 1, 2 * perQuarter),
             point(rows - 1, 3 * perQuarter));
    return mesh;
}

// A ring of `sides` points round the y axis at height y, starting on +x, turning
// towards +z.
std::vector<Vec3> Ring(float radius, float y, int sides) {
    std::vector<Vec3> ring;
    for (int i = 0; i < sides; ++i) {
        float a = 2.0f * PI * static_cast<float>(i) / static_cast<float>(sides);
        ring.push_back({radius * std::cos(a), y, radius * std::sin(a)});
    }
    return ring;
}

} // namespace

Mesh MakeBox(Vec3 size, Color color) {
    Vec3 h = Vec3{NonNegative(size.x), NonNegative(size.y), NonNegative(size.z)} * 0.5f;
    return StretchedSphere(h, 0.0f, 1, color);
}

Mesh MakeRoundedBox(Vec3 size, float radius, int detail, Color color) {
    Vec3 h{NonNegative(size.x) * 0.5f, NonNegative(size.y) * 0.5f, NonNegative(size.z) * 0.5f};
    float r = std::min(NonNegative(radius), std::min(h.x, std::min(h.y, h.z)));
    return StretchedSphere(h - Vec3{r, r, r}, r, detail, color);
}

Mesh MakeSphere(float radius, int detail, Color color) {
    return StretchedSphere({}, radius, detail, color);
}

Mesh MakeCapsule(float radius, float height, int detail, Color color) {
    float r = NonNegative(radius);
    float halfCore = std::max(NonNegative(height) * 0.5f - r, 0.0f);
    return StretchedSphere({0, halfCore, 0}, r, detail, color);
}

Mesh MakeCylinder(float radius, float height, int sides, Color color) {
    sides = std::max(sides, 3);
    float h = NonNegative(height) * 0.5f;
    std::vector<Vec3> bottom = Ring(NonNegative(radius), -h, sides);
    std::vector<Vec3> top = Ring(NonNegative(radius), h, sides);
    Mesh mesh;
    FaceWriter out(mesh, color);
    for (int i = 0; i < sides; ++i) {
        int j = (i + 1) % sides;
        out.Quad(bottom[j], bottom[i], top[i], top[j]);
    }
    out.Polygon(bottom);
    std::reverse(top.begin(), top.end());
    out.Polygon(top);
    return mesh;
}

Mesh MakeCone(float radius, float height, int sides, Color color) {
    sides = std::max(sides, 3);
    float h = NonNegative(height) * 0.5f;
    std::vector<Vec3> base = Ring(NonNegative(radius), -h, sides);
    Vec3 tip{0, h, 0};
    Mesh mesh;
    FaceWriter out(mesh, color);
    for (int i = 0; i < sides; ++i)
        out.Triangle(base[(i + 1) % sides], base[i], tip);
    out.Polygon(base);
    return mesh;
}

Mesh MakeExtrudedPolygon(std::span<const Vec2> outline, float height, Color color) {
    std::optional<std::vector<uint32_t>> triangles = TriangulatePolygon(outline);
    if (!triangles) {
        LogTagged("render", "extruded polygon: the outline is not a simple polygon with an area; no mesh");
        return {};
    }
    float top = NonNegative(height);
    Mesh mesh;
    // The caps share their corners, so each is one indexed face.
    auto cap = [&](float y, Vec3 normal, bool reverse) {
        auto base = static_cast<uint32_t>(mesh.positions.size());
        for (Vec2 p : outline) {
            mesh.positions.push_back({p.x, y, p.y});
            mesh.normals.push_back(normal);
            mesh.colors.push_back(color);
        }
        for (size_t t = 0; t < triangles->size(); t += 3) {
            uint32_t a = (*triangles)[t], b = (*triangles)[t + 1], c = (*triangles)[t + 2];
            if (reverse)
                std::swap(b, c);
            mesh.indices.insert(mesh.indices.end(), {base + a, base + b, base + c});
        }
    };
    // Triangles come counter-clockwise in (x, z), which faces down in a left-handed y-up space.
    if (top <= 0.0f) {
        // Both caps in one plane: keep only the one seen from above.
        cap(0.0f, Vec3::Up(), true);
        return mesh;
    }
    cap(0.0f, Vec3::Down(), false);
    cap(top, Vec3::Up(), true);

    // The sides follow the winding of the triangles, whatever the outline's own.
    bool counterClockwise = SignedArea2(outline) > 0;
    FaceWriter out(mesh, color);
    size_t n = outline.size();
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = outline[counterClockwise ? i : (n - i) % n];
        Vec2 b = outline[counterClockwise ? (i + 1) % n : (2 * n - i - 1) % n];
        out.Quad({b.x, 0, b.y}, {a.x, 0, a.y}, {a.x, top, a.y}, {b.x, top, b.y});
    }
    return mesh;
}

} // namespace dh
