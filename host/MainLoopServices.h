#pragma once

#include "host/InputQueue.h"
#include "runtime/CInputState.h"

#include <SDL.h>

#include <cstdint>

// Everything the main loop reaches outside itself and the game: the window's
// events, the overlay, input translation, demos, the renderer, the clock and
// the sleep. Production wires SDL, ImGui and the host's parts; tests drive
// frames with fake time and events.
class IMainLoopServices {
public:
    virtual ~IMainLoopServices() = default;

    virtual void pumpEvents() = 0;
    virtual bool pollEvent(SDL_Event& event) = 0;
    virtual void passEventToOverlay(const SDL_Event& event) = 0;
    virtual void translateEvent(const SDL_Event& event, Tavrix::CInputState& current, InputQueue& queue) = 0;
    virtual void reloadGame() = 0;
    virtual void resizeRenderer(int width, int height) = 0;

    virtual void startOverlayFrame() = 0;
    virtual void clearRenderer() = 0;
    virtual uint64_t getMilliseconds() = 0;
    virtual void stepDemo(InputQueue& queue) = 0;
    virtual void drawOverlay(int width, int height) = 0;
    virtual void renderOverlay() = 0;
    virtual void swapBuffers() = 0;
    virtual void sleepMilliseconds(uint32_t milliseconds) = 0;
};
