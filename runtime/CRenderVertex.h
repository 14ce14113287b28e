#pragma once

#include <cstdint>

namespace Tavrix {

// The vertex the runtime fills and the renderer uploads unchanged.
struct CRenderVertex {
    float x, y;         // game pixels
    float u, v;         // texture coordinate
    uint8_t r, g, b, a; // colour
};

static_assert(sizeof(CRenderVertex) == 20, "the render vertex is 20 bytes");

} // namespace Tavrix
