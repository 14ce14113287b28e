/*
 * Drives the tool one frame at a time, reaching the outside world only through IMainLoopServices.
 * Each frame drains events, starts the overlay frame, clears, feeds the clock the time and the
 * fast-forward flag, runs each due tick, renders the game, then draws and renders the overlay,
 * swaps and sleeps. Events fill m_inputState and m_queue, and ticks consume the queue. The current
 * game is read from the shared state at each use, because a reload during event handling can
 * replace it.
 */
#include "host/MainLoop.h"

#include "runtime/CVec2.h"

namespace {

constexpr uint32_t kFrameSleepMilliseconds = 5;
// This matches the 400 x 300 view that input translation uses for mouse coordinates.
const Tavrix::CVec2 kGameViewSize(400.0f, 300.0f);

bool isKeyEvent(const SDL_Event& event, SDL_Keycode key) {
    return (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) && event.key.keysym.sym == key;
}

bool isResize(const SDL_Event& event) {
    return event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_RESIZED;
}

} // namespace

CMainLoop::CMainLoop(HostState& state, IMainLoopServices& services, Tavrix::IRenderer* renderer)
    : m_state(state), m_services(services), m_renderer(renderer) {}

void CMainLoop::run() {
    while (runFrame()) {
    }
}

bool CMainLoop::runFrame() {
    pollEvents();
    m_services.startOverlayFrame();
    m_services.clearRenderer();
    m_clock.takeTime(m_services.getMilliseconds(), m_fastForward);
    runTicks();
    renderGame();
    m_services.drawOverlay(m_overlayWidth, m_overlayHeight);
    m_services.renderOverlay();
    m_services.swapBuffers();
    m_services.sleepMilliseconds(kFrameSleepMilliseconds);
    return m_running;
}

void CMainLoop::pollEvents() {
    m_services.pumpEvents();
    SDL_Event event;
    while (m_services.pollEvent(event)) {
        if (!handleEvent(event))
            return;
    }
}

// The overlay sees every event but never hides one from the game; a quit
// leaves later events in SDL's queue and lets the frame finish.
bool CMainLoop::handleEvent(const SDL_Event& event) {
    m_services.passEventToOverlay(event);
    if (event.type == SDL_QUIT) {
        m_running = false;
        return false;
    }
    // A resize does not return, so the event still reaches translation, which ignores window
    // events.
    if (isResize(event)) {
        m_services.resizeRenderer(event.window.data1, event.window.data2);
        m_overlayWidth = event.window.data1;
        m_overlayHeight = event.window.data2;
    }
    // F1 returns early, so the game never sees it and it can never trigger a reload.
    if (isKeyEvent(event, SDLK_F1)) {
        m_fastForward = event.type == SDL_KEYDOWN;
        return true;
    }
    // While a demo plays, live input is not translated, so only stepDemo can add to the queue.
    if (!m_state.demo.play)
        m_services.translateEvent(event, m_inputState, m_queue);
    // The reload happens during polling, before this frame's ticks, so those ticks run the new
    // game, and events queued earlier go to it.
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_r)
        m_services.reloadGame();
    return true;
}

// After a stall every due tick runs back to back; only the first one sees
// the queued events, since each tick empties the queue.
void CMainLoop::runTicks() {
    while (m_clock.isTickDue())
        runTick();
}

void CMainLoop::runTick() {
    // The demo step sees the queue before the game does. The tick is counted before update, so
    // update receives a simulated time that includes this tick.
    m_services.stepDemo(m_queue);
    if (Tavrix::IGame* game = m_state.currentGame) {
        for (const Tavrix::CInputEvent& event : m_queue)
            game->handleInputEvent(event);
    }
    m_queue.clear();
    m_clock.countTick();
    if (Tavrix::IGame* game = m_state.currentGame)
        game->update(m_clock.getSimulatedTime());
}

// This renders every frame, even one in which no tick was due.
void CMainLoop::renderGame() {
    if (Tavrix::IGame* game = m_state.currentGame)
        game->render(m_renderer, kGameViewSize, 0);
}
