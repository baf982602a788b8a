#pragma once
// Processor time as the benchmarks show it beside wall time.

#include <ctime>

namespace bench {

// Processor seconds of the clock so far: CLOCK_PROCESS_CPUTIME_ID (every thread of the
// program, by default) or CLOCK_THREAD_CPUTIME_ID (the calling thread).
inline double ProcessorSeconds(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID) {
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

} // namespace bench
