#pragma once

#include "runtime/CAudioConfig.h"
#include "runtime/IFileObject.h"
#include "runtime/IGame.h"
#include "runtime/IGameLoader.h"
#include "runtime/IPackage.h"
#include "runtime/IRuntime.h"

#include <SDL.h>

#include <cstdint>
#include <memory>

class CProject;
class CRendererGL;
class NativeEnv;

// Demo recording and playback state (see CDemo).
struct DemoState {
    bool record = false;
    bool play = false;
    Tavrix::IFileObject* file = nullptr;
    uint32_t frameCounter = 0; // ticks run while recording or playing
    uint32_t nextFrame = 0;    // playback: frame number of the next record
};

// The state the host's parts share for the whole run. One instance, owned by
// the start-up code and handed by reference to the loop, the audio output and
// the overlay. The current game changes only under audioMutex.
struct HostState {
    std::shared_ptr<NativeEnv> environment;
    std::shared_ptr<CProject> project; // empty when a package was named
    std::shared_ptr<CRendererGL> renderer;

    Tavrix::IRuntime* runtime = nullptr;
    Tavrix::IPackage* currentPackage = nullptr;
    Tavrix::IGameLoader* currentLoader = nullptr;
    Tavrix::IGame* currentGame = nullptr;
    Tavrix::CAudioConfig audioConfig{1, 44100, 512, 64};

    SDL_mutex* audioMutex = nullptr;
    SDL_AudioDeviceID audioDevice = 0;
    SDL_Window* window = nullptr;
    SDL_GLContext glContext = nullptr;

    DemoState demo;
};
