#include "game/tools/Spline.h"

#include "engine/scene/SceneNode.h"

#include <algorithm>
#include <cmath>

namespace dh {

namespace {

// Straight pieces per segment in the distance table; plenty for placing objects by eye.
constexpr int SAMPLES_PER_SEGMENT = 32;
// Points closer than this to the one before add nothing to the path and would divide by zero.
constexpr float SAME_POINT = 1e-5f;

std::vector<Vec3> DistinctPoints(const std::vector<Vec3>& points) {
    std::vector<Vec3> out;
    for (Vec3 p : points)
        if (out.empty() || (p - out.back()).Length() > SAME_POINT)
            out.push_back(p);
    return out;
}

Vec3 Blend(Vec3 a, float ta, Vec3 b, float tb, float t) {
    return a * ((tb - t) / (tb - ta)) + b * ((t - ta) / (tb - ta));
}

// The point at u in [0, 1] between p1 and p2 of a centripetal Catmull-Rom curve, by the
// Barry-Goldman pyramid; it gives p1 at 0 and p2 at 1.
Vec3 SegmentPoint(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float u) {
    float t0 = 0.0f;
    float t1 = t0 + std::sqrt((p1 - p0).Length());
    float t2 = t1 + std::sqrt((p2 - p1).Length());
    float t3 = t2 + std::sqrt((p3 - p2).Length());
    float t = t1 + (t2 - t1) * u;
    Vec3 a1 = Blend(p0, t0, p1, t1, t);
    Vec3 a2 = Blend(p1, t1, p2, t2, t);
    Vec3 a3 = Blend(p2, t2, p3, t3, t);
    Vec3 b1 = Blend(a1, t0, a2, t2, t);
    Vec3 b2 = Blend(a2, t1, a3, t3, t);
    return Blend(b1, t1, b2, t2, t);
}

// The curve through distinct points (at least two), with mirrored points beyond the
// ends so that the end segments bend no more than their neighbours ask.
class Path {
public:
    explicit Path(std::vector<Vec3> distinct) : p(std::move(distinct)) {
        size_t n = p.size();
        before = p[0] * 2.0f - p[1];
        after = p[n - 1] * 2.0f - p[n - 2];
    }

    int Segments() const { return static_cast<int>(p.size()) - 1; }

    Vec3 At(int segment, float u) const {
        size_t i = static_cast<size_t>(segment);
        Vec3 p0 = i == 0 ? before : p[i - 1];
        Vec3 p3 = i + 2 < p.size() ? p[i + 2] : after;
        return SegmentPoint(p0, p[i], p[i + 1], p3, u);
    }

    // Walks a table of lengths along the curve to the point `share` of the whole way.
    Vec3 AtShareOfLength(float share) const {
        std::vector<float> lengths; // running length at every sample
        lengths.reserve(static_cast<size_t>(Segments() * SAMPLES_PER_SEGMENT + 1));
        lengths.push_back(0.0f);
        Vec3 last = p[0];
        for (int s = 0; s < Segments(); ++s)
            for (int k = 1; k <= SAMPLES_PER_SEGMENT; ++k) {
                Vec3 next = At(s, static_cast<float>(k) / SAMPLES_PER_SEGMENT);
                lengths.push_back(lengths.back() + (next - last).Length());
                last = next;
            }
        float wanted = share * lengths.back();
        size_t upper =
            static_cast<size_t>(std::lower_bound(lengths.begin(), lengths.end(), wanted) - lengths.begin());
        if (upper == 0)
            return p.front();
        if (upper >= lengths.size())
            return p.back();
        float piece = lengths[upper] - lengths[upper - 1];
        float within = piece > 0.0f ? (wanted - lengths[upper - 1]) / piece : 0.0f;
        float sample = static_cast<float>(upper - 1) + within;
        int segment = std::min(static_cast<int>(sample) / SAMPLES_PER_SEGMENT, Segments() - 1);
        float u = (sample - static_cast<float>(segment * SAMPLES_PER_SEGMENT)) / SAMPLES_PER_SEGMENT;
        return At(segment, std::clamp(u, 0.0f, 1.0f));
    }

private:
    std::vector<Vec3> p;
    Vec3 before;
    Vec3 after;
};

} // namespace

std::vector<Vec3> Spline::WorldPoints() const {
    std::vector<Vec3> world;
    world.reserve(points.size());
    for (Vec3 p : points)
        world.push_back(Node().TransformPoint(p));
    return world;
}

void Spline::SetWorldPoints(const std::vector<Vec3>& worldPoints) {
    points.clear();
    points.reserve(worldPoints.size());
    for (Vec3 p : worldPoints)
        points.push_back(Node().InverseTransformPoint(p));
}

Vec3 Spline::EvaluatePosition(float t) const {
    std::vector<Vec3> distinct = DistinctPoints(points);
    if (distinct.empty())
        return Node().Position();
    if (distinct.size() == 1)
        return Node().TransformPoint(distinct[0]);
    // The ends exactly, and NaN treated as the start.
    if (!(t > 0.0f))
        return Node().TransformPoint(distinct.front());
    if (t >= 1.0f)
        return Node().TransformPoint(distinct.back());
    // The table is rebuilt on every call: a layout takes a handful of samples of a
    // handful of points, and nothing goes stale when the points change.
    return Node().TransformPoint(Path(std::move(distinct)).AtShareOfLength(t));
}

} // namespace dh
