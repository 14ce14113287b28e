#pragma once

#include "host/FrameClock.h"
#include "host/HostState.h"
#include "host/InputQueue.h"
#include "host/MainLoopServices.h"
#include "runtime/CInputState.h"
#include "runtime/IRenderer.h"

// The frame loop: drains the window's events, runs the game in fixed ticks
// to catch up with real time (three times as fast while F1 is held), renders
// the game and the overlay, presents and sleeps. Reloads the game on every
// R key-down, repeats included.
class CMainLoop {
public:
    CMainLoop(HostState& state, IMainLoopServices& services, Tavrix::IRenderer* renderer);

    // Runs frames until the window is closed.
    void run();
    // Runs one frame; false once the window was closed.
    bool runFrame();

    const CFrameClock& getClock() const { return m_clock; }
    const InputQueue& getQueue() const { return m_queue; }
    bool isFastForwarding() const { return m_fastForward; }

private:
    void pollEvents();
    // False when polling must stop for this frame.
    bool handleEvent(const SDL_Event& event);
    void runTicks();
    void runTick();
    void renderGame();

    HostState& m_state;
    IMainLoopServices& m_services;
    Tavrix::IRenderer* m_renderer;
    CFrameClock m_clock;
    bool m_running = true;
    bool m_fastForward = false;
    int m_overlayWidth = 1280;
    int m_overlayHeight = 720;
    InputQueue m_queue;
    Tavrix::CInputState m_inputState;
};
