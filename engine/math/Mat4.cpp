/*
 * Builds placement and projection matrices and applies them to column vectors. TRS and
 * RigidInverse make affine matrices, whose bottom row stays 0, 0, 0, 1, while Perspective puts z
 * into w. Transform does the full product, and the two point methods differ only in what they do
 * with its w.
 */
#include "engine/math/Mat4.h"

namespace dh {

Mat4 Mat4::TRS(Vec3 t, Quat r, Vec3 s) {
    Vec3 x = r * Vec3{s.x, 0, 0};
    Vec3 y = r * Vec3{0, s.y, 0};
    Vec3 z = r * Vec3{0, 0, s.z};
    Mat4 out;
    out.m[0] = x.x, out.m[1] = x.y, out.m[2] = x.z, out.m[3] = 0;
    out.m[4] = y.x, out.m[5] = y.y, out.m[6] = y.z, out.m[7] = 0;
    out.m[8] = z.x, out.m[9] = z.y, out.m[10] = z.z, out.m[11] = 0;
    out.m[12] = t.x, out.m[13] = t.y, out.m[14] = t.z, out.m[15] = 1;
    return out;
}

Mat4 Mat4::RigidInverse(Vec3 t, Quat r) {
    // Undoing p = r * x + t gives x = inv * p + inv * -t, so the translation must be rotated too.
    // Inverse only negates x, y and z, so r has to be unit length.
    Quat inv = r.Inverse();
    Mat4 out = TRS(Vec3{}, inv, Vec3::One());
    Vec3 it = inv * -t;
    out.m[12] = it.x, out.m[13] = it.y, out.m[14] = it.z;
    return out;
}

Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
    float f = 1.0f / std::tan(fovYDegrees * DEG2RAD * 0.5f);
    Mat4 out;
    // A new matrix is the identity; its 1 at (3, 3) would otherwise be added to w.
    for (float& v : out.m)
        v = 0;
    out.At(0, 0) = f / aspect;
    out.At(1, 1) = f;
    // Left-handed: visible z is positive, w = z.
    out.At(2, 2) = (zFar + zNear) / (zFar - zNear);
    // With near 1 and far 3 the depth row is 2z - 3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 /
    // 3 = 1.
    out.At(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
    out.At(3, 2) = 1.0f;
    return out;
}

Mat4 Mat4::Orthographic(float left, float right, float bottom, float top, float zNear, float zFar) {
    Mat4 out;
    out.At(0, 0) = 2.0f / (right - left);
    out.At(1, 1) = 2.0f / (top - bottom);
    out.At(2, 2) = 2.0f / (zFar - zNear);
    out.At(0, 3) = -(right + left) / (right - left);
    out.At(1, 3) = -(top + bottom) / (top - bottom);
    out.At(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return out;
}

// The right-hand matrix acts first on a point.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 out;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += At(r, k) * o.At(k, c);
            out.At(r, c) = sum;
        }
    return out;
}

void Mat4::Transform(Vec3 p, float out[4]) const {
    for (int r = 0; r < 4; ++r)
        out[r] = At(r, 0) * p.x + At(r, 1) * p.y + At(r, 2) * p.z + At(r, 3);
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
    float v[4];
    Transform(p, v);
    // A zero w leaves the point undivided instead of yielding infinities.
    float w = v[3] == 0.0f ? 1.0f : v[3];
    return {v[0] / w, v[1] / w, v[2] / w};
}

Vec3 Mat4::MultiplyPoint3x4(Vec3 p) const {
    float v[4];
    Transform(p, v);
    return {v[0], v[1], v[2]};
}

// Skips the translation column, so directions turn and scale but don't shift.
Vec3 Mat4::MultiplyVector(Vec3 v) const {
    return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z,
            At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
            At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
}

} // namespace dh
