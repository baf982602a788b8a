// gif-export [--threads N] OUT.gif FRAME...: writes the picture files as an animated GIF
// with the program's own picture reader, octree reduction to 236 colours and GIF writer,
// each frame shown for 10 hundredths of a second, looping forever. The frames are read and
// reduced in the program's worker pool, held to N threads (1 unless given), side by side
// with several; they are written in order by one writer, so the file's bytes are those of
// one thread. Prints the processor seconds the export took on every thread, then its seconds.

#include "../ProcessorTime.h"

#include "app/gif/GifWriter.h"
#include "app/gif/KColorReduction.h"
#include "app/gif/WorkerPool.h"
#include "platform/PackedDib.h"
#include "platform/PictureHeap.h"
#include "platform/SaveFile.h"
#include "platform/StderrPrompts.h"
#include "platform/imagekit/ImageBudget.h"
#include "platform/imagekit/ImageKitError.h"
#include "platform/imagekit/PictureReader.h"

#include <QCoreApplication>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <vector>

namespace {

namespace kit = platform::imagekit;

// The frame's picture reduced to 8 bits; empty when it could not be read.
platform::PackedDib ReducedFrame(const QString& path, KReductionWorkspace& workspace) {
    try {
        kit::ImageBudget budget;
        const QImage picture =
            kit::DecodePicture(kit::ReadPictureFile(path), kit::FormatFromExtension(path), budget);
        platform::PackedDib raster = platform::PackedDib::FromImage(picture, 32);
        return ReduceDibTo256Colors(raster, platform::kColorNone, &workspace)
                   ? raster
                   : platform::PackedDib();
    } catch (const kit::ImageKitError& error) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(error.Text()));
        return {};
    }
}

} // namespace

int main(int argc, char** argv) {
    platform::IgnoreFileSizeSignal();
    // The heap as the program sets it up.
    platform::KeepPictureBuffersInHeap();
    QCoreApplication application(argc, argv);
    platform::StderrPrompts prompts;
    QStringList arguments = QCoreApplication::arguments().mid(1);
    unsigned threads = 1;
    if (arguments.size() >= 2 && arguments[0] == QStringLiteral("--threads")) {
        threads = std::max(1u, arguments[1].toUInt());
        arguments = arguments.mid(2);
    }
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: gif-export [--threads N] OUT.gif FRAME...\n");
        return 2;
    }
    const QString out = arguments.takeFirst();
    const auto start = std::chrono::steady_clock::now();
    const double processorStart = bench::ProcessorSeconds();

    // Workers take the next frame to reduce; the writer waits for each frame in turn.
    const size_t n = size_t(arguments.size());
    std::vector<platform::PackedDib> frames(n);
    std::vector<char> ready(n, 0);
    std::mutex mutex;
    std::condition_variable done;
    std::atomic<size_t> next{0};
    clsWorkerPool& pool = clsWorkerPool::Program();
    pool.SetMaxThreads(int(threads));
    for (unsigned t = 0; t < threads; ++t) {
        pool.Start([&] {
            KReductionWorkspace workspace;
            for (size_t i = next++; i < n; i = next++) {
                platform::PackedDib frame = ReducedFrame(arguments[qsizetype(i)], workspace);
                const std::lock_guard<std::mutex> lock(mutex);
                frames[i] = std::move(frame);
                ready[i] = 1;
                done.notify_all();
            }
        });
    }
    bool written = false;
    {
        clsGifWriter writer(out);
        written = true;
        for (size_t i = 0; i < n; ++i) {
            std::unique_lock<std::mutex> lock(mutex);
            done.wait(lock, [&] { return ready[i] != 0; });
            const platform::PackedDib frame = std::move(frames[i]);
            lock.unlock();
            if (frame.IsNull()) {
                written = false;
                break;
            }
            if (i == 0) {
                written = writer.WriteGifHeader(frame.Width(), std::abs(frame.Height()), 0, 0);
            }
            written = written && writer.WriteGifFrame(frame, 10, platform::kColorNone, 0, 0);
            if (!written) {
                break;
            }
        }
        written = written && writer.WriteGifTrailer();
    }
    pool.WaitForDone();
    if (!written) {
        std::fprintf(stderr, "%s: not written\n", qPrintable(out));
        return 1;
    }
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    std::printf("processor seconds: %.3f\n", bench::ProcessorSeconds() - processorStart);
    std::printf("%.3f\n", seconds.count());
    return 0;
}
