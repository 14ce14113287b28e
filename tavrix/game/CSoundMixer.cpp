/*
 * Mixes queued sounds into an interleaved 16-bit stereo buffer. play, stop and stopAll run on the
 * main thread and only push Commands into the single-producer, single-consumer queue; when the
 * queue is full, stopAll sets m_resetRequested instead. mix runs on the audio thread: it applies
 * those commands, sums each active voice into a float accumulator and converts that to int16 in
 * m_output. Each voice walks its source with a 32.32 fixed-point position and step, so any source
 * rate is resampled to the configured rate by linear interpolation. configure resizes every buffer
 * mix writes, so it must not run while mix does.
 */
#include "game/CSoundMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Tavrix {

namespace {

// 2^-32, which turns the low 32 bits of a 32.32 position into a fraction in [0, 1).
constexpr float kFractionScale = 1.0f / 4294967296.0f;

template <int Bits> float readSample(const uint8_t* data, uint64_t index) {
    // 8-bit samples are scaled by 256 into the 16-bit range, so -128 becomes -32768 and 127
    // becomes 32512, and both widths mix at the same loudness.
    if constexpr (Bits == 8) {
        return static_cast<float>(static_cast<int8_t>(data[index]) * 256);
    } else {
        // Copied with memcpy because the byte data need not be aligned for int16_t; the bytes are
        // read in host byte order.
        int16_t sample;
        std::memcpy(&sample, data + index * 2, sizeof(sample));
        return static_cast<float>(sample);
    }
}

} // namespace

CSoundMixer::CSoundMixer() {
    // Starts from a default config so the buffers and voices exist before the host calls
    // configure.
    configure(CAudioConfig());
}

bool CSoundMixer::isValidConfig(const CAudioConfig& config) {
    // Rejects the whole config rather than clamping sampleRate or bufferFrames, because they size
    // the buffers and the resampling step; maxVoices is only capped later.
    return config.version == 1 && config.sampleRate > 0 && config.sampleRate <= kMaxSampleRate &&
           config.bufferFrames > 0 && config.bufferFrames <= kMaxBufferFrames && config.maxVoices > 0;
}

bool CSoundMixer::configure(const CAudioConfig& config) {
    if (!isValidConfig(config))
        return false;
    m_config = config;
    // A larger maxVoices is accepted but capped at kMaxVoices, so for example 1000 requested gives
    // 256 voices.
    m_config.maxVoices = std::min(config.maxVoices, kMaxVoices);
    // Reassigning the vector deactivates every voice, including those still playing.
    m_voices.assign(static_cast<size_t>(m_config.maxVoices), Voice());
    m_accumulator.assign(static_cast<size_t>(m_config.bufferFrames) * 2, 0.0f);
    m_output.assign(static_cast<size_t>(m_config.bufferFrames) * 2, 0);
    Command command;
    // Drains commands queued under the old config so no stale Play starts after reconfiguring;
    // popping here is only sound because no mix runs at the same time.
    while (m_commands.pop(command)) {
    }
    // A pending reset would only clear voices that are already cleared, so it is dropped.
    m_resetRequested.store(false, std::memory_order_relaxed);
    return true;
}

uint32_t CSoundMixer::play(const CSoundSource& source, float volume, float pan, bool loop) {
    // A source without data, frames or a positive rate returns 0 and queues nothing, so the audio
    // thread never sees it.
    if (!source.data || source.frames == 0 || source.sampleRate <= 0)
        return 0;
    if (!std::isfinite(volume) || volume < 0.0f)
        volume = 0.0f;
    pan = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    Command command;
    command.type = ECommand::Play;
    command.handle = m_nextHandle;
    command.source = source;
    // Pan only attenuates the far side: pan 0 gives both gains equal to volume, pan -1 gives left
    // = volume and right = 0, and pan 0.5 gives left = 0.5 x volume and right = volume.
    command.gainLeft = volume * std::min(1.0f, 1.0f - pan);
    command.gainRight = volume * std::min(1.0f, 1.0f + pan);
    command.loop = loop;
    // m_nextHandle advances only after a successful push, so a rejected play does not use up a
    // handle.
    if (!m_commands.push(command))
        return 0;
    // Handles never repeat within a game, and 0 stays "none".
    m_nextHandle = m_nextHandle == UINT32_MAX ? 1 : m_nextHandle + 1;
    // Returned even if the audio thread later finds no free voice; stop on such a handle then
    // matches nothing.
    return command.handle;
}

void CSoundMixer::stop(uint32_t handle) {
    Command command;
    command.type = ECommand::Stop;
    command.handle = handle;
    // If the queue is full this stop is silently lost.
    m_commands.push(command);
}

void CSoundMixer::stopAll() {
    Command command;
    command.type = ECommand::StopAll;
    // With the queue full, the audio thread is told to drop everything queued too.
    if (!m_commands.push(command))
        m_resetRequested.store(true, std::memory_order_release);
}

// Reads m_voices, which mix changes, so it gives a consistent answer only on the audio thread or
// while no mix runs.
uint32_t CSoundMixer::getActiveVoiceCount() const {
    return static_cast<uint32_t>(
        std::count_if(m_voices.begin(), m_voices.end(), [](const Voice& voice) { return voice.active; }));
}

