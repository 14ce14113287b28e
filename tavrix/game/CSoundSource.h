#pragma once

#include <cstdint>

namespace Tavrix {

// Signed PCM samples a voice plays, checked before they reach the mixer:
// 1 or 2 channels, 8 or 16 bits, a positive rate and `frames` whole frames
// at `data`. The samples belong to the package, which outlives the game.
struct CSoundSource {
    const uint8_t* data = nullptr;
    uint32_t frames = 0;
    int32_t channels = 1;
    int32_t bitsPerSample = 16;
    int32_t sampleRate = 44100;
};

} // namespace Tavrix
