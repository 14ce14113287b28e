#pragma once

#include "runtime/TavrixExport.h"

namespace Tavrix {

// 4 x 4 float matrix, column-major: m[column * 4 + row], the order
// glUniformMatrix4fv expects untransposed.
class TAVRIX_API CMatrix4 {
public:
    float m[16];

    CMatrix4() { identity(); }

    void identity();

    // Orthographic projection. (left, top) maps to the top-left corner and
    // (right, bottom) to the bottom-right of the viewport; with top < bottom,
    // y grows downward. The depth range [zNear, zFar] is centred on depth 0,
    // so vertices at z = 0 lie in the middle of the clip volume.
    // The renderer passes (0, 100, 0, width, 0, height): one unit per pixel,
    // (0, 0) at the top-left.
    static void orthographic(float zNear, float zFar, float left, float right, float top, float bottom,
                             CMatrix4& out);

    // (x, y, z, 1) transformed; writes clip-space x, y, z, w.
    void transform(float x, float y, float z, float out[4]) const;
};

} // namespace Tavrix
