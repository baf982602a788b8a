#pragma once
// The reduction and encoding of an export's frames on the program's worker pool
// (clsWorkerPool::Program()), while the caller renders the next frames. Each frame is
// reduced and encoded on its own, so the results are those of one thread; they are taken
// in the order the frames were added. With a pool of one thread the work is done at once
// on the caller's thread.

#include "app/gif/GifEncoder.h"
#include "app/gif/KColorReduction.h"
#include "platform/Color.h"
#include "platform/PackedDib.h"

#include <QByteArray>
#include <QImage>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

class clsGifFrameQueue {
public:
    struct Result {
        // The picture reduced to 8 bits (unreduced when it could not be reduced; null for a
        // null picture).
        platform::PackedDib raster;
        // The raster as a GIF frame at (0, 0) (GifEncodeRasterFrame); empty when refused.
        QByteArray encoded;
    };

    // For the number of frames that will be added.
    explicit clsGifFrameQueue(int count);
    // Waits for the frames still being worked on.
    ~clsGifFrameQueue();
    clsGifFrameQueue(const clsGifFrameQueue&) = delete;
    clsGifFrameQueue& operator=(const clsGifFrameQueue&) = delete;

    // Adds the next frame: its rendered picture (32 bits a pixel), display time and the
    // transparent colour. Waits while twice as many frames as the pool has threads are
    // being worked on, so the pictures waiting stay few.
    void Add(QImage picture, int delay, platform::COLORREF transparent);
    // Waits for every frame added and hands the results over, by frame. A frame's failure
    // (out of memory) is rethrown here.
    std::vector<Result> TakeResults();

private:
    // What one frame's work needs besides the frame, kept from frame to frame so that each
    // frame does not ask for fresh memory: the reduction's workspace and an encoder.
    struct Worker {
        KReductionWorkspace reduction;
        clsGifEncoder encoder;
    };

    static Result Work(const QImage& picture, int delay, platform::COLORREF transparent,
                       Worker& worker);
    // A worker no frame is using (a new one when all are busy), and its return.
    std::unique_ptr<Worker> TakeWorker();
    void PutWorker(std::unique_ptr<Worker> worker);
    void WaitForAll();

    std::vector<Result> m_results;
    std::vector<std::exception_ptr> m_failures;
    int m_added = 0;
    std::mutex m_workersLock;
    std::vector<std::unique_ptr<Worker>> m_idleWorkers;
    // How many frames may be worked on at once; the frames finished, counted under m_lock,
    // whose change m_changed signals.
    const int m_slots;
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_finished = 0;
};
