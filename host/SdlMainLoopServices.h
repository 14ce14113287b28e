#pragma once

#include "host/Demo.h"
#include "host/GameSession.h"
#include "host/HostState.h"
#include "host/MainLoopServices.h"
#include "host/Overlay.h"

class CRendererGL;

// The main loop's services in the running tool: SDL's event queue, tick
// counter, buffer swap and the OS sleep; the ImGui binding; input
// translation; the demo; the renderer; the game session for reloads.
class CSdlMainLoopServices : public IMainLoopServices {
public:
    CSdlMainLoopServices(HostState& state, CRendererGL& renderer, CDemo& demo, COverlay& overlay,
                         CGameSession& session);

    void pumpEvents() override;
    bool pollEvent(SDL_Event& event) override;
    void passEventToOverlay(const SDL_Event& event) override;
    void translateEvent(const SDL_Event& event, Tavrix::CInputState& current, InputQueue& queue) override;
    void reloadGame() override;
    void resizeRenderer(int width, int height) override;

    void startOverlayFrame() override;
    void clearRenderer() override;
    uint64_t getMilliseconds() override;
    void stepDemo(InputQueue& queue) override;
    void drawOverlay(int width, int height) override;
    void renderOverlay() override;
    void swapBuffers() override;
    void sleepMilliseconds(uint32_t milliseconds) override;

private:
    HostState& m_state;
    CRendererGL& m_renderer;
    CDemo& m_demo;
    COverlay& m_overlay;
    CGameSession& m_session;
};
