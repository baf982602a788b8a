/*
 * Reduces each exported frame to 256 colours and encodes it as GIF bytes, on the pool's threads or
 * on the caller's. Add gives a frame its index, waits for a free slot and starts a task that
 * borrows a Worker, stores its result under that index and raises m_finished. TakeResults and the
 * destructor wait until m_finished reaches m_added.
 */
#include "app/gif/GifFrameQueue.h"

#include "app/gif/GifWriter.h"
#include "app/gif/WorkerPool.h"

#include <algorithm>

// A negative count is taken as 0. m_failures takes its size from m_results, which is declared
// before it and so is built first.
clsGifFrameQueue::clsGifFrameQueue(int count)
    : m_results(size_t(std::max(count, 0))), m_failures(m_results.size()),
      m_slots(2 * clsWorkerPool::Program().MaxThreads()) {}

clsGifFrameQueue::~clsGifFrameQueue() {
    WaitForAll();
}

clsGifFrameQueue::Result clsGifFrameQueue::Work(const QImage& picture, int delay,
                                                platform::COLORREF transparent, Worker& worker) {
    Result result;
    if (picture.isNull()) {
        return result; // nothing was rendered
    }
    result.raster = ReducePictureTo256Colors(picture, transparent, &worker.reduction);
    result.encoded = GifEncodeRasterFrame(result.raster, delay, transparent, 0, 0, worker.encoder);
    return result;
}

std::unique_ptr<clsGifFrameQueue::Worker> clsGifFrameQueue::TakeWorker() {
    {
        const std::lock_guard<std::mutex> lock(m_workersLock);
        if (!m_idleWorkers.empty()) {
            std::unique_ptr<Worker> worker = std::move(m_idleWorkers.back());
            m_idleWorkers.pop_back();
            return worker;
        }
    }
    return std::make_unique<Worker>();
}

void clsGifFrameQueue::PutWorker(std::unique_ptr<Worker> worker) {
    const std::lock_guard<std::mutex> lock(m_workersLock);
    m_idleWorkers.push_back(std::move(worker));
}

void clsGifFrameQueue::Add(QImage picture, int delay, platform::COLORREF transparent) {
    if (m_added >= int(m_results.size())) {
        return;
    }
    const size_t index = size_t(m_added++);
    clsWorkerPool& pool = clsWorkerPool::Program();
    if (pool.MaxThreads() <= 1) {
        std::unique_ptr<Worker> worker = TakeWorker();
        m_results[index] = Work(picture, delay, transparent, *worker);
        PutWorker(std::move(worker));
        const std::lock_guard<std::mutex> lock(m_lock);
        ++m_finished;
        return;
    }
    {
        std::unique_lock<std::mutex> lock(m_lock);
        // m_added already counts this frame, hence the 1 taken off. With 4 threads there are 8
        // slots: the ninth frame sees 9 - 1 - 0 = 8, not below 8, and waits until one finishes.
        m_changed.wait(lock, [this] { return m_added - 1 - m_finished < m_slots; });
    }
    // Each task writes only its own entries; m_lock orders them before the results are read.
    pool.Start([this, index, picture = std::move(picture), delay, transparent] {
        Result result;
        std::exception_ptr failure;
        try {
            std::unique_ptr<Worker> worker = TakeWorker();
            result = Work(picture, delay, transparent, *worker);
            // Skipped when Work throws: that Worker is destroyed instead of going back to the idle
            // list.
            PutWorker(std::move(worker));
        } catch (...) {
            failure = std::current_exception();
        }
        const std::lock_guard<std::mutex> lock(m_lock);
        m_results[index] = std::move(result);
        m_failures[index] = failure;
        ++m_finished;
        // Signalled while m_lock is held, so a destructor waiting in WaitForAll cannot go on to
        // destroy m_changed before this call is done.
        m_changed.notify_all();
    });
}

void clsGifFrameQueue::WaitForAll() {
    std::unique_lock<std::mutex> lock(m_lock);
    m_changed.wait(lock, [this] { return m_finished == m_added; });
}

std::vector<clsGifFrameQueue::Result> clsGifFrameQueue::TakeResults() {
    WaitForAll();
    // Checked in frame order: the failed frame with the lowest index is the one rethrown,
    // whichever failed first.
    for (const std::exception_ptr& failure : m_failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
    return std::move(m_results);
}
