/*
 * Drives SDL playback for the host. openAudioDevice creates the audio mutex, asks for 44.1 kHz
 * stereo signed 16-bit in 512-frame requests, and then starts the device. SDL calls audioCallback
 * on its own thread; under the mutex it mixes the current game's sound into the stream and zeroes
 * whatever is left. Any start-up failure goes through failStartup, which reports it, closes
 * whatever was made and quits SDL. The mutex is made before the device, since the callback locks
 * it.
 */
#include "host/AudioOutput.h"

#include "host/ConsoleOutput.h"
#include "runtime/ISoundMixer.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kSampleRate = 44100;
constexpr Uint16 kSampleFrames = 512;
constexpr Uint8 kChannels = 2;
// The device may pick another rate, format or channel count; only the format is checked after
// opening.
constexpr int kAllowedChanges =
    SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_FORMAT_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE;

// Start-up errors end the program: show the box, shut SDL down. Without a
// display the box can't appear, so the text goes to the console instead.
int failStartup(HostState& state, const char* text) {
    // A non-zero return means the box could not be shown.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", text, nullptr) != 0)
        printLine(text);
    // closeAudioDevice copes with state that is only partly made, such as a mutex without a
    // device.
    closeAudioDevice(state);
    SDL_Quit();
    return 1;
}

SDL_AudioSpec requestedSpec(HostState& state) {
    SDL_AudioSpec spec;
    // Zeroing leaves every field not set below at zero.
    SDL_memset(&spec, 0, sizeof(spec));
    spec.freq = kSampleRate;
    spec.format = AUDIO_S16LSB;
    spec.channels = kChannels;
    spec.samples = kSampleFrames;
    spec.callback = audioCallback;
    // The callback gets the HostState back through userdata and finds the current game from it.
    spec.userdata = &state;
    return spec;
}

void printSampleCounts(const SDL_AudioSpec& requested, const SDL_AudioSpec& obtained) {
    const std::string requestedText = std::to_string(requested.samples);
    const std::string obtainedText = std::to_string(obtained.samples);
    printLine("SAMPLES AVAILABLE: ", requestedText.c_str(), " --> ", obtainedText.c_str());
}

Tavrix::ISoundMixer* currentMixer(const HostState& state) {
    return state.currentGame ? state.currentGame->getSoundMixer() : nullptr;
}

// One mix; copies what the mixer holds, up to `len`. Returns the bytes copied.
size_t copyMixedSound(Tavrix::ISoundMixer& mixer, Uint8* stream, size_t len) {
    mixer.mix();
    const uint8_t* samples = mixer.getBuffer();
    if (!samples)
        return 0;
    // Copies the smaller size: if the device asks for 2048 bytes and the mixer holds 1024, 1024
    // are copied and the caller zeroes the other 1024.
    const size_t count = std::min<size_t>(len, mixer.getBufferSize());
    SDL_memcpy(stream, samples, count);
    return count;
}

} // namespace

int openAudioDevice(HostState& state) {
    state.audioMutex = SDL_CreateMutex();
    if (!state.audioMutex)
        return failStartup(state, "Unable to create the audio mutex");
    const SDL_AudioSpec requested = requestedSpec(state);

    SDL_AudioSpec obtained;
    SDL_memset(&obtained, 0, sizeof(obtained));
    state.audioDevice = SDL_OpenAudioDevice(nullptr, 0, &requested, &obtained, kAllowedChanges);
    if (state.audioDevice == 0)
        return failStartup(state, "Unable to create sound device");
    // Rate and channel changes are accepted; a format other than signed 16-bit little-endian is
    // not.
    if (obtained.format != AUDIO_S16LSB)
        return failStartup(state, "Unable to get desired sample type (signed 16)");

    // Unpausing starts the callbacks, so this comes only after the mutex and device both exist.
    SDL_PauseAudioDevice(state.audioDevice, 0);
    printSampleCounts(requested, obtained);
    return 0;
}

void audioCallback(void* userdata, Uint8* stream, int len) {
    if (len <= 0)
        return;
    auto& state = *static_cast<HostState*>(userdata);
    const auto length = static_cast<size_t>(len);
    // The lock is held through the mix, and the game session takes the same mutex to create or
    // destroy a game, so the game can't vanish mid-mix.
    SDL_LockMutex(state.audioMutex);
    Tavrix::ISoundMixer* mixer = currentMixer(state);
    const size_t copied = mixer ? copyMixedSound(*mixer, stream, length) : 0;
    // Silence for signed samples.
    SDL_memset(stream + copied, 0, length - copied);
    SDL_UnlockMutex(state.audioMutex);
}

void closeAudioDevice(HostState& state) {
    if (state.audioDevice != 0)
        SDL_CloseAudioDevice(state.audioDevice);
    // Zeroing both handles makes a second call do nothing.
    state.audioDevice = 0;
    if (state.audioMutex)
        SDL_DestroyMutex(state.audioMutex);
    state.audioMutex = nullptr;
}
