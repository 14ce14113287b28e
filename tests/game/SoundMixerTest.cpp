/*
 * Drives CSoundMixer directly and through a GameHarness script. Each test may configure the mixer,
 * starts voices with play(source, volume, pan, loop), calls mix and reads the mixed buffer back as
 * interleaved left/right 16-bit samples. Cases cover default and refused configurations, widening
 * and resampling, pan, volume, looping and clamping, and stopping one voice or all. They also
 * cover sounds whose sample info disagrees with their data, and play/stop calls racing mix on
 * another thread.
 */
#include "GameHarness.h"
#include "game/CSoundMixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

using namespace Tavrix;
using namespace GameTest;

namespace {

// Half as many samples as bytes: index 2n is frame n's left channel and 2n+1 its right.
std::vector<int16_t> samplesOf(const CSoundMixer& mixer) {
    std::vector<int16_t> samples(mixer.getBufferSize() / 2);
    std::memcpy(samples.data(), mixer.getBuffer(), mixer.getBufferSize());
    return samples;
}

void configureSmall(CSoundMixer& mixer, int frames) {
    CAudioConfig config;
    config.bufferFrames = frames;
    config.maxVoices = 4;
    ASSERT_TRUE(mixer.configure(config));
}

} // namespace

// 512 frames of 2 channels at 2 bytes each make the 2048 bytes; with no voices every sample mixes
// to zero.
TEST(SoundMixerTest, DefaultBufferIsOneDeviceBuffer) {
    CSoundMixer mixer;
    EXPECT_EQ(mixer.getFrameCount(), 512u);
    EXPECT_EQ(mixer.getChannelCount(), 2u);
    EXPECT_EQ(mixer.getSampleRate(), 44100u);
    EXPECT_EQ(mixer.getBufferSize(), 2048u);
    mixer.mix();
    for (int16_t sample : samplesOf(mixer))
        ASSERT_EQ(sample, 0);
}

TEST(SoundMixerTest, RefusesConfigsItCannotHonour) {
    // Each entry departs from {1, 44100, 512, 64} in one field; after a refusal the default
    // 2048-byte buffer is still in place.
    const CAudioConfig bad[] = {{2, 44100, 512, 64},     {1, 0, 512, 64},    {1, 44100, 0, 64},
                                {1, 44100, 1 << 20, 64}, {1, 44100, 512, 0}, {1, -5, 512, 64}};
    for (const CAudioConfig& config : bad) {
        CSoundMixer mixer;
        EXPECT_FALSE(mixer.configure(config));
        EXPECT_EQ(mixer.getBufferSize(), 2048u);
    }
}

TEST(SoundMixerTest, EightBitMonoAt22050IsWidenedAndResampledToStereo) {
    const int8_t source[] = {0, 64, -64, 127, -128};
    CSoundSource sound;
    sound.data = reinterpret_cast<const uint8_t*>(source);
    sound.frames = 5;
    sound.channels = 1;
    sound.bitsPerSample = 8;
    sound.sampleRate = 22050;
    CSoundMixer mixer;
    configureSmall(mixer, 12);
    ASSERT_NE(mixer.play(sound, 1.0f, 0.0f, false), 0u);
    mixer.mix();
    // Each source frame (times 256), then the midpoint to the next; the last
    // frame is held for its half, then silence.
    const int16_t expected[] = {0, 8192, 16384, 0, -16384, 8064, 32512, -128, -32768, -32768, 0, 0};
    const std::vector<int16_t> out = samplesOf(mixer);
    // At 22050 into 44100, output frame 2k is source frame k times 256 and frame 2k+1 the average
    // with frame k+1, e.g. 127 * 256 = 32512 and (-16384 + 32512) / 2 = 8064; a mono source gives
    // both channels the same value.
    for (int frame = 0; frame < 12; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(out[frame * 2], expected[frame]);
        EXPECT_EQ(out[frame * 2 + 1], expected[frame]);
    }
    // The five source frames fill ten of the twelve output frames, so the non-looping voice ends
    // within this mix and no longer counts.
    EXPECT_EQ(mixer.getActiveVoiceCount(), 0u);
}

TEST(SoundMixerTest, PanVolumeLoopStopAndSaturation) {
    const int16_t loud[] = {30000, 30000};
    CSoundSource sound;
    sound.data = reinterpret_cast<const uint8_t*>(loud);
    sound.frames = 2;
    sound.channels = 1;
    sound.bitsPerSample = 16;
    sound.sampleRate = 44100;

    struct Case {
        const char* name;
        int voices;
        float volume, pan;
        int16_t left, right;
    } cases[] = {
        {"centre", 1, 1.0f, 0.0f, 30000, 30000},
        {"hard left", 1, 1.0f, -1.0f, 30000, 0},
        {"half right", 1, 0.5f, 0.5f, 7500, 15000},
        {"two voices saturate", 2, 1.0f, 0.0f, 32767, 32767},
    };
    // Pan scales the far side by 1 - |pan| and volume scales both: at volume 0.5, pan 0.5 the left
    // is 30000 * 0.5 * 0.5 = 7500 and the right 30000 * 0.5 = 15000; two centred voices sum to
    // 60000, clamped to 32767.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSoundMixer mixer;
        configureSmall(mixer, 8);
        uint32_t handle = 0;
        for (int v = 0; v < c.voices; ++v)
            handle = mixer.play(sound, c.volume, c.pan, true);
        mixer.mix();
        const std::vector<int16_t> out = samplesOf(mixer);
        // A looping voice plays on past the end of its two frames.
        EXPECT_EQ(out[14], c.left);
        EXPECT_EQ(out[15], c.right);
        mixer.stopAll();
        mixer.mix();
        EXPECT_EQ(samplesOf(mixer)[0], 0);
        (void)handle;
    }
}

