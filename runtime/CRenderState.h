#pragma once

#include "runtime/TavrixExport.h"

#include <cstdint>

namespace Tavrix {

enum EBlendMode : int32_t {
    eBlendMode_Alpha = 0,
    eBlendMode_Additive = 1,
    eBlendMode_Alpha2 = 2, // drawn like eBlendMode_Alpha
};

enum ERenderStateChange : uint32_t {
    eRenderStateChange_Blend = 1 << 0,
    eRenderStateChange_Texture = 1 << 1,
};

// What a batch draws with: two 32-bit words.
class TAVRIX_API CRenderState {
public:
    int32_t blendMode = eBlendMode_Alpha;
    uint32_t textureId = 0; // image id; 0 for none

    CRenderState() = default;
    CRenderState(int32_t blend, uint32_t texture) : blendMode(blend), textureId(texture) {}

    // ERenderStateChange bits where this state differs from `previous`.
    uint32_t getStateChangeFlags(const CRenderState& previous) const;

    bool operator==(const CRenderState& other) const {
        return blendMode == other.blendMode && textureId == other.textureId;
    }
    bool operator!=(const CRenderState& other) const { return !(*this == other); }
};

static_assert(sizeof(CRenderState) == 8, "CRenderState is two 32-bit words");

} // namespace Tavrix
