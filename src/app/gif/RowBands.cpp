#include "app/gif/RowBands.h"

#include <algorithm>
#include <exception>
#include <thread>

namespace {

constexpr long long kMinBandPixels = 128000;
constexpr unsigned kMaxBands = 4;

} // namespace

std::vector<RowBand> SplitRows(int rows, int width) {
    const long long pixels = std::max(0LL, (long long)rows * std::max(width, 1));
    const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
    const long long byPixels = std::max(1LL, pixels / kMinBandPixels);
    const int count = int(std::min<long long>(
        {byPixels, (long long)std::min(processors, kMaxBands), std::max(rows, 1)}));
    std::vector<RowBand> bands(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        bands[size_t(i)] = {int((long long)rows * i / count),
                            int((long long)rows * (i + 1) / count)};
    }
    return bands;
}

void RunBands(const std::vector<RowBand>& bands, const std::function<void(size_t)>& work) {
    // A failure (out of memory) on any thread reaches the caller once all have ended.
    std::vector<std::exception_ptr> failures(bands.size());
    const auto guarded = [&](size_t i) {
        try {
            work(i);
        } catch (...) {
            failures[i] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(bands.size());
    for (size_t i = 1; i < bands.size(); ++i) {
        threads.emplace_back(guarded, i);
    }
    if (!bands.empty()) {
        guarded(0);
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
}
