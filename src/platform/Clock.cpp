/*
 * Gives milliseconds from an installed function, or from the steady clock while none is installed.
 */
#include "platform/Clock.h"

#include <chrono>

namespace platform {
namespace {

uint32_t SteadyMilliseconds() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

std::function<uint32_t()>& Current() {
    // Built at first use, so a clock can be installed even during another file's static
    // initialization.
    static std::function<uint32_t()> clock;
    return clock;
}

} // namespace

uint32_t TimeGetTime() {
    return Current() ? Current()() : SteadyMilliseconds();
}

std::function<uint32_t()> SetMillisecondClock(std::function<uint32_t()> clock) {
    auto previous = std::move(Current());
    Current() = std::move(clock);
    return previous;
}

} // namespace platform
