#include "runtime/CMatrix4.h"

namespace Tavrix {

void CMatrix4::identity() {
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void CMatrix4::orthographic(float zNear, float zFar, float left, float right, float top, float bottom,
                            CMatrix4& out) {
    out.identity();
    const float width = right - left;
    const float height = bottom - top;
    const float depth = zFar - zNear;
    if (width == 0.0f || height == 0.0f || depth == 0.0f)
        return;
    // x: left -> -1, right -> +1. y: top -> +1, bottom -> -1.
    out.m[0] = 2.0f / width;
    out.m[12] = -(right + left) / width;
    out.m[5] = -2.0f / height;
    out.m[13] = (bottom + top) / height;
    // z: the range [zNear, zFar] spans [-1, 1] around depth 0, so z = 0 maps to 0.
    out.m[10] = -2.0f / depth;
    out.m[14] = 0.0f;
}

void CMatrix4::transform(float x, float y, float z, float out[4]) const {
    for (int row = 0; row < 4; ++row)
        out[row] = m[row] * x + m[4 + row] * y + m[8 + row] * z + m[12 + row];
}

} // namespace Tavrix
