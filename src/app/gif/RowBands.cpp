#include "app/gif/RowBands.h"

#include "app/gif/WorkerPool.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace {

constexpr long long kMinBandPixels = 128000;
constexpr long long kMaxBands = 4;

} // namespace

std::vector<RowBand> SplitRows(int rows, int width) {
    const long long pixels = std::max(0LL, (long long)rows * std::max(width, 1));
    // The processors that the program's worker pool leaves free take one band each, besides
    // the caller's: while an export keeps the pool busy, each of its frames is one band. A
    // pool held to fewer threads than there are processors holds the bands to as many.
    const clsWorkerPool& pool = clsWorkerPool::Program();
    const long long processors =
        std::max(1LL, std::min<long long>(std::thread::hardware_concurrency(), pool.MaxThreads()));
    const long long free = std::max(0LL, processors - pool.ActiveThreads());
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
    // Each band is run once, by whoever claims it first: a pool thread, or the caller once it
    // has done its own band. So the caller never waits for a band still queued behind busy
    // pool threads (as while an export's frames keep them all busy), only for bands being
    // worked on. The claims outlive the call: a queued task that finds its band claimed ends.
    struct Claims {
        std::mutex lock;
        std::condition_variable finished;
        std::vector<char> claimed;
        std::vector<std::exception_ptr> failures;
        int running = 0; // bands claimed by pool threads and not yet done
    };
    const auto claims = std::make_shared<Claims>();
    claims->claimed.assign(bands.size(), 0);
    claims->failures.resize(bands.size());
    const auto guarded = [&work, claims](size_t i) {
        try {
            work(i);
        } catch (...) {
            const std::lock_guard<std::mutex> lock(claims->lock);
            claims->failures[i] = std::current_exception();
        }
    };
    const auto claim = [claims](size_t i, bool byPool) {
        const std::lock_guard<std::mutex> lock(claims->lock);
        if (claims->claimed[i]) {
            return false;
        }
        claims->claimed[i] = 1;
        claims->running += byPool ? 1 : 0;
        return true;
    };
    clsWorkerPool& pool = clsWorkerPool::Program();
    for (size_t i = 1; i < bands.size(); ++i) {
        pool.Start([claims, i, claim, guarded] {
            if (!claim(i, true)) {
                return;
            }
            guarded(i);
            const std::lock_guard<std::mutex> lock(claims->lock);
            if (--claims->running == 0) {
                claims->finished.notify_all();
            }
        });
    }
    for (size_t i = 0; i < bands.size(); ++i) {
        if (claim(i, false)) {
            guarded(i);
        }
    }
    std::unique_lock<std::mutex> lock(claims->lock);
    claims->finished.wait(lock, [&claims] { return claims->running == 0; });
    for (const std::exception_ptr& failure : claims->failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
}
