#include "engine/math/Quat.h"

namespace dh {

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.Normalized();
    if (n == Vec3{})
        return Identity();
    float h = degrees * DEG2RAD * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

namespace {

struct HalfTurn {
    float sin;
    float cos;
};

// A pose turns one axis of three, so most of the angles are +0, whose sine and cosine
// need no call. -0 goes the long way: its sine keeps the sign.
HalfTurn HalfTurnOf(float degrees) {
    if (degrees == 0.0f && !std::signbit(degrees))
        return {0.0f, 1.0f};
    float h = degrees * DEG2RAD * 0.5f;
    return {std::sin(h), std::cos(h)};
}

} // namespace

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
    // The three AngleAxis turns about the unit axes, built without normalising axes that are
    // unit already. The zero products stay: they carry the signs of the zeros, so the result
    // is bit for bit the composed turns', which seeded runs repeat.
    HalfTurn x = HalfTurnOf(xDeg);
    HalfTurn y = HalfTurnOf(yDeg);
    HalfTurn z = HalfTurnOf(zDeg);
    Quat aboutY{0.0f * y.sin, y.sin, 0.0f * y.sin, y.cos};
    Quat aboutX{x.sin, 0.0f * x.sin, 0.0f * x.sin, x.cos};
    Quat aboutZ{0.0f * z.sin, 0.0f * z.sin, z.sin, z.cos};
    return aboutY * aboutX * aboutZ;
}

namespace {

// Rotation from an orthonormal basis given as the images of x, y and z.
Quat FromBasis(Vec3 r, Vec3 u, Vec3 f) {
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

} // namespace

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.Normalized();
    if (f == Vec3{})
        return Identity();
    Vec3 r = Vec3::Cross(up, f).Normalized();
    if (r == Vec3{}) {
        // Looking straight along `up`: any right vector will do; keep it stable.
        r = Vec3::Cross(std::fabs(f.y) < 0.99f ? Vec3::Up() : Vec3::Forward(), f).Normalized();
        if (r == Vec3{})
            r = Vec3::Right();
    }
    Vec3 u = Vec3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
    Vec3 a = from.Normalized();
    Vec3 b = to.Normalized();
    if (a == Vec3{} || b == Vec3{})
        return Identity();
    float d = Vec3::Dot(a, b);
    if (d < -0.999999f) {
        Vec3 axis = Vec3::Cross(Vec3::Right(), a);
        if (axis.SqrLength() < 1e-6f)
            axis = Vec3::Cross(Vec3::Up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vec3 c = Vec3::Cross(a, b);
    return Quat{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quat Quat::Lerp(Quat a, Quat b, float t) {
    t = Clamp01(t);
    if (Dot(a, b) < 0.0f)
        b = {-b.x, -b.y, -b.z, -b.w};
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .Normalized();
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
    t = Clamp01(t);
    float d = Dot(a, b);
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    if (d > 0.9995f)
        return Lerp(a, b, t);
    float theta = std::acos(Clamp(d, -1.0f, 1.0f));
    float s = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .Normalized();
}

float Quat::Angle(Quat a, Quat b) {
    float d = std::fabs(Dot(a.Normalized(), b.Normalized()));
    return d >= 1.0f ? 0.0f : 2.0f * std::acos(d) * RAD2DEG;
}

Quat Quat::RotateTowards(Quat from, Quat to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle <= maxDegrees || angle == 0.0f)
        return to;
    return Slerp(from, to, maxDegrees / angle);
}

Vec3 Quat::EulerAngles() const {
    // The rotation matrix of Ry * Rx * Rz has m12 = -sin(x), m02/m22 give y and m10/m11 give z.
    Quat q = Normalized();
    float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    float m20 = 2.0f * (q.x * q.z - q.w * q.y);
    float sx = Clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sx) * RAD2DEG;
    float ey, ez;
    if (std::fabs(sx) > 0.99999f) {
        // Gimbal lock: z and y turn about the same axis, so put it all in y.
        ez = 0.0f;
        ey = std::atan2(-m20, m00) * RAD2DEG;
    } else {
        ey = std::atan2(m02, m22) * RAD2DEG;
        ez = std::atan2(m10, m11) * RAD2DEG;
    }
    return {WrapAngle(ex), WrapAngle(ey), WrapAngle(ez)};
}

} // namespace dh
