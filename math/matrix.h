// SPDX-License-Identifier: MIT
#pragma once
// 4 x 4 matrices as the GL keeps them: sixteen floats, column-major.

// a times b.
inline void multiplyMatrices(const float (&a)[16], const float (&b)[16], float (&product)[16])
{
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a[4 * k + row] * b[4 * column + k];
            product[4 * column + row] = sum;
        }
    }
}
