/*
 * Works out how the upper 3x3 part of a matrix carries normals, and whether it mirrors.
 */
#include "engine/render/NormalMatrix.h"

#include <cmath>

namespace dh {

float LinearDeterminant(const Mat4& m) {
    return m.At(0, 0) * (m.At(1, 1) * m.At(2, 2) - m.At(1, 2) * m.At(2, 1)) -
           m.At(0, 1) * (m.At(1, 0) * m.At(2, 2) - m.At(1, 2) * m.At(2, 0)) +
           m.At(0, 2) * (m.At(1, 0) * m.At(2, 1) - m.At(1, 1) * m.At(2, 0));
}

std::array<float, 9> NormalMatrix(const Mat4& m) {
    float det = LinearDeterminant(m);
    std::array<float, 9> out{};
    // Dividing by a determinant this close to zero would blow the result up. A uniform scale of
    // 0.0001 is already about at the limit, as its cube is 1e-12.
    if (std::fabs(det) < 1e-12f) {
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r)
                out[c * 3 + r] = m.At(r, c);
        return out;
    }
    // The inverse transpose is the cofactor matrix over the determinant.
    auto a = [&](int r, int c) { return m.At(r, c); };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // Taking the next two rows and columns cyclically builds the alternating signs in: for
            // r 0 and c 1 the columns are 2 and 0, which swaps the two products.
            int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
            float cofactor = a(r1, c1) * a(r2, c2) - a(r1, c2) * a(r2, c1);
            out[c * 3 + r] = cofactor / det;
        }
    return out;
}

} // namespace dh
