// The bands of rows that a picture's mapping is split into: together they cover every row
// once, in order, and there are no more of them than the processors the worker pool may use
// and leaves free, so that an export that keeps the pool busy maps each frame on its own
// thread. Running them never waits for a band queued behind busy pool threads.

#include "app/gif/RowBands.h"
#include "app/gif/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace {

void ExpectCoverage(const std::vector<RowBand>& bands, int rows) {
    ASSERT_FALSE(bands.empty());
    EXPECT_EQ(bands.front().first, 0);
    EXPECT_EQ(bands.back().end, std::max(rows, 0));
    for (size_t i = 1; i < bands.size(); ++i) {
        EXPECT_EQ(bands[i].first, bands[i - 1].end);
        EXPECT_LT(bands[i].first, bands[i].end);
    }
}

// Sets the program's pool to that many threads and keeps each running a task that waits
// until released (at the latest after a few seconds, so that a run that waits for the pool
// ends and fails rather than hangs).
class BusyPool {
public:
    explicit BusyPool(int threads)
        : m_pool(clsWorkerPool::Program()), m_before(m_pool.MaxThreads()), m_threads(threads) {
        m_pool.SetMaxThreads(threads);
        for (int i = 0; i < m_threads; ++i) {
            m_pool.Start([this] {
                std::unique_lock<std::mutex> lock(m_lock);
                ++m_started;
                m_changed.notify_all();
                m_changed.wait_for(lock, std::chrono::seconds(5), [this] { return m_released; });
            });
        }
        std::unique_lock<std::mutex> lock(m_lock);
        m_changed.wait(lock, [this] { return m_started == m_threads; });
    }
    ~BusyPool() {
        {
            const std::lock_guard<std::mutex> lock(m_lock);
            m_released = true;
        }
        m_changed.notify_all();
        m_pool.WaitForDone();
        m_pool.SetMaxThreads(m_before);
    }

private:
    clsWorkerPool& m_pool;
    int m_before;
    int m_threads;
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_started = 0;
    bool m_released = false;
};

} // namespace

TEST(RowBandsTest, BandsCoverTheRowsAndFollowTheFreeProcessors) {
    const int processors = int(std::max(1u, std::thread::hardware_concurrency()));
    clsWorkerPool::Program().WaitForDone();
    // An idle pool: a 640 x 480 picture is about two bands' worth of pixels.
    const std::vector<RowBand> idle = SplitRows(480, 640);
    ExpectCoverage(idle, 480);
    EXPECT_EQ(int(idle.size()), std::min(processors, 2));
    // Small pictures and single rows stay one band; no rows still gives one (empty) band.
    for (const auto& [rows, width] :
         {std::pair{10, 10}, std::pair{1, 1000000}, std::pair{0, 640}}) {
        const std::vector<RowBand> bands = SplitRows(rows, width);
        EXPECT_EQ(bands.size(), 1u) << rows << " x " << width;
        EXPECT_EQ(bands.front().end, rows);
    }
    // Large pictures: at most four bands.
    const std::vector<RowBand> large = SplitRows(4000, 4000);
    ExpectCoverage(large, 4000);
    EXPECT_EQ(int(large.size()), std::min(processors, 4));
    {
        // Every pool thread busy, as while an export reduces its frames: one band.
        const BusyPool busy(processors);
        EXPECT_EQ(SplitRows(480, 640).size(), 1u);
        EXPECT_EQ(SplitRows(4000, 4000).size(), 1u);
    }
    // A pool held to fewer threads, idle: no more bands than its threads, so that work held to
    // one thread is done on one.
    clsWorkerPool& pool = clsWorkerPool::Program();
    const int before = pool.MaxThreads();
    for (const int threads : {1, 3}) {
        pool.SetMaxThreads(threads);
        EXPECT_EQ(int(SplitRows(480, 640).size()), std::min({processors, threads, 2}));
        EXPECT_EQ(int(SplitRows(4000, 4000).size()), std::min({processors, threads, 4}));
    }
    pool.SetMaxThreads(before);
}

TEST(RowBandsTest, EveryBandRunsOnceAndNoneWaitsBehindABusyPool) {
    const std::vector<RowBand> bands = {{0, 10}, {10, 20}, {20, 30}, {30, 40}};
    const auto run = [&bands](std::vector<std::thread::id>& ranOn) {
        std::vector<std::atomic<int>> runs(bands.size());
        ranOn.assign(bands.size(), {});
        RunBands(bands, [&](size_t i) {
            ++runs[i];
            ranOn[i] = std::this_thread::get_id();
        });
        for (size_t i = 0; i < bands.size(); ++i) {
            EXPECT_EQ(runs[i], 1) << "band " << i;
        }
    };
    std::vector<std::thread::id> ranOn;
    // An idle pool of several threads: each band once, whoever runs it.
    run(ranOn);
    {
        // Every pool thread busy until the bands are done, as while an export reduces its
        // frames: the caller runs the bands queued behind them itself.
        const BusyPool busy(2);
        run(ranOn);
        for (size_t i = 0; i < bands.size(); ++i) {
            EXPECT_EQ(ranOn[i], std::this_thread::get_id()) << "band " << i;
        }
    }
    // A band's failure reaches the caller once every band has ended.
    std::atomic<int> ended{0};
    EXPECT_THROW(RunBands(bands,
                          [&](size_t i) {
                              ++ended;
                              if (i == 2) {
                                  throw std::bad_alloc();
                              }
                          }),
                 std::bad_alloc);
    EXPECT_EQ(ended, 4);
}
