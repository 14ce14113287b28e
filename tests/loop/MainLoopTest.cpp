#include "host/MainLoop.h"
#include "LoopFakes.h"
#include "host/FrameClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

class CNullRenderer : public Tavrix::IRenderer {
public:
    void draw(Tavrix::IRenderList*) override {}
    Tavrix::ITextureProvider* getTextureProvider() override { return nullptr; }
};

class MainLoopTest : public ::testing::Test {
protected:
    MainLoopTest() : m_loop(m_state, m_services, &m_renderer) {}

    void withGame() { m_state.currentGame = &m_game; }
    bool frameAt(uint64_t milliseconds) {
        m_services.now = milliseconds;
        return m_loop.runFrame();
    }
    void queue(const SDL_Event& event) { m_services.events.push_back(event); }
    uint64_t ticks() const { return m_loop.getClock().getTickCount(); }

    HostState m_state;
    CFakeLoopServices m_services;
    CNullRenderer m_renderer;
    CFakeGame m_game;
    CMainLoop m_loop;
};

// Letters: P pump, O overlay event, T translate, N overlay frame, C clear,
// M clock, D demo step, U update, G game render, V overlay built, I overlay
// rendered, S swap, W sleep.
TEST_F(MainLoopTest, FrameRunsItsStepsInOrderAndTheFirstRunsNoTick) {
    withGame();
    m_game.log = &m_services.log;
    queue(keyEvent(SDL_KEYDOWN, SDLK_a));
    EXPECT_TRUE(frameAt(1000));
    EXPECT_EQ(m_services.log, "POTNCMGVISW");
    EXPECT_EQ(m_game.updates, 0u);
    EXPECT_EQ(m_game.renders, 1);

    m_services.log.clear();
    queue(keyEvent(SDL_KEYUP, SDLK_a));
    EXPECT_TRUE(frameAt(1016));
    EXPECT_EQ(m_services.log, "POTNCMDUGVISW");
    EXPECT_EQ(m_services.sleeps, (std::vector<uint32_t>{5, 5}));
    EXPECT_EQ(m_game.renderedWith, &m_renderer);
    EXPECT_EQ(m_game.viewWidth, 400.0f);
    EXPECT_EQ(m_game.viewHeight, 300.0f);
    // Both frames' events reach the first tick.
    EXPECT_EQ(m_game.eventsBeforeUpdate, (std::vector<size_t>{2}));
}

TEST_F(MainLoopTest, UpdateGetsTheTotalSimulatedSeconds) {
    withGame();
    frameAt(0);
    frameAt(50); // 3 ticks
    EXPECT_EQ(m_game.updates, 3u);
    EXPECT_EQ(m_game.lastTime, static_cast<float>(3 / 60.0));
}

struct FastForwardCase {
    const char* name;
    std::vector<SDL_Event> firstFrameEvents;
    uint64_t ticksAfterOneSecond;
    bool fastForwarding;
};

class MainLoopFastForwardTest : public MainLoopTest, public ::testing::WithParamInterface<FastForwardCase> {};

// F1 is the loop's own key: it changes the tick rate and never reaches
// translation, though the overlay sees it.
TEST_P(MainLoopFastForwardTest, F1HeldRunsThreeTicksPerSixtiethOfASecond) {
    const FastForwardCase& fastForward = GetParam();
    for (const SDL_Event& event : fastForward.firstFrameEvents)
        queue(event);
    frameAt(0);
    for (int frame = 1; frame <= 60; ++frame)
        frameAt(static_cast<uint64_t>(std::lround(frame * 1000.0 / 60)));

    EXPECT_EQ(ticks(), fastForward.ticksAfterOneSecond);
    EXPECT_EQ(m_loop.isFastForwarding(), fastForward.fastForwarding);
    EXPECT_EQ(std::count(m_services.translatedKeys.begin(), m_services.translatedKeys.end(), SDLK_F1), 0);
    EXPECT_EQ(m_services.overlayEvents.size(), fastForward.firstFrameEvents.size());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MainLoopFastForwardTest,
    ::testing::Values(FastForwardCase{"NoKey", {}, 60, false},
                      FastForwardCase{"F1Held", {keyEvent(SDL_KEYDOWN, SDLK_F1)}, 180, true},
                      FastForwardCase{"F1HeldWithRepeats",
                                      {keyEvent(SDL_KEYDOWN, SDLK_F1), keyEvent(SDL_KEYDOWN, SDLK_F1, 1)},
                                      180,
                                      true},
                      FastForwardCase{"F1PressedAndReleasedInOneFrame",
                                      {keyEvent(SDL_KEYDOWN, SDLK_F1), keyEvent(SDL_KEYUP, SDLK_F1)},
                                      60,
                                      false}),
    [](const auto& info) { return std::string(info.param.name); });

// After a stall every due tick runs back to back in the next frame, without
// a limit; the events queued before it reach the first of them only.
TEST_F(MainLoopTest, StallCatchesUpAndOnlyTheFirstTickGetsTheEvents) {
    for (bool fastForward : {false, true}) {
        SCOPED_TRACE(fastForward ? "F1 held" : "normal");
        HostState state;
        CFakeLoopServices services;
        CFakeGame game;
        CNullRenderer renderer;
        CMainLoop loop(state, services, &renderer);
        state.currentGame = &game;
        if (fastForward)
            services.events.push_back(keyEvent(SDL_KEYDOWN, SDLK_F1));
        services.now = 0;
        loop.runFrame();
        services.now = 16;
        loop.runFrame();
        const uint64_t before = game.updates;

        services.events.push_back(keyEvent(SDL_KEYDOWN, SDLK_a));
        services.events.push_back(keyEvent(SDL_KEYUP, SDLK_a));
        services.now = 2016;
        loop.runFrame();

        const uint64_t inStall = game.updates - before;
        EXPECT_EQ(inStall, fastForward ? 360u : 120u);
        ASSERT_GT(game.eventsBeforeUpdate.size(), before + 1);
        EXPECT_EQ(game.eventsBeforeUpdate[before], 2u);
        EXPECT_EQ(std::count(game.eventsBeforeUpdate.begin() + static_cast<long>(before) + 1,
                             game.eventsBeforeUpdate.end(), 0u),
                  static_cast<long>(game.eventsBeforeUpdate.size() - before - 1));
    }
}

