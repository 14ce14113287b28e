#pragma once

#include "game/CSoundSource.h"
#include "game/CSpscQueue.h"
#include "runtime/CAudioConfig.h"
#include "runtime/ISoundMixer.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace Tavrix {

// Mixes a game's playing sounds into interleaved signed 16-bit stereo.
// play/stop come from the main thread and reach the audio thread through a
// lock-free queue, so neither side ever waits for the other; mix() only
// touches memory sized by configure().
class CSoundMixer : public ISoundMixer {
public:
    static constexpr int32_t kMaxVoices = 256;
    static constexpr int32_t kMaxBufferFrames = 1 << 16;
    static constexpr int32_t kMaxSampleRate = 768000;

    CSoundMixer();

    // Main thread, while no mix() runs (the host holds its audio lock):
    // sizes the buffers and drops every voice. False, and nothing changes,
    // for a config this mixer cannot honour.
    bool configure(const CAudioConfig& config);
    static bool isValidConfig(const CAudioConfig& config);

    // Main thread. A handle for stop(), or 0 when too many requests are
    // waiting for the audio thread. Volume 0..1 (more amplifies), pan -1
    // (left) to 1 (right).
    uint32_t play(const CSoundSource& source, float volume, float pan, bool loop);
    void stop(uint32_t handle);
    void stopAll();

    uint32_t getFrameCount() const override { return static_cast<uint32_t>(m_config.bufferFrames); }
    uint32_t getChannelCount() const override { return 2; }
    uint32_t getSampleRate() const override { return static_cast<uint32_t>(m_config.sampleRate); }
    uint32_t getBufferSize() const override {
        return static_cast<uint32_t>(m_output.size() * sizeof(int16_t));
    }
    void mix() override;
    const uint8_t* getBuffer() const override { return reinterpret_cast<const uint8_t*>(m_output.data()); }

    // Audio thread view, for tests and the overlay: voices sounding now.
    uint32_t getActiveVoiceCount() const;

private:
    enum class ECommand : uint8_t { Play, Stop, StopAll };

    struct Command {
        ECommand type = ECommand::Stop;
        uint32_t handle = 0;
        CSoundSource source;
        float gainLeft = 0.0f, gainRight = 0.0f;
        bool loop = false;
    };

    struct Voice {
        bool active = false;
        bool loop = false;
        uint32_t handle = 0;
        CSoundSource source;
        float gainLeft = 0.0f, gainRight = 0.0f;
        uint64_t position = 0; // frames, 32.32 fixed point
        uint64_t step = 0;     // source frames per output frame, 32.32
    };

    void applyCommands();
    void startVoice(const Command& command);
    void mixVoice(Voice& voice);
    template <int Bits, int Channels> void mixVoiceAs(Voice& voice);
    void writeOutput();

    CAudioConfig m_config;
    CSpscQueue<Command, 256> m_commands;
    std::atomic<bool> m_resetRequested{false};
    std::vector<Voice> m_voices;
    std::vector<float> m_accumulator;
    std::vector<int16_t> m_output;
    uint32_t m_nextHandle = 1;
};

} // namespace Tavrix
