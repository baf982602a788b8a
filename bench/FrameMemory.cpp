// What an animation of pictures holds: the heap in use for the animation (its frames, their
// pictures and everything made from them) over the bytes of its frames' pixels (width x
// height x 4 each), once the animation is shown in the frame view and the navigator. Two
// animations of 472 x 298 frames: frames imported one after another as the GIF import adds
// them, and frames of one image object each read from a file.

#include "BenchDocuments.h"

#include "objects/DrawingTools.h"
#include "platform/PackedDib.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

constexpr int kWidth = 472;
constexpr int kHeight = 298;

// Bytes of the heap in use, the large blocks mapped on their own included.
double HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd);
}

void Report(benchmark::State& state, double held) {
    const double pixelBytes = double(state.range(0)) * kWidth * kHeight * 4;
    state.counters["held_per_pixel_byte"] = held / pixelBytes;
    state.counters["held_MB"] = held / 1e6;
}

void BM_HeldByImportedFrames(benchmark::State& state) {
    const int frames = int(state.range(0));
    double held = 0;
    for (auto _ : state) {
        benchdocs::Program program(kWidth, kHeight);
        clsOrvex* document = program.Document();
        const double before = HeapInUse();
        // The first picture goes into the new animation's frame, as the import's own steps
        // put it into a new frame; the others come as new frames.
        QTemporaryDir folder;
        const QString first = folder.filePath(QStringLiteral("first.bmp"));
        platform::PackedDib::FromImage(benchdocs::FramePicture(kWidth, kHeight, 0))
            .SaveDibAsBmpFile(first);
        program.Main()->ActivePageView()->InsertObjectAt(0, 0, kToolImage, first);
        for (int i = 1; i < frames; ++i) {
            document->AddImportedFrame(benchdocs::FramePicture(kWidth, kHeight, i), false);
        }
        document->SetCurrentFrame(0);
        program.PaintWindows();
        benchdocs::Program::Settle();
        held = HeapInUse() - before;
    }
    Report(state, held);
}
BENCHMARK(BM_HeldByImportedFrames)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_HeldByImageObjects(benchmark::State& state) {
    const int frames = int(state.range(0));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("images.qlr"));
    benchdocs::SaveImages(path, frames, kWidth, kHeight);
    double held = 0;
    for (auto _ : state) {
        benchdocs::Program program(kWidth, kHeight);
        const double before = HeapInUse();
        program.Open(path);
        benchdocs::Program::Settle();
        held = HeapInUse() - before;
    }
    Report(state, held);
}
BENCHMARK(BM_HeldByImageObjects)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
