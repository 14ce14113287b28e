/*
 * Compares two render states and returns a bit mask of which of blend mode and texture differ, or
 * zero when both match.
 */
#include "runtime/CRenderState.h"

namespace Tavrix {

uint32_t CRenderState::getStateChangeFlags(const CRenderState& previous) const {
    uint32_t flags = 0;
    if (blendMode != previous.blendMode)
        flags |= eRenderStateChange_Blend;
    if (textureId != previous.textureId)
        flags |= eRenderStateChange_Texture;
    return flags;
}

} // namespace Tavrix
