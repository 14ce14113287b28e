#pragma once

#include "runtime/CRenderBatch.h"
#include "runtime/IRenderBuffer.h"

#include <cstdint>

namespace Tavrix {

// What a game hands to IRenderer::draw: batches over one render buffer.
class IRenderList {
public:
    virtual const CRenderBatch* getBatches() const = 0; // slot 0
    virtual uint32_t getNumBatches() const = 0;         // slot 1
    virtual IRenderBuffer* getRenderBuffer() = 0;       // slot 2

protected:
    ~IRenderList() = default;
};

} // namespace Tavrix
