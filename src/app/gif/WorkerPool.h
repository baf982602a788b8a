#pragma once
// The program's worker threads: the GIF export reduces and encodes its frames on them while
// the caller renders the next ones, and the colour reduction maps the row bands of a large
// picture on them. Tasks are handed over under one std::mutex, so every hand-over is one the
// thread sanitizer sees.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class clsWorkerPool {
public:
    // The program's one pool: as many threads as there are processors, each made when first
    // needed.
    static clsWorkerPool& Program();

    explicit clsWorkerPool(int maxThreads);
    // Runs the tasks still queued, then ends the threads.
    ~clsWorkerPool();
    clsWorkerPool(const clsWorkerPool&) = delete;
    clsWorkerPool& operator=(const clsWorkerPool&) = delete;

    // How many tasks may run at once (at least 1).
    int MaxThreads() const;
    void SetMaxThreads(int threads);
    // How many tasks are running now.
    int ActiveThreads() const;

    // Queues a task; it runs on one of the pool's threads as soon as one is free. A task
    // must not throw.
    void Start(std::function<void()> task);
    // Waits until no task is queued or running.
    void WaitForDone();

private:
    void Serve();
    bool CanTake() const { return !m_queue.empty() && m_active < m_max; }

    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_queue;
    std::vector<std::thread> m_threads;
    int m_max;
    int m_active = 0;
    bool m_stopping = false;
};
