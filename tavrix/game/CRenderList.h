#pragma once

#include "runtime/CRenderBatch.h"
#include "runtime/IRenderBuffer.h"
#include "runtime/IRenderList.h"

#include <cstdint>
#include <vector>

namespace Tavrix {

// One render list with its own vertex and index store. Clearing keeps the
// storage, so a list refilled every frame stops allocating once warm.
class CRenderList : public IRenderList, public IRenderBuffer {
public:
    // 16-bit indices and a 16-bit vertex count: one list holds at most this.
    static constexpr uint32_t kMaxVertices = 65535;

    const CRenderBatch* getBatches() const override { return m_batches.data(); }
    uint32_t getNumBatches() const override { return static_cast<uint32_t>(m_batches.size()); }
    IRenderBuffer* getRenderBuffer() override { return this; }

    const CRenderVertex* getVertices() const override { return m_vertices.data(); }
    uint16_t getVertexCount() const override { return static_cast<uint16_t>(m_vertices.size()); }
    const uint16_t* getIndices() const override { return m_indices.data(); }
    uint32_t getIndexCount() const override { return static_cast<uint32_t>(m_indices.size()); }

    bool isEmpty() const { return m_batches.empty(); }
    bool hasRoomFor(uint32_t vertexCount) const { return m_vertices.size() + vertexCount <= kMaxVertices; }
    void clear();

    // Appends a primitive of `vertexCount` vertices whose `indexCount` indices
    // count from its first vertex. Consecutive primitives with the same state
    // and kind share one batch. Returns the vertices for the caller to fill.
    // The caller checks hasRoomFor first.
    CRenderVertex* append(const CRenderState& state, EPrimitive primitive, uint32_t vertexCount,
                          const uint16_t* indices, uint32_t indexCount);

private:
    void extendBatches(const CRenderState& state, EPrimitive primitive, uint32_t firstIndex,
                       uint32_t indexCount);

    std::vector<CRenderVertex> m_vertices;
    std::vector<uint16_t> m_indices;
    std::vector<CRenderBatch> m_batches;
};

} // namespace Tavrix
