/*
 * Times a span from clock readings taken on demand; laps move their own origin, so elapsed and
 * remaining time still count from Start.
 */
#include "common/Stopwatch.h"

#include "platform/Clock.h"

uint32_t clsStopwatch::Start(uint32_t step, uint32_t total) {
    const uint32_t now = platform::TimeGetTime();
    m_lapOrigin = m_startTime = now;
    m_step = step;
    m_total = total;
    return now;
}

uint32_t clsStopwatch::Lap() {
    const uint32_t now = platform::TimeGetTime();
    const uint32_t lap = now - m_lapOrigin;
    m_lapOrigin = now;
    return lap;
}

uint32_t clsStopwatch::GetElapsed() const {
    return platform::TimeGetTime() - m_startTime;
}

uint32_t clsStopwatch::GetRemainingSteps() const {
    // The check below also keeps the subtraction from wrapping. With total 1000, step 300 and 250
    // elapsed, 750 / 300 gives 2 whole steps.
    const uint32_t elapsed = GetElapsed();
    // A stopwatch that was never started has no step to divide by.
    if (m_step == 0 || elapsed > m_total) {
        return 0;
    }
    return (m_total - elapsed) / m_step;
}
