#pragma once

#include <cstdint>

namespace Tavrix {

// Description of PCM samples: signed, interleaved, machine byte order.
struct CSampleInfo {
    uint32_t frameCount = 0;
    int32_t channels = 0;      // 1 or 2
    int32_t sampleRate = 0;    // frames per second
    int32_t bitsPerSample = 0; // 8 or 16
};

} // namespace Tavrix
