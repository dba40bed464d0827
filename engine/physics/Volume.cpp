#include "engine/physics/Volume.h"

#include <limits>

namespace dh {

namespace {

constexpr float INF = std::numeric_limits<float>::infinity();
// Squared lengths below this are treated as zero: a segment that is a point, parallel edges.
constexpr float TINY_SQR = 1e-12f;

float Axis(Vec3 v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}
Vec3 Abs(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
Vec3 UnitAxis(int i) {
    return i == 0 ? Vec3::Right() : (i == 1 ? Vec3::Up() : Vec3::Forward());
}

float PointSegmentSqr(Vec3 p, Vec3 a, Vec3 b) {
    Vec3 ab = b - a;
    float len = ab.SqrLength();
    float t = len <= TINY_SQR ? 0.0f : Clamp01(Vec3::Dot(p - a, ab) / len);
    return (a + ab * t - p).SqrLength();
}

// Closest approach of two segments, squared.
float SegmentSegmentSqr(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2) {
    Vec3 d1 = q1 - p1;
    Vec3 d2 = q2 - p2;
    Vec3 r = p1 - p2;
    float a = d1.SqrLength();
    float e = d2.SqrLength();
    float f = Vec3::Dot(d2, r);
    float s = 0.0f;
    float t = 0.0f;
    if (a <= TINY_SQR && e <= TINY_SQR)
        return r.SqrLength();
    if (a <= TINY_SQR) {
        t = Clamp01(f / e);
    } else {
        float c = Vec3::Dot(d1, r);
        if (e <= TINY_SQR) {
            s = Clamp01(-c / a);
        } else {
            float b = Vec3::Dot(d1, d2);
            float denom = a * e - b * b;
            // Parallel segments: any s works, the clamps below find the matching t.
            s = denom > 0.0f ? Clamp01((b * f - c * e) / denom) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = Clamp01(-c / a);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = Clamp01((b - c) / a);
            }
        }
    }
    return (p1 + d1 * s - (p2 + d2 * t)).SqrLength();
}

// Squared distance from a point to a box centred at the origin, in the box's own frame.
float PointBoxSqr(Vec3 p, Vec3 h) {
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i) {
        float d = std::fabs(Axis(p, i)) - Axis(h, i);
        if (d > 0.0f)
            sum += d * d;
    }
    return sum;
}

// Whether the segment comes within sqrt(reachSqr) of the box. The distance to a convex set
// is convex along a line, so a golden-section search over the segment finds its minimum
// without the case analysis of an exact solution. The least of the two inner points never
// grows from one step of the search to the next, so the search may stop at the first point
// within reach: the answer is the one the whole search would give.
bool SegmentMeetsBox(Vec3 a, Vec3 b, Vec3 h, float reachSqr) {
    auto f = [&](float t) { return PointBoxSqr(Vec3::LerpUnclamped(a, b, t), h); };
    float ends = std::min(f(0.0f), f(1.0f));
    if (ends <= reachSqr || (b - a).SqrLength() <= TINY_SQR)
        return ends <= reachSqr;
    constexpr float G = 0.6180340f;
    float lo = 0.0f;
    float hi = 1.0f;
    float x1 = hi - G * (hi - lo);
    float x2 = lo + G * (hi - lo);
    float f1 = f(x1);
    float f2 = f(x2);
    for (int i = 0; i < 40 && f1 > reachSqr && f2 > reachSqr; ++i) {
        if (f1 <= f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - G * (hi - lo);
            f1 = f(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + G * (hi - lo);
            f2 = f(x2);
        }
    }
    return std::min({ends, f1, f2}) <= reachSqr;
}

// Entry distance of a ray into a ball, for an origin known to be outside it.
std::optional<float> RayBall(const Ray& ray, Vec3 c, float r) {
    Vec3 m = ray.origin - c;
    float b = Vec3::Dot(m, ray.direction);
    float cc = m.SqrLength() - r * r;
    float disc = b * b - cc;
    if (b > 0.0f || disc < 0.0f)
        return std::nullopt;
    return std::max(0.0f, -b - std::sqrt(disc));
}

Vec3 OutwardNormal(Vec3 point, Vec3 axisPoint, const Ray& ray) {
    Vec3 n = (point - axisPoint).Normalized();
    return n == Vec3{} ? -ray.direction : n;
}

} // namespace

bool Aabb::MeetsRay(const Ray& ray, float maxDistance) const {
    float tmin = 0.0f;
    float tmax = maxDistance;
    for (int i = 0; i < 3; ++i) {
        float o = Axis(ray.origin, i);
        float d = Axis(ray.direction, i);
        float lo = Axis(min, i);
        float hi = Axis(max, i);
        if (std::fabs(d) < 1e-12f) {
            if (o < lo || o > hi)
                return false;
            continue;
        }
        float t1 = (lo - o) / d;
        float t2 = (hi - o) / d;
        if (t1 > t2)
            std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax)
            return false;
    }
    return true;
}

Volume Volume::Capsule(Vec3 a, Vec3 b, float radius) {
    Volume v;
    v.kind = Kind::Capsule;
    v.a = a;
    v.b = b;
    v.radius = std::max(0.0f, radius);
    return v;
}

