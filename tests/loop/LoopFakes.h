/*
 * Fakes for main-loop tests. Helpers build SDL events. CFakeLoopServices feeds queued events and a
 * settable clock to the loop, logs one letter per service call and records the arguments.
 * CFakeGame counts updates and renders, and it counts the input events handed in between updates.
 * Tests set now and events before each frame, then compare the log and recorded vectors with
 * expected values.
 */
#pragma once

#include "host/MainLoopServices.h"
#include "runtime/IGame.h"

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

// SDL events as the window system would report them.
inline SDL_Event keyEvent(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.repeat = repeat;
    // The state follows the type, so SDL_KEYUP gives SDL_RELEASED; a nonzero repeat marks an
    // auto-repeated key-down.
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    return event;
}

inline SDL_Event resizeEvent(int width, int height) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_RESIZED;
    // data1 carries the new width and data2 the new height.
    event.window.data1 = width;
    event.window.data2 = height;
    return event;
}

inline SDL_Event quitEvent() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    return event;
}

// Fake time, fake events and a record of what the loop asked for.
class CFakeLoopServices : public IMainLoopServices {
public:
    std::deque<SDL_Event> events;
    uint64_t now = 0;

    std::string log; // one letter per call, see below
    std::vector<Uint32> overlayEvents;
    std::vector<SDL_Keycode> translatedKeys;
    std::vector<std::pair<int, int>> rendererSizes;
    std::vector<std::pair<int, int>> overlaySizes;
    std::vector<size_t> queueSizesAtDemoStep;
    std::vector<uint32_t> sleeps;
    int reloads = 0;
    bool logging = true;

    void pumpEvents() override { note('P'); }
    bool pollEvent(SDL_Event& event) override {
        // Returning false reports no more events; anything still queued stays for later calls.
        if (events.empty())
            return false;
        event = events.front();
        events.pop_front();
        return true;
    }
    void passEventToOverlay(const SDL_Event& event) override {
        note('O');
        overlayEvents.push_back(event.type);
    }
    void translateEvent(const SDL_Event& event, Tavrix::CInputState&, InputQueue& queue) override {
        note('T');
        // Non-key events, such as a resize, are recorded as keycode 0.
        translatedKeys.push_back(event.type == SDL_KEYDOWN || event.type == SDL_KEYUP ? event.key.keysym.sym
                                                                                      : 0);
        // Adds one default event per translation, so the queue size counts translated events.
        queue.emplace_back();
    }
    void reloadGame() override {
        note('R');
        ++reloads;
    }
    void resizeRenderer(int width, int height) override {
        note('Z');
        rendererSizes.emplace_back(width, height);
    }
    void startOverlayFrame() override { note('N'); }
    void clearRenderer() override { note('C'); }
    // Returns whatever the test last set, so time only moves when now does.
    uint64_t getMilliseconds() override {
        note('M');
        return now;
    }
    void stepDemo(InputQueue& queue) override {
        note('D');
        // Records the queue size at each demo step, for the first 100000 steps only.
        if (queueSizesAtDemoStep.size() < kRecordLimit)
            queueSizesAtDemoStep.push_back(queue.size());
    }
    void drawOverlay(int width, int height) override {
        note('V');
        overlaySizes.emplace_back(width, height);
    }
    void renderOverlay() override { note('I'); }
    void swapBuffers() override { note('S'); }
    void sleepMilliseconds(uint32_t milliseconds) override {
        note('W');
        sleeps.push_back(milliseconds);
    }

private:
    // Long runs keep only the start of their record.
    static constexpr size_t kRecordLimit = 100000;

    void note(char call) {
        // With logging off nothing is recorded; past the limit, further letters are dropped.
        if (logging && log.size() < kRecordLimit)
            log += call;
    }
};

// A game that records what the loop hands it.
class CFakeGame : public Tavrix::IGame {
public:
    uint64_t updates = 0;
    float lastTime = -1.0f;
    bool timeWentBack = false;
    std::vector<size_t> eventsBeforeUpdate; // events handed in before each update (first 1000 updates)
    size_t pendingEvents = 0;
    int renders = 0;
    Tavrix::IRenderer* renderedWith = nullptr;
    float viewWidth = 0.0f;
    float viewHeight = 0.0f;
    std::string* log = nullptr;

    Tavrix::IPackage* getPackage() const override { return nullptr; }
    void handleInputEvent(const Tavrix::CInputEvent&) override { ++pendingEvents; }
    bool isRunning() const override { return true; }
    void start() override {}
    void update(float time) override {
        // Latched: once set it stays true even if later times rise again.
        if (time < lastTime)
            timeWentBack = true;
        lastTime = time;
        if (eventsBeforeUpdate.size() < 1000)
            eventsBeforeUpdate.push_back(pendingEvents);
        pendingEvents = 0;
        // Only the first eight updates log 'U', so a frame with many ticks adds at most eight
        // letters.
        if (log != nullptr && updates < 8)
            *log += 'U';
        ++updates;
    }
    void render(Tavrix::IRenderer* renderer, const Tavrix::CVec2& viewSize, int) override {
        ++renders;
        renderedWith = renderer;
        viewWidth = viewSize.x;
        viewHeight = viewSize.y;
        if (log != nullptr)
            *log += 'G';
    }
    void setRenderer(Tavrix::IRenderer*) override {}
    void stop(Tavrix::IRenderer*) override {}
    // Reports the number of updates as the tick count.
    uint64_t getTickCount() const override { return updates; }
    const char* getLastError() const override { return ""; }
    const Tavrix::CInputState* getInputState() const override { return nullptr; }
    void setAudioConfig(const Tavrix::CAudioConfig*) override {}
    Tavrix::ISoundMixer* getSoundMixer() override { return nullptr; }
};
