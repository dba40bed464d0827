#pragma once

#include "engine/math/Mat4.h"

#include <array>

namespace dh {

// Column-major 3x3 that carries normals through `model`: the inverse transpose of its
// linear part. A singular (flattening) matrix gives the plain linear part, whose
// normals are at least finite.
std::array<float, 9> NormalMatrix(const Mat4& model);
// Determinant of the linear part: negative when the matrix mirrors.
float LinearDeterminant(const Mat4& model);

} // namespace dh
