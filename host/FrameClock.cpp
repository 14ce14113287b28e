#include "host/FrameClock.h"

void CFrameClock::takeTime(uint64_t nowMilliseconds, bool fastForward) {
    if (!m_started) {
        m_started = true;
        m_lastMilliseconds = nowMilliseconds;
    }
    // A clock that steps back adds nothing rather than a huge unsigned delta.
    const uint64_t delta = nowMilliseconds > m_lastMilliseconds ? nowMilliseconds - m_lastMilliseconds : 0;
    m_lastMilliseconds = nowMilliseconds;
    m_accumulatedMilliseconds += fastForward ? delta * kFastForwardFactor : delta;
}
