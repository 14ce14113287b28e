/*
 * Fills a render list: append grows the shared vertex store for the caller to fill, rebases the
 * primitive's indices onto it, and extends the last batch when state and primitive match.
 */
#include "game/CRenderList.h"

#include <cstddef>

namespace Tavrix {

void CRenderList::clear() {
    m_vertices.clear();
    m_indices.clear();
    m_batches.clear();
}

CRenderVertex* CRenderList::append(const CRenderState& state, EPrimitive primitive, uint32_t vertexCount,
                                   const uint16_t* indices, uint32_t indexCount) {
    // E.g. with 8 vertices already stored, indices 0,1,2 become 8,9,10; the 16-bit cast holds only
    // because callers check hasRoomFor.
    const size_t base = m_vertices.size();
    const uint32_t firstIndex = static_cast<uint32_t>(m_indices.size());
    m_vertices.resize(base + vertexCount);
    for (uint32_t i = 0; i < indexCount; ++i)
        m_indices.push_back(static_cast<uint16_t>(base + indices[i]));
    extendBatches(state, primitive, firstIndex, indexCount);
    // The pointer is valid only until the next append, whose resize may move the vector.
    return m_vertices.data() + base;
}

void CRenderList::extendBatches(const CRenderState& state, EPrimitive primitive, uint32_t firstIndex,
                                uint32_t indexCount) {
    if (!m_batches.empty()) {
        CRenderBatch& last = m_batches.back();
        // Merging works because the new indices follow the last batch's directly in m_indices, so
        // only its count grows.
        if (last.getPrimitive() == primitive && last.getRenderState() == state) {
            last.setNumIndices(last.getNumIndices() + indexCount);
            return;
        }
    }
    m_batches.emplace_back(state, primitive, firstIndex, indexCount);
}

} // namespace Tavrix
