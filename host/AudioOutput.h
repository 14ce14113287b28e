#pragma once

#include "host/HostState.h"

#include <SDL.h>

// Opens and starts the playback device and creates the audio mutex.
// 0 on success; 1 after an error box when the device can't be used (SDL has
// then been shut down).
int openAudioDevice(HostState& state);

// SDL's audio thread: mixes the current game's sound, or plays silence.
// `userdata` is the HostState. Never reads past the mixer's buffer: when the
// device asks for more than the mixer holds, the rest is silence.
void audioCallback(void* userdata, Uint8* stream, int len);

// Shutdown: closes the device (waiting for a running callback), then destroys
// the audio mutex. Safe when either was never made.
void closeAudioDevice(HostState& state);
