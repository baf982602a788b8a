#include "app/gif/RowBands.h"

#include <QThreadPool>
#include <algorithm>
#include <exception>
#include <thread>

namespace {

constexpr long long kMinBandPixels = 128000;
constexpr long long kMaxBands = 4;

} // namespace

std::vector<RowBand> SplitRows(int rows, int width) {
    const long long pixels = std::max(0LL, (long long)rows * std::max(width, 1));
    // The processors that the program's thread pool leaves free take one band each, besides
    // the caller's: while an export keeps the pool busy, each of its frames is one band. A
    // pool held to fewer threads than there are processors holds the bands to as many.
    const QThreadPool* pool = QThreadPool::globalInstance();
    const long long processors = std::max(
        1LL, std::min<long long>(std::thread::hardware_concurrency(), pool->maxThreadCount()));
    const long long free = std::max(0LL, processors - pool->activeThreadCount());
    const long long byPixels = std::max(1LL, pixels / kMinBandPixels);
    const int count = int(std::min<long long>(
        {byPixels, free + 1, processors, kMaxBands, (long long)std::max(rows, 1)}));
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