Volume Volume::Box(Vec3 center, Quat rotation, Vec3 halfExtents) {
    Volume v;
    v.kind = Kind::Box;
    v.a = center;
    v.rotation = rotation.Normalized();
    v.halfExtents = Abs(halfExtents);
    return v;
}

Aabb Volume::Bounds() const {
    if (kind == Kind::Capsule) {
        Vec3 r{radius, radius, radius};
        return {Vec3{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)} - r,
                Vec3{std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)} + r};
    }
    Vec3 ext = Abs(rotation * Vec3::Right()) * halfExtents.x + Abs(rotation * Vec3::Up()) * halfExtents.y +
               Abs(rotation * Vec3::Forward()) * halfExtents.z;
    return {a - ext, a + ext};
}

std::optional<SurfaceHit> Volume::Raycast(const Ray& ray, float maxDistance) const {
    if (kind == Kind::Capsule) {
        if (PointSegmentSqr(ray.origin, a, b) < radius * radius)
            return std::nullopt;
        // A capsule is the union of its two end balls and its side; the first entry into
        // the union is the nearest entry into any of them.
        SurfaceHit best{INF, {}};
        for (Vec3 end : {a, b})
            if (auto t = RayBall(ray, end, radius); t && *t < best.distance)
                best = {*t, OutwardNormal(ray.GetPoint(*t), end, ray)};
        Vec3 axis = b - a;
        float len = axis.Length();
        if (len * len > TINY_SQR) {
            axis = axis / len;
            Vec3 m = ray.origin - a;
            Vec3 dPerp = ray.direction - axis * Vec3::Dot(ray.direction, axis);
            Vec3 mPerp = m - axis * Vec3::Dot(m, axis);
            float qa = dPerp.SqrLength();
            float qb = Vec3::Dot(mPerp, dPerp);
            float qc = mPerp.SqrLength() - radius * radius;
            float disc = qb * qb - qa * qc;
            if (qa > TINY_SQR && disc >= 0.0f) {
                float t = (-qb - std::sqrt(disc)) / qa;
                float along = Vec3::Dot(m + ray.direction * t, axis);
                if (t >= 0.0f && along >= 0.0f && along <= len && t < best.distance)
                    best = {t, OutwardNormal(ray.GetPoint(t), a + axis * along, ray)};
            }
        }
        if (best.distance > maxDistance)
            return std::nullopt;
        return best;
    }

    Quat inv = rotation.Inverse();
    Vec3 o = inv * (ray.origin - a);
    Vec3 d = inv * ray.direction;
    float tmin = -INF;
    float tmax = INF;
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        float oi = Axis(o, i);
        float di = Axis(d, i);
        float h = Axis(halfExtents, i);
        if (std::fabs(di) < 1e-12f) {
            if (std::fabs(oi) > h)
                return std::nullopt;
            continue;
        }
        float t1 = (-h - oi) / di;
        float t2 = (h - oi) / di;
        if (t1 > t2)
            std::swap(t1, t2);
        if (t1 > tmin) {
            tmin = t1;
            enterAxis = i;
            enterSign = di > 0.0f ? -1.0f : 1.0f;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax)
            return std::nullopt;
    }
    // tmin < 0 means the origin is inside (or the box lies behind it).
    if (enterAxis < 0 || tmin < 0.0f || tmin > maxDistance)
        return std::nullopt;
    return SurfaceHit{tmin, rotation * (UnitAxis(enterAxis) * enterSign)};
}

bool Volume::Overlap(const Volume& p, const Volume& q) {
    if (p.kind == Kind::Capsule && q.kind == Kind::Capsule) {
        float r = p.radius + q.radius;
        return SegmentSegmentSqr(p.a, p.b, q.a, q.b) <= r * r;
    }
    if (p.kind == Kind::Box && q.kind == Kind::Capsule)
        return Overlap(q, p);
    if (p.kind == Kind::Capsule) {
        Quat inv = q.rotation.Inverse();
        return SegmentMeetsBox(inv * (p.a - q.a), inv * (p.b - q.a), q.halfExtents, p.radius * p.radius);
    }
    // Two oriented boxes: separating axis test over both boxes' face normals and the
    // cross products of their edges.
    Vec3 up[3] = {p.rotation * Vec3::Right(), p.rotation * Vec3::Up(), p.rotation * Vec3::Forward()};
    Vec3 uq[3] = {q.rotation * Vec3::Right(), q.rotation * Vec3::Up(), q.rotation * Vec3::Forward()};
    Vec3 between = q.a - p.a;
    auto separates = [&](Vec3 l) {
        float rp = 0.0f;
        float rq = 0.0f;
        for (int i = 0; i < 3; ++i) {
            rp += Axis(p.halfExtents, i) * std::fabs(Vec3::Dot(up[i], l));
            rq += Axis(q.halfExtents, i) * std::fabs(Vec3::Dot(uq[i], l));
        }
        return std::fabs(Vec3::Dot(between, l)) > rp + rq;
    };
    for (int i = 0; i < 3; ++i)
        if (separates(up[i]) || separates(uq[i]))
            return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Parallel edges give no new axis; the face normals already covered them.
            Vec3 l = Vec3::Cross(up[i], uq[j]);
            if (l.SqrLength() > 1e-8f && separates(l))
                return false;
        }
    return true;
}

} // namespace dh
