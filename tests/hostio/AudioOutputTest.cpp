/*
 * Checks the host's SDL audio path. audioCallback, under state.audioMutex, mixes the current
 * game's sound mixer once and copies that buffer into the device stream, cut to the stream's
 * length and padded with zeros; with no game or no mixer the stream is all zeros. openAudioDevice
 * and closeAudioDevice run against SDL's disk driver, whose output file is split into device
 * buffers and compared with FakeMixer's numbered patterns. A child process checks the message and
 * exit code when the device cannot be opened.
 */
#include "host/AudioOutput.h"

#include "runtime/IGame.h"
#include "runtime/ISoundMixer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

namespace {

// 512 frames of 16-bit stereo: 2048 bytes per device buffer.
constexpr int kDeviceBufferBytes = 512 * 2 * 2;

// Fills its buffer with a pattern that names the mix call and never holds a
// zero byte, so copied sound can't be mistaken for silence.
class FakeMixer : public Tavrix::ISoundMixer {
public:
    explicit FakeMixer(size_t bufferSize) : m_buffer(bufferSize) {}

    // Byte i of mix m is 1 + (13m + i) % 255, so it lies in 1 to 255 and each byte is one above
    // the last, wrapping from 255 to 1; mix 1 starts 14, 15, 16 and mix 2 starts 27.
    static Bytes pattern(uint32_t mixNumber, size_t size) {
        Bytes bytes(size);
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<uint8_t>(1 + (mixNumber * 13 + i) % 255);
        return bytes;
    }

    // Four bytes per 16-bit stereo frame.
    uint32_t getFrameCount() const override { return static_cast<uint32_t>(m_buffer.size() / 4); }
    uint32_t getChannelCount() const override { return 2; }
    uint32_t getSampleRate() const override { return 44100; }
    uint32_t getBufferSize() const override { return static_cast<uint32_t>(m_buffer.size()); }
    // The count is bumped first, so the first mix is pattern 1.
    void mix() override { m_buffer = pattern(++mixes, m_buffer.size()); }
    const uint8_t* getBuffer() const override { return m_buffer.data(); }

    // Atomic because the audio thread mixes while the test thread reads the count.
    std::atomic<uint32_t> mixes{0};

private:
    Bytes m_buffer;
};

// Only the sound mixer matters to the audio output.
class FakeGame : public Tavrix::IGame {
public:
    explicit FakeGame(Tavrix::ISoundMixer* mixer) : m_mixer(mixer) {}

