#pragma once

#include <cstdint>

// Schedules fixed 1/60-second ticks against a millisecond wall clock. Ticks
// and milliseconds are whole counts, so the schedule stays exact for any run
// length; only the time handed to the game is a float, derived from the tick
// count.
class CFrameClock {
public:
    static constexpr uint64_t kTicksPerSecond = 60;
    static constexpr uint64_t kFastForwardFactor = 3;

    // Takes the frame's time. The first frame only sets the start, so it runs
    // no tick; while fast-forwarding, real time counts three times over.
    void takeTime(uint64_t nowMilliseconds, bool fastForward);

    // Whether the game lags the accumulated time; there is no catch-up limit.
    bool isTickDue() const { return m_tickCount * 1000 < m_accumulatedMilliseconds * kTicksPerSecond; }
    void countTick() { ++m_tickCount; }

    uint64_t getTickCount() const { return m_tickCount; }
    // Total simulated seconds.
    float getSimulatedTime() const {
        return static_cast<float>(m_tickCount / static_cast<double>(kTicksPerSecond));
    }

private:
    bool m_started = false;
    uint64_t m_lastMilliseconds = 0;
    uint64_t m_accumulatedMilliseconds = 0;
    uint64_t m_tickCount = 0;
};