// A stereo source keeps its channels apart at centre pan, so two voices give 2000 and -2000 and
// stopping one halves the output.
TEST(SoundMixerTest, StopSilencesOnlyItsVoice) {
    const int16_t stereo[] = {1000, -1000};
    CSoundSource sound;
    sound.data = reinterpret_cast<const uint8_t*>(stereo);
    sound.frames = 1;
    sound.channels = 2;
    sound.bitsPerSample = 16;
    sound.sampleRate = 44100;
    CSoundMixer mixer;
    configureSmall(mixer, 4);
    const uint32_t first = mixer.play(sound, 1.0f, 0.0f, true);
    const uint32_t second = mixer.play(sound, 1.0f, 0.0f, true);
    EXPECT_NE(first, second);
    mixer.mix();
    EXPECT_EQ(samplesOf(mixer)[0], 2000);
    EXPECT_EQ(samplesOf(mixer)[1], -2000);
    mixer.stop(first);
    mixer.mix();
    EXPECT_EQ(samplesOf(mixer)[0], 1000);
    EXPECT_EQ(mixer.getActiveVoiceCount(), 1u);
}

TEST(SoundMixerTest, ScriptPlaysAndStopsThroughTheGame) {
    GameHarness harness(R"(
        local beep = tavrix.sound("beep")
        assert(tavrix.sound("nothing") == nil)
        assert(beep:name() == "beep.snd" and math.abs(beep:duration() - 4 / 22050) < 1e-9)
        local playing
        function keydown() playing = tavrix.play(beep, 1, 0, true) end
        function keyup() tavrix.stop(playing) end)");
    // One channel, 8 bits, 22050 Hz and four bytes make the four-frame sound whose duration the
    // script checks.
    harness.package.addSound("beep.snd", 1, 8, 22050, {64, 64, 64, 64});
    harness.start();
    ISoundMixer* mixer = harness.game->getSoundMixer();
    ASSERT_NE(mixer, nullptr);
    // The key-down tick runs the script's keydown, which starts a looping voice, so the next mix
    // holds 64 * 256 on both channels.
    harness.tick({CInputEvent::generateKeyEvent(4, true)});
    mixer->mix();
    int16_t first[2];
    std::memcpy(first, mixer->getBuffer(), sizeof(first));
    EXPECT_EQ(first[0], 64 * 256);
    EXPECT_EQ(first[1], 64 * 256);
    harness.tick({CInputEvent::generateKeyEvent(4, false)});
    mixer->mix();
    std::memcpy(first, mixer->getBuffer(), sizeof(first));
    EXPECT_EQ(first[0], 0);
}

TEST(SoundMixerTest, SoundsWhoseSizeDisagreesAreCutToTheirData) {
    GameHarness harness(R"(
        local s = tavrix.sound("short")
        assert(s:duration() == 2 / 44100)
        assert(tavrix.sound("odd") == nil))");
    // Four bytes hold two 16-bit mono frames, so the script's duration of 2 / 44100 shows the
    // claimed 1000 frames were cut to the data.
    CSoundAsset* shortSound = harness.package.addSound("short.snd", 1, 16, 44100, {1, 0, 2, 0});
    CSampleInfo info = shortSound->getSampleInfo();
    info.frameCount = 1000; // claims more than it holds
    shortSound->setSampleInfo(info);
    CSoundAsset* odd = harness.package.addSound("odd.snd", 1, 16, 44100, {0, 0});
    info = odd->getSampleInfo();
    // A 12-bit sample size makes the lookup return nil while the game keeps running.
    info.bitsPerSample = 12;
    odd->setSampleInfo(info);
    harness.start();
    EXPECT_TRUE(harness.game->isRunning()) << harness.game->getLastError();
}

// The main thread plays and stops while the audio thread mixes: neither
// waits for the other, and every request is honoured by the next mix.
TEST(SoundMixerTest, PlayAndStopRaceWithMix) {
    // 4410 frames last a tenth of a second at 44100 Hz, longer than one default 512-frame mix.
    std::vector<int16_t> tone(4410, 1000);
    CSoundSource sound;
    sound.data = reinterpret_cast<const uint8_t*>(tone.data());
    sound.frames = static_cast<uint32_t>(tone.size());
    sound.channels = 1;
    sound.bitsPerSample = 16;
    sound.sampleRate = 44100;
    CSoundMixer mixer;
    std::atomic<bool> done{false};
    std::thread audio([&] {
        while (!done.load())
            mixer.mix();
    });
    for (int i = 0; i < 20000; ++i) {
        // Every third voice loops, every odd-numbered one is stopped at once, and every thousandth
        // iteration stops all.
        const uint32_t handle = mixer.play(sound, 0.5f, 0.0f, i % 3 == 0);
        if (i % 2)
            mixer.stop(handle);
        if (i % 1000 == 999)
            mixer.stopAll();
    }
    mixer.stopAll();
    done.store(true);
    audio.join();
    // With the audio thread joined, this mix runs after the final stopAll, so no voice may remain.
    mixer.mix();
    EXPECT_EQ(mixer.getActiveVoiceCount(), 0u);
    EXPECT_EQ(samplesOf(mixer)[0], 0);
}