    Tavrix::IPackage* getPackage() const override { return nullptr; }
    void handleInputEvent(const Tavrix::CInputEvent&) override {}
    bool isRunning() const override { return true; }
    void start() override {}
    void update(float) override {}
    void render(Tavrix::IRenderer*, const Tavrix::CVec2&, int) override {}
    void setRenderer(Tavrix::IRenderer*) override {}
    void stop(Tavrix::IRenderer*) override {}
    uint64_t getTickCount() const override { return 0; }
    const char* getLastError() const override { return ""; }
    const Tavrix::CInputState* getInputState() const override { return nullptr; }
    void setAudioConfig(const Tavrix::CAudioConfig*) override {}
    Tavrix::ISoundMixer* getSoundMixer() override { return m_mixer; }

private:
    Tavrix::ISoundMixer* m_mixer;
};

struct CallbackCase {
    const char* name;
    bool game;
    size_t mixerBytes; // 0: the game has no mixer
    int len;
    size_t soundBytes; // how much of the stream is the mixer's
};

class AudioCallback : public testing::TestWithParam<CallbackCase> {};

// The stream starts as 0xAA so any byte the callback leaves alone shows against the expected
// pattern-then-zeros; only a case with both a game and a mixer mixes, exactly once.
TEST_P(AudioCallback, CopiesOneMixAndPadsWithSilenceNeverReadingPastTheMixer) {
    const CallbackCase& c = GetParam();
    FakeMixer mixer(c.mixerBytes);
    FakeGame game(c.mixerBytes ? &mixer : nullptr);
    HostState state;
    state.audioMutex = SDL_CreateMutex();
    ASSERT_NE(state.audioMutex, nullptr);
    state.currentGame = c.game ? &game : nullptr;

    Bytes stream(static_cast<size_t>(c.len), 0xAA);
    audioCallback(&state, stream.data(), c.len);

    Bytes expected = FakeMixer::pattern(1, c.soundBytes);
    expected.resize(stream.size(), 0);
    EXPECT_EQ(stream, expected);
    EXPECT_EQ(mixer.mixes, c.game && c.mixerBytes ? 1u : 0u);
    // SDL_TryLockMutex returns 0 only when the mutex is free, so the callback released it.
    EXPECT_EQ(SDL_TryLockMutex(state.audioMutex), 0) << "the callback unlocks";
    SDL_UnlockMutex(state.audioMutex);
    SDL_DestroyMutex(state.audioMutex);
}

// A 1024-byte mixer gives 1024 copied bytes and 1024 zeros; a 4096-byte mixer has only the
// stream's 2048 bytes copied.
INSTANTIATE_TEST_SUITE_P(
    Streams, AudioCallback,
    testing::Values(CallbackCase{"NoGame", false, 2048, 2048, 0}, CallbackCase{"NoMixer", true, 0, 2048, 0},
                    CallbackCase{"MixerFillsTheBuffer", true, 2048, 2048, 2048},
                    CallbackCase{"MixerShorterThanTheDeviceBuffer", true, 1024, 2048, 1024},
                    CallbackCase{"MixerLongerThanTheDeviceBuffer", true, 4096, 2048, 2048}),
    [](const testing::TestParamInfo<CallbackCase>& info) { return std::string(info.param.name); });

Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool isSilence(const Bytes& bytes, size_t offset, size_t size) {
    for (size_t i = offset; i < offset + size; ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}

// Polls every 10 ms for at most about five seconds and returns whether or not the count was
// reached.
void waitForMixes(const FakeMixer& mixer, uint32_t count) {
    for (int i = 0; i < 500 && mixer.mixes < count; ++i)
        SDL_Delay(10);
}

// SDL's disk driver writes every buffer the device plays to a file.
class DiskAudioDevice : public testing::Test {
protected:
    void SetUp() override {
        // The process id gives each process its own file; the disk driver writes every played
        // buffer there, with a short delay between buffers.
        m_output = testing::TempDir() + "hostio_audio_" + std::to_string(getpid()) + ".raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", m_output.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "1", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    }
    void TearDown() override {
        // The device is closed before SDL_Quit, then the file is deleted.
        closeAudioDevice(state);
        SDL_Quit();
        std::remove(m_output.c_str());
    }

    void setGame(Tavrix::IGame* game) {
        // Under the mutex, the callback sees either the old game or the new one for a whole
        // buffer.
        SDL_LockMutex(state.audioMutex);
        state.currentGame = game;
        SDL_UnlockMutex(state.audioMutex);
    }

    HostState state;
    std::string m_output;
};

TEST_F(DiskAudioDevice, PlaysSilenceWithoutAGameAndTheMixersOutputWithOne) {
    testing::internal::CaptureStdout();
    ASSERT_EQ(openAudioDevice(state), 0) << SDL_GetError();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "SAMPLES AVAILABLE: 512 --> 512\n");
    ASSERT_NE(state.audioMutex, nullptr);
    ASSERT_NE(state.audioDevice, 0u);

    FakeMixer mixer(kDeviceBufferBytes);
    FakeGame game(&mixer);
    // Buffers played during these 30 ms have no game and must be silence.
    SDL_Delay(30);
    setGame(&game);
    waitForMixes(mixer, 8);
    setGame(nullptr); // as between a reload's two halves
    // Read after the game is gone, so no later mix can reach the file.
    const uint32_t mixes = mixer.mixes;
    SDL_Delay(30);
    closeAudioDevice(state);
    EXPECT_EQ(state.audioDevice, 0u);
    EXPECT_EQ(state.audioMutex, nullptr);

    const Bytes output = readFile(m_output);
    // The file holds whole device buffers only.
    ASSERT_EQ(output.size() % kDeviceBufferBytes, 0u);
    const size_t buffers = output.size() / kDeviceBufferBytes;
    size_t buffer = 0;
    while (buffer < buffers && isSilence(output, buffer * kDeviceBufferBytes, kDeviceBufferBytes))
        ++buffer;
    EXPECT_GT(buffer, 0u) << "silence before the first game";
    // After the leading silence, mixes 1 to the count must each fill exactly one buffer in order,
    // none dropped, repeated or split.
    for (uint32_t mix = 1; mix <= mixes; ++mix, ++buffer) {
        ASSERT_LT(buffer, buffers);
        const Bytes played(output.begin() + buffer * kDeviceBufferBytes,
                           output.begin() + (buffer + 1) * kDeviceBufferBytes);
        ASSERT_EQ(played, FakeMixer::pattern(mix, kDeviceBufferBytes)) << "mix " << mix;
    }
    // At least one silent buffer must follow the last mix, and every remaining buffer is silent.
    EXPECT_LT(buffer, buffers) << "silence after the game is gone";
    for (; buffer < buffers; ++buffer)
        EXPECT_TRUE(isSilence(output, buffer * kDeviceBufferBytes, kDeviceBufferBytes))
            << "buffer " << buffer;
}

// Each device buffer is silence or one whole mix: the pattern's bytes follow
// each other through the whole buffer.
bool isSilenceOrOneMix(const Bytes& output, size_t offset) {
    // A nonzero buffer must continue the pattern from its first byte to its last; switching to
    // zeros or to another mix breaks the one-up step.
    if (isSilence(output, offset, kDeviceBufferBytes))
        return true;
    for (size_t i = offset + 1; i < offset + kDeviceBufferBytes; ++i)
        if (output[i] != 1 + output[i - 1] % 255)
            return false;
    return true;
}

TEST_F(DiskAudioDevice, SwappingGamesUnderTheMutexNeverTearsABuffer) {
    testing::internal::CaptureStdout();
    ASSERT_EQ(openAudioDevice(state), 0) << SDL_GetError();
    testing::internal::GetCapturedStdout();

    FakeMixer first(kDeviceBufferBytes), second(kDeviceBufferBytes);
    // Two mixers with their own patterns and counts, so a buffer split between them shows up.
    FakeGame games[2] = {FakeGame(&first), FakeGame(&second)};
    // As reloads do: the old game goes, a moment of silence, the new one comes.
    for (int reload = 0; reload < 200; ++reload) {
        setGame(&games[reload % 2]);
        // Each game is held for 0, 1 or 2 ms before it is removed.
        SDL_Delay(reload % 3);
        setGame(nullptr);
    }
    closeAudioDevice(state);

    const Bytes output = readFile(m_output);
    ASSERT_EQ(output.size() % kDeviceBufferBytes, 0u);
    // Some mix must have reached the device.
    EXPECT_GT(first.mixes + second.mixes, 0u);
    for (size_t offset = 0; offset < output.size(); offset += kDeviceBufferBytes)
        ASSERT_TRUE(isSilenceOrOneMix(output, offset)) << "buffer " << offset / kDeviceBufferBytes;
}

// The failure path shows a box and quits SDL, so it runs in a child process
// without a display, where the box can't appear and the text goes to the
// console (sent to stderr here for the death test to see).
void openUnwritableDevice() {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/nonexistent-folder/audio.raw", 1);
    // Points stdout at stderr so the death test, which matches stderr, sees the printed line.
    dup2(STDERR_FILENO, STDOUT_FILENO);
    SDL_Init(SDL_INIT_AUDIO);
    HostState state;
    // The exit code is openAudioDevice's return value, which the test expects to be 1.
    std::exit(openAudioDevice(state));
}

TEST(AudioDeviceFailure, ReportsThatNoSoundDeviceCouldBeCreatedAndFails) {
    // The threadsafe style runs the child as a fresh run of the test binary instead of a fork of
    // this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The message must be the last line of the child's stderr.
    EXPECT_EXIT(openUnwritableDevice(), testing::ExitedWithCode(1), "(^|\n)Unable to create sound device\n$");
}

} // namespace
