#pragma once

#include "engine/math/Quat.h"

namespace dh {

// Column-major 4x4 matrix (m[column * 4 + row]), as GL expects it. Maps left-handed
// world space to clip space where the projection helpers are used.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 Identity() { return {}; }
    static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
    // Inverse of a rigid placement (rotation and translation only).
    static Mat4 RigidInverse(Vec3 t, Quat r);
    // Left-handed perspective: camera looks along +z; depth maps to [-1, 1].
    static Mat4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    static Mat4 Orthographic(float left, float right, float bottom, float top, float zNear, float zFar);

    float& At(int row, int col) { return m[col * 4 + row]; }
    float At(int row, int col) const { return m[col * 4 + row]; }

    Mat4 operator*(const Mat4& o) const;
    Vec3 MultiplyPoint(Vec3 p) const; // with the perspective divide
    Vec3 MultiplyPoint3x4(Vec3 p) const;
    Vec3 MultiplyVector(Vec3 v) const;
    // x, y, z and w of m * (p, 1), before any divide.
    void Transform(Vec3 p, float out[4]) const;
};

} // namespace dh