// The queue holds events until a tick runs, and every tick empties it,
// whether or not a game takes them.
TEST_F(MainLoopTest, QueueIsEmptiedEveryTickEvenWithoutAGame) {
    queue(keyEvent(SDL_KEYDOWN, SDLK_a));
    frameAt(0);
    EXPECT_EQ(m_loop.getQueue().size(), 1u);

    queue(keyEvent(SDL_KEYUP, SDLK_a));
    frameAt(50);
    EXPECT_EQ(m_services.queueSizesAtDemoStep, (std::vector<size_t>{2, 0, 0}));
    EXPECT_TRUE(m_loop.getQueue().empty());
}

TEST_F(MainLoopTest, ResizeReachesTheRendererAndTheOverlaySize) {
    frameAt(0);
    queue(resizeEvent(1000, 600));
    frameAt(16);
    frameAt(32);
    EXPECT_EQ(m_services.rendererSizes, (std::vector<std::pair<int, int>>{{1000, 600}}));
    EXPECT_EQ(m_services.overlaySizes,
              (std::vector<std::pair<int, int>>{{1280, 720}, {1000, 600}, {1000, 600}}));
    EXPECT_EQ(m_services.translatedKeys.size(), 1u); // the resize is translated too
}

// Every R key-down reloads, repeats and modifiers included, after it was
// translated so the new game still gets it.
TEST_F(MainLoopTest, EveryRKeyDownReloadsAfterTranslation) {
    SDL_Event shifted = keyEvent(SDL_KEYDOWN, SDLK_r);
    shifted.key.keysym.mod = KMOD_LSHIFT;
    queue(keyEvent(SDL_KEYDOWN, SDLK_r));
    queue(keyEvent(SDL_KEYDOWN, SDLK_r, 1));
    queue(keyEvent(SDL_KEYUP, SDLK_r));
    queue(shifted);
    frameAt(0);
    EXPECT_EQ(m_services.reloads, 3);
    EXPECT_EQ(m_services.log.substr(0, 12), "POTROTROTOTR");
}

TEST_F(MainLoopTest, QuitFinishesTheFrameAndLeavesLaterEventsQueued) {
    withGame();
    m_game.log = &m_services.log;
    frameAt(0);
    queue(keyEvent(SDL_KEYDOWN, SDLK_a));
    queue(quitEvent());
    queue(keyEvent(SDL_KEYDOWN, SDLK_b));
    m_services.log.clear();
    EXPECT_FALSE(frameAt(100));
    EXPECT_EQ(m_services.translatedKeys, (std::vector<SDL_Keycode>{SDLK_a}));
    ASSERT_EQ(m_services.events.size(), 1u);
    EXPECT_EQ(m_services.events.front().key.keysym.sym, SDLK_b);
    EXPECT_EQ(m_game.updates, 6u);
    EXPECT_EQ(m_services.log.substr(m_services.log.size() - 5), "GVISW");
}

// A playing demo supplies the input: window events are not translated, but
// F1 and R still work.
TEST_F(MainLoopTest, DemoPlaybackSkipsTranslationOnly) {
    m_state.demo.play = true;
    queue(keyEvent(SDL_KEYDOWN, SDLK_a));
    queue(keyEvent(SDL_KEYDOWN, SDLK_r));
    queue(keyEvent(SDL_KEYDOWN, SDLK_F1));
    frameAt(0);
    EXPECT_TRUE(m_services.translatedKeys.empty());
    EXPECT_EQ(m_services.reloads, 1);
    EXPECT_TRUE(m_loop.isFastForwarding());
}

// A float running sum of 1/60 stops advancing after days; the schedule
// counts whole ticks and milliseconds instead.
TEST_F(MainLoopTest, TenSimulatedDaysStayExact) {
    withGame();
    m_services.logging = false;
    constexpr uint64_t kHour = 3600 * 1000;
    const uint64_t start = (uint64_t{1} << 32) - 1000; // across the 32-bit millisecond wrap
    frameAt(start);
    for (uint64_t hour = 1; hour <= 240; ++hour)
        frameAt(start + hour * kHour);

    EXPECT_EQ(ticks(), 10u * 24 * 3600 * 60);
    EXPECT_EQ(m_game.updates, ticks());
    EXPECT_EQ(m_game.lastTime, 864000.0f);
    EXPECT_FALSE(m_game.timeWentBack);

    frameAt(start + 240 * kHour + 16);
    EXPECT_EQ(ticks(), 10u * 24 * 3600 * 60 + 1);
}

TEST(FrameClockTest, ClockSteppingBackAddsNoTime) {
    CFrameClock clock;
    clock.takeTime(5000, false);
    clock.takeTime(4000, false);
    EXPECT_FALSE(clock.isTickDue());
    clock.takeTime(4016, false);
    EXPECT_TRUE(clock.isTickDue());
}

} // namespace
