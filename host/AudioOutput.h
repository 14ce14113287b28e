#pragma once

#include "host/HostState.h"

#include <SDL.h>

// Opens and starts the playback device and creates the audio mutex.
// 0 on success; 1 after an error box when the device can't be used.
int openAudioDevice(HostState& state);

// SDL's audio thread: mixes the current game's sound, or plays silence.
// `userdata` is the HostState.
void audioCallback(void* userdata, Uint8* stream, int len);
