/*
 * Measures the largest single allocation made while a callback runs, using the sanitizer's malloc
 * hook. The hook stays installed after the first call, and a flag decides whether it records. The
 * flag and the maximum are shared by the whole process, so measurements must not overlap.
 */
#include "support/AllocationProbe.h"

#include <atomic>
#include <cstddef>

// Declared weak so that a build without AddressSanitizer links; it is then null.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             size_t),
                                                         void (*free_hook)(const volatile void*))
    __attribute__((weak));

namespace testsupport {
namespace {

std::atomic<bool> g_recording{false};
std::atomic<size_t> g_largest{0};

void OnMalloc(const volatile void*, size_t size) {
    if (g_recording.load(std::memory_order_relaxed)) {
        size_t seen = g_largest.load(std::memory_order_relaxed);
        // A failed exchange reloads seen: with size 64, if another thread has just stored 100, the
        // loop ends and keeps 100.
        while (size > seen && !g_largest.compare_exchange_weak(seen, size)) {
        }
    }
}

void OnFree(const volatile void*) {}

bool InstallHooks() {
    return __sanitizer_install_malloc_and_free_hooks != nullptr &&
           __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
}

} // namespace

qint64 LargestAllocationDuring(const std::function<void()>& run) {
    static const bool installed = InstallHooks();
    if (!installed) {
        run();
        return -1;
    }
    g_largest = 0;
    g_recording = true;
    run();
    g_recording = false;
    return static_cast<qint64>(g_largest.load());
}

} // namespace testsupport
