/*
 * Implements 3D float vector arithmetic and the length, angle and projection helpers built on it.
 * Operations return new values; only the compound assignments change their object. Helpers that
 * divide by a length or its square test for a zero or tiny one first, while operator/ has no such
 * guard.
 */
#pragma once

#include "engine/math/Scalar.h"

namespace dh {

// World units; Y up, left-handed (x right, z forward).
struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Down() { return {0, -1, 0}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    Vec3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vec3&) const = default;

    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrLength() const { return x * x + y * y + z * z; }
    Vec3 Normalized() const {
        float l = Length();
        return l < NORMALIZE_EPSILON ? Vec3{} : *this / l;
    }

    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Argument order matters, since swapping a and b flips the sign; Forward() with Right() gives
    // (0, 1, 0), which is Up().
    static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    static constexpr Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
    static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
        Vec3 d = target - current;
        float l = d.Length();
        // Returning target itself prevents overshoot. The l == 0 test matters for a negative
        // maxDelta, where the division would otherwise be 0 / 0. From (0, 0, 0) to (10, 0, 0), a
        // maxDelta of 3 gives (3, 0, 0).
        return (l <= maxDelta || l == 0.0f) ? target : current + d / l * maxDelta;
    }
    // Unsigned angle in degrees, 0 to 180; 0 when either vector is (near) zero.
    static float Angle(Vec3 from, Vec3 to) {
        float denom = std::sqrt(from.SqrLength() * to.SqrLength());
        if (denom < 1e-15f)
            return 0.0f;
        // Rounding can push the ratio for parallel vectors just past 1, where acos returns NaN,
        // hence the clamp.
        return std::acos(Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * RAD2DEG;
    }
    // Angle in degrees, positive when turning from `from` to `to` is clockwise
    // when seen looking along `axis` (the left-handed sense: +z to +x about +y).
    static float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
        float a = Angle(from, to);
        // Only the sign of the dot product counts, so axis need not have unit length; a zero dot
        // keeps the angle positive.
        return Dot(axis, Cross(from, to)) < 0.0f ? -a : a;
    }
    static Vec3 ProjectOnPlane(Vec3 v, Vec3 normal) {
        float sq = normal.SqrLength();
        if (sq < 1e-15f)
            return v;
        // Dividing by the squared length spares callers from normalising: v (1, 2, 0) with normal
        // (0, 2, 0) loses normal * (4 / 4) and leaves (1, 0, 0).
        return v - normal * (Dot(v, normal) / sq);
    }
};

constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}

} // namespace dh
