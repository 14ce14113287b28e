#pragma once

#include <cstdint>

namespace Tavrix {

// A game's sound output: interleaved signed 16-bit stereo, one buffer of the
// configured frame count per mix(). Called from the audio thread.
class ISoundMixer {
public:
    virtual uint32_t getFrameCount() const = 0;   // slot 0: frames per buffer
    virtual uint32_t getChannelCount() const = 0; // slot 1: always 2
    virtual uint32_t getSampleRate() const = 0;   // slot 2
    virtual uint32_t getBufferSize() const = 0;   // slot 3: bytes getBuffer() holds
    virtual void mix() = 0;                       // slot 4
    virtual const uint8_t* getBuffer() const = 0; // slot 5

protected:
    ~ISoundMixer() = default;
};

} // namespace Tavrix
