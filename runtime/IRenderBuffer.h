#pragma once

#include "runtime/CRenderVertex.h"

#include <cstdint>

namespace Tavrix {

// The vertices and 16-bit indices of one render list.
class IRenderBuffer {
public:
    virtual const CRenderVertex* getVertices() const = 0; // slot 0
    virtual uint16_t getVertexCount() const = 0;          // slot 1
    virtual const uint16_t* getIndices() const = 0;       // slot 2
    virtual uint32_t getIndexCount() const = 0;           // slot 3

protected:
    ~IRenderBuffer() = default;
};

} // namespace Tavrix