void CSoundMixer::applyCommands() {
    Command command;
    // exchange both reads and clears the flag in one step, so a reset requested once is handled
    // once.
    if (m_resetRequested.exchange(false, std::memory_order_acq_rel)) {
        // The queue is drained before any command is applied, so Play commands waiting behind the
        // lost StopAll do not start.
        while (m_commands.pop(command)) {
        }
        for (Voice& voice : m_voices)
            voice.active = false;
    }
    while (m_commands.pop(command)) {
        switch (command.type) {
        case ECommand::Play:
            startVoice(command);
            break;
        case ECommand::Stop:
            // Stops every voice carrying this handle; an unknown or already finished handle
            // matches nothing.
            for (Voice& voice : m_voices)
                if (voice.active && voice.handle == command.handle)
                    voice.active = false;
            break;
        case ECommand::StopAll:
            for (Voice& voice : m_voices)
                voice.active = false;
            break;
        }
    }
}

void CSoundMixer::startVoice(const Command& command) {
    // With every voice busy the new sound is not heard.
    auto free =
        std::find_if(m_voices.begin(), m_voices.end(), [](const Voice& voice) { return !voice.active; });
    if (free == m_voices.end())
        return;
    Voice& voice = *free;
    voice.active = true;
    voice.loop = command.loop;
    voice.handle = command.handle;
    voice.source = command.source;
    voice.gainLeft = command.gainLeft;
    voice.gainRight = command.gainRight;
    voice.position = 0;
    // Source frames per output frame in 32.32: a 22050 Hz source at 44100 Hz output gives 2^31
    // (half a frame), and equal rates give 2^32.
    voice.step =
        (static_cast<uint64_t>(command.source.sampleRate) << 32) / static_cast<uint64_t>(m_config.sampleRate);
    if (voice.step == 0)
        voice.step = 1;
}

void CSoundMixer::mix() {
    // Commands are applied first, so a play or stop queued before this call affects this very
    // buffer.
    applyCommands();
    // The accumulator is cleared each time because voices add into it rather than overwrite it.
    std::fill(m_accumulator.begin(), m_accumulator.end(), 0.0f);
    for (Voice& voice : m_voices)
        if (voice.active)
            mixVoice(voice);
    writeOutput();
}

void CSoundMixer::mixVoice(Voice& voice) {
    // Any width other than 16 is read as 8 bits, and any channel count other than 2 as mono; the
    // source is expected to be checked before it gets here.
    const bool wide = voice.source.bitsPerSample == 16;
    if (voice.source.channels == 2)
        wide ? mixVoiceAs<16, 2>(voice) : mixVoiceAs<8, 2>(voice);
    else
        wide ? mixVoiceAs<16, 1>(voice) : mixVoiceAs<8, 1>(voice);
}

// Linear interpolation between neighbouring source frames; a looping voice
// interpolates across the loop point, a one-shot holds its last frame.
template <int Bits, int Channels> void CSoundMixer::mixVoiceAs(Voice& voice) {
    const uint8_t* data = voice.source.data;
    const uint64_t frames = voice.source.frames;
    // frames is 32-bit, so frames << 32 always fits in 64 bits and is the end of the source in
    // 32.32.
    const uint64_t length = frames << 32;
    float* out = m_accumulator.data();
    const size_t outFrames = static_cast<size_t>(m_config.bufferFrames);
    for (size_t i = 0; i < outFrames; ++i) {
        // The end is tested before each output frame, so a one-shot stops at the first frame past
        // its data and adds nothing to the rest of the buffer.
        if (voice.position >= length) {
            if (!voice.loop) {
                voice.active = false;
                return;
            }
            // Modulo rather than subtraction keeps the position inside the source even when one
            // step is longer than the whole sound.
            voice.position %= length;
        }
        const uint64_t index = voice.position >> 32;
        // At the last frame a looping voice blends toward frame 0 and a one-shot blends with
        // itself, holding that value.
        const uint64_t nextIndex = index + 1 < frames ? index + 1 : (voice.loop ? 0 : index);
        // Example: a position of 2.25 frames gives index 2 and fraction 0.25, so the output is
        // 0.75 x frame 2 + 0.25 x frame 3.
        const float fraction = static_cast<float>(voice.position & 0xffffffffu) * kFractionScale;
        float left = readSample<Bits>(data, index * Channels);
        // A mono source feeds the same sample to both sides before the per-side gains are applied.
        float right = Channels == 2 ? readSample<Bits>(data, index * Channels + 1) : left;
        const float nextLeft = readSample<Bits>(data, nextIndex * Channels);
        const float nextRight = Channels == 2 ? readSample<Bits>(data, nextIndex * Channels + 1) : nextLeft;
        left += (nextLeft - left) * fraction;
        right += (nextRight - right) * fraction;
        out[i * 2] += left * voice.gainLeft;
        out[i * 2 + 1] += right * voice.gainRight;
        voice.position += voice.step;
    }
}

void CSoundMixer::writeOutput() {
    const size_t count = m_output.size();
    for (size_t i = 0; i < count; ++i) {
        // Clamping before lrint keeps loud mixes of many voices inside int16, so they clip instead
        // of overflowing the conversion.
        const float sample = std::clamp(m_accumulator[i], -32768.0f, 32767.0f);
        m_output[i] = static_cast<int16_t>(std::lrint(sample));
    }
}

} // namespace Tavrix
