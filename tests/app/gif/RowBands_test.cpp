// The bands of rows that a picture's mapping is split into: together they cover every row
// once, in order, and there are no more of them than the processors the thread pool may use
// and leaves free, so that an export that keeps the pool busy maps each frame on its own
// thread.

#include "app/gif/RowBands.h"

#include <QSemaphore>
#include <QThreadPool>
#include <algorithm>
#include <gtest/gtest.h>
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
// until released.
class BusyPool {
public:
    explicit BusyPool(int threads)
        : m_pool(QThreadPool::globalInstance()), m_before(m_pool->maxThreadCount()),
          m_threads(threads) {
        m_pool->setMaxThreadCount(threads);
        for (int i = 0; i < m_threads; ++i) {
            m_pool->start([this] {
                m_started.release();
                m_release.acquire();
            });
        }
        m_started.acquire(m_threads);
    }
    ~BusyPool() {
        m_release.release(m_threads);
        m_pool->waitForDone();
        m_pool->setMaxThreadCount(m_before);
    }

private:
    QThreadPool* m_pool;
    int m_before;
    int m_threads;
    QSemaphore m_started;
    QSemaphore m_release;
};

} // namespace

TEST(RowBandsTest, BandsCoverTheRowsAndFollowTheFreeProcessors) {
    const int processors = int(std::max(1u, std::thread::hardware_concurrency()));
    QThreadPool::globalInstance()->waitForDone();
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
    const int before = QThreadPool::globalInstance()->maxThreadCount();
    for (const int threads : {1, 3}) {
        QThreadPool::globalInstance()->setMaxThreadCount(threads);
        EXPECT_EQ(int(SplitRows(480, 640).size()), std::min({processors, threads, 2}));
        EXPECT_EQ(int(SplitRows(4000, 4000).size()), std::min({processors, threads, 4}));
    }
    QThreadPool::globalInstance()->setMaxThreadCount(before);
}
