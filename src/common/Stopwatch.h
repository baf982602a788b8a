#pragma once
// A millisecond stopwatch on the program's clock, pacing the preview and free-hand
// capture. All differences are unsigned 32-bit, so they stay right across the clock's wrap.

#include <cstdint>

class clsStopwatch {
public:
    clsStopwatch() = default;

    // Starts timing a span of total milliseconds in steps of step milliseconds; returns now.
    uint32_t Start(uint32_t step, uint32_t total);
    // Milliseconds since the start or the last lap; begins a new lap.
    uint32_t Lap();
    uint32_t GetElapsed() const;
    // Whole steps left of the total; 0 once the total has passed or before any start.
    uint32_t GetRemainingSteps() const;

private:
    uint32_t m_lapOrigin = 0;
    uint32_t m_step = 0;
    uint32_t m_startTime = 0;
    uint32_t m_total = 0;
};
