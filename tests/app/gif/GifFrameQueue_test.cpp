// The reduction and encoding of export frames on the thread pool: every frame comes back in
// the order it was added with the bytes the one-thread work gives.

#include "app/gif/GifEncoder.h"
#include "app/gif/GifFrameQueue.h"
#include "app/gif/GifWriter.h"
#include "app/gif/KColorReduction.h"
#include "app/gif/WorkerPool.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// The program's thread pool at a number of threads for the test's lifetime.
class PoolThreads {
public:
    explicit PoolThreads(int threads) : m_before(clsWorkerPool::Program().MaxThreads()) {
        clsWorkerPool::Program().SetMaxThreads(threads);
    }
    ~PoolThreads() { clsWorkerPool::Program().SetMaxThreads(m_before); }

private:
    int m_before;
};

// Smooth colours with grain, so the reduction has work and each picture its own palette.
QImage Picture(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int grain = int(random() % 24);
            picture.setPixel(x, y,
                             qRgb((x * 255 / width + grain) & 0xFF,
                                  (y * 255 / height + grain) & 0xFF,
                                  int(seed * 37 + grain) & 0xFF));
        }
    }
    return picture;
}

struct Frame {
    QImage picture;
    int delay;
    platform::COLORREF transparent;
};

} // namespace

TEST(GifFrameQueueTest, FramesComeBackInTheirOrderWithTheBytesOfOneThread) {
    // The large frames first, so that later ones are done before earlier ones; a transparent
    // colour that occurs in a picture, one that does not, none; a frame that was not rendered.
    const QImage first = Picture(400, 300, 1);
    const platform::COLORREF inFirst = platform::FromQRgb(first.pixel(10, 10));
    const std::vector<Frame> frames = {
        {first, 10, inFirst},
        {Picture(320, 240, 2), 20, platform::kColorNone},
        {Picture(64, 48, 3), 0, platform::RGB(0, 255, 0)},
        {QImage(), 5, platform::kColorNone},
        {Picture(7, 5, 4), 65535, platform::kColorNone},
        {Picture(200, 1, 5), 3, inFirst},
    };
    for (const int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        const PoolThreads pool(threads);
        clsGifFrameQueue queue(int(frames.size()));
        for (const Frame& frame : frames) {
            queue.Add(frame.picture, frame.delay, frame.transparent);
        }
        const std::vector<clsGifFrameQueue::Result> results = queue.TakeResults();
        ASSERT_EQ(results.size(), frames.size());
        for (size_t i = 0; i < frames.size(); ++i) {
            SCOPED_TRACE(i);
            if (frames[i].picture.isNull()) {
                EXPECT_TRUE(results[i].raster.IsNull());
                EXPECT_TRUE(results[i].encoded.isEmpty());
                continue;
            }
            const platform::PackedDib raster =
                ReducePictureTo256Colors(frames[i].picture, frames[i].transparent);
            clsGifEncoder encoder;
            EXPECT_EQ(results[i].raster.Bytes(), raster.Bytes());
            EXPECT_EQ(results[i].encoded,
                      GifEncodeRasterFrame(raster, frames[i].delay, frames[i].transparent, 0, 0,
                                           encoder));
            EXPECT_EQ(results[i].raster.BitCount(), 8);
        }
    }
}

TEST(GifFrameQueueTest, AQueueLeftEarlyWaitsForItsFrames) {
    // Left without taking the results, as when rendering a frame runs out of memory: the
    // frames still being worked on must not write into a queue that is gone (the address
    // sanitizer watches).
    const PoolThreads pool(4);
    for (int round = 0; round < 3; ++round) {
        clsGifFrameQueue queue(8);
        for (int i = 0; i < 5; ++i) {
            queue.Add(Picture(300, 200, unsigned(i)), 10, platform::kColorNone);
        }
    }
    clsWorkerPool::Program().WaitForDone();
}
