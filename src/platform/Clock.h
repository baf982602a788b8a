#pragma once
// The millisecond clock that paces the preview and free-hand capture: a steady clock
// truncated to 32 bits, so differences are taken unsigned and survive the wrap.
// Tests replace it.

#include <cstdint>
#include <functional>

namespace platform {

uint32_t TimeGetTime();

// Installs another clock (null restores the steady one); returns the previous one.
std::function<uint32_t()> SetMillisecondClock(std::function<uint32_t()> clock);

} // namespace platform
