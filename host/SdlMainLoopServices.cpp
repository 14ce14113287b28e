/*
 * Implements the main loop's services for the running tool by forwarding each call to SDL, the
 * ImGui SDL2/OpenGL 3 binding, or host objects held by reference, none of which it owns. Reloads
 * reach the game session from inside event polling, and overlay drawing reads the shared host
 * state.
 */
#include "host/SdlMainLoopServices.h"

#include "host/InputTranslation.h"
#include "platform/Sleep.h"
#include "render/CRendererGL.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

CSdlMainLoopServices::CSdlMainLoopServices(HostState& state, CRendererGL& renderer, CDemo& demo,
                                           COverlay& overlay, CGameSession& session)
    : m_state(state), m_renderer(renderer), m_demo(demo), m_overlay(overlay), m_session(session) {}

void CSdlMainLoopServices::pumpEvents() {
    SDL_PumpEvents();
}

bool CSdlMainLoopServices::pollEvent(SDL_Event& event) {
    return SDL_PollEvent(&event) != 0;
}

void CSdlMainLoopServices::passEventToOverlay(const SDL_Event& event) {
    ImGui_ImplSDL2_ProcessEvent(&event);
}

void CSdlMainLoopServices::translateEvent(const SDL_Event& event, Tavrix::CInputState& current,
                                          InputQueue& queue) {
    translateSdlEvent(event, current, queue);
}

void CSdlMainLoopServices::reloadGame() {
    m_session.reload();
}

void CSdlMainLoopServices::resizeRenderer(int width, int height) {
    m_renderer.resize(width, height);
}

void CSdlMainLoopServices::startOverlayFrame() {
    // GL backend first, then the SDL platform, then ImGui's core: the order ImGui's own examples
    // use.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

void CSdlMainLoopServices::clearRenderer() {
    m_renderer.clear();
}

// 64 bits: SDL's 32-bit count wraps after 49 days.
uint64_t CSdlMainLoopServices::getMilliseconds() {
    return SDL_GetTicks64();
}

void CSdlMainLoopServices::stepDemo(InputQueue& queue) {
    m_demo.step(queue);
}

void CSdlMainLoopServices::drawOverlay(int width, int height) {
    m_overlay.drawOverlay(width, height, m_state);
}

void CSdlMainLoopServices::renderOverlay() {
    // Render completes the draw lists built this frame, and the GL backend draws them on top of
    // the game, which was rendered earlier in the frame.
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void CSdlMainLoopServices::swapBuffers() {
    // The swap presents the frame; with the swap interval of 1 set at start-up, it waits for
    // vertical sync.
    SDL_GL_SwapWindow(m_state.window);
}

void CSdlMainLoopServices::sleepMilliseconds(uint32_t milliseconds) {
    platform::sleepMilliseconds(milliseconds);
}
