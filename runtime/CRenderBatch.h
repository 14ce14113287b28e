/*
 * Describes one draw call: a state (blend mode and texture), a primitive kind and a range of the
 * index array. Everything is set at construction, and afterwards only the index count can change.
 */
#pragma once

#include "runtime/CRenderState.h"
#include "runtime/TavrixExport.h"

#include <cstdint>

namespace Tavrix {

enum EPrimitive : uint32_t {
    ePrimitive_Triangles = 0,
    ePrimitive_Lines = 1,
};

// A run of indices drawn with one state.
class TAVRIX_API CRenderBatch {
public:
    // A default batch draws zero triangle indices from index 0 with the default state.
    CRenderBatch() = default;
    CRenderBatch(const CRenderState& state, uint32_t primitive, uint32_t firstIndex, uint32_t numIndices)
        : m_state(state), m_primitive(primitive), m_firstIndex(firstIndex), m_numIndices(numIndices) {}

    CRenderState getRenderState() const { return m_state; }
    // An EPrimitive value, kept as a plain 32-bit word.
    uint32_t getPrimitive() const { return m_primitive; }
    uint32_t getFirstIndex() const { return m_firstIndex; } // position in the index array
    uint32_t getNumIndices() const { return m_numIndices; }
    void setNumIndices(uint32_t count) { m_numIndices = count; }

private:
    CRenderState m_state;
    uint32_t m_primitive = ePrimitive_Triangles;
    uint32_t m_firstIndex = 0;
    uint32_t m_numIndices = 0;
};

} // namespace Tavrix
