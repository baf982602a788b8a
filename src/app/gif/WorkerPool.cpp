#include "app/gif/WorkerPool.h"

#include <algorithm>

clsWorkerPool& clsWorkerPool::Program() {
    static clsWorkerPool pool(int(std::max(1u, std::thread::hardware_concurrency())));
    return pool;
}

clsWorkerPool::clsWorkerPool(int maxThreads) : m_max(std::max(maxThreads, 1)) {}

clsWorkerPool::~clsWorkerPool() {
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads) {
        thread.join();
    }
}

int clsWorkerPool::MaxThreads() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_max;
}

void clsWorkerPool::SetMaxThreads(int threads) {
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_max = std::max(threads, 1);
    }
    m_wake.notify_all();
}

int clsWorkerPool::ActiveThreads() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_active;
}

void clsWorkerPool::Start(std::function<void()> task) {
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_queue.push_back(std::move(task));
        // A thread is made only while every thread made so far may be busy.
        if (int(m_threads.size()) < m_max) {
            m_threads.emplace_back([this] { Serve(); });
            return;
        }
    }
    m_wake.notify_one();
}

void clsWorkerPool::WaitForDone() {
    std::unique_lock<std::mutex> lock(m_lock);
    m_idle.wait(lock, [this] { return m_queue.empty() && m_active == 0; });
}

void clsWorkerPool::Serve() {
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        m_wake.wait(lock, [this] { return CanTake() || (m_stopping && m_queue.empty()); });
        if (!CanTake()) {
            return; // stopping, and nothing is left to run
        }
        std::function<void()> task = std::move(m_queue.front());
        m_queue.pop_front();
        ++m_active;
        lock.unlock();
        task();
        task = nullptr; // what the task holds goes before it counts as done
        lock.lock();
        --m_active;
        if (m_queue.empty() && m_active == 0) {
            m_idle.notify_all();
        }
        // A thread that waited because the pool was full may take the next task now.
        m_wake.notify_one();
    }
}
