#pragma once

#include <cstdint>

namespace Tavrix {

// The audio output a game mixes for.
struct CAudioConfig {
    int32_t version = 1;        // layout version of this record
    int32_t sampleRate = 44100; // frames per second
    int32_t bufferFrames = 512; // frames per ISoundMixer::mix
    int32_t maxVoices = 64;     // sounds that may play at once
};

} // namespace Tavrix
