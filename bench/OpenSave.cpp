// Opening an animation against exporting it as a GIF, as a user waits for each: the program's
// Open (the file read, the animation set up, frame 0 and the navigator's first cells shown)
// and its Save as GIF (every frame rendered, reduced and written, on every processor). The
// animation is closed before each open, outside what is measured, as a user opens a file in a
// program without it. Three animations: 100 and 300 frames of one 640 x 480 image each, and
// 1000 frames of three small objects. Both are run once untimed first.
//
// Counters, per iteration: the processor time (every thread) and the wall time of the open and
// of the export, open_per_export (the open's processor time over the export's), the bytes
// the open left held on the heap, and, for the animations of images, held_per_picture_byte:
// those bytes over the bytes of the pictures stored in the file.

#include "BenchDocuments.h"
#include "ProcessorTime.h"

#include <QDir>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <chrono>
#include <malloc.h>

namespace {

using Clock = std::chrono::steady_clock;

// The bytes the heap has handed out and not had back.
double HeapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks) + double(info.hblkhd);
}

struct Span {
    double processor = 0;
    double wall = 0;
};

template <typename Work> Span Measure(Work work) {
    const double processor = bench::ProcessorSeconds();
    const Clock::time_point start = Clock::now();
    work();
    return {bench::ProcessorSeconds() - processor,
            std::chrono::duration<double>(Clock::now() - start).count()};
}

void OpenAgainstExport(benchmark::State& state, const QString& path, int width, int height,
                       double pictureBytes) {
    benchdocs::Program program(width, height);
    const QString gif = QFileInfo(path).dir().filePath(QStringLiteral("export.gif"));
    // Untimed: the program's code and the file are loaded, and each task has run once.
    if (!program.Open(path) || !program.Document()->SaveAnimationAsGif(gif)) {
        state.SkipWithError("the animation does not open or export");
        return;
    }
    Span opening, exporting;
    double held = 0;
    for (auto _ : state) {
        const Span exported = Measure([&] { program.Document()->SaveAnimationAsGif(gif); });
        program.Main()->ClosePageFrames();
        benchdocs::Program::Settle();
        malloc_trim(0);
        const double before = HeapBytes();
        const Span opened = Measure([&] { program.Open(path); });
        benchdocs::Program::Settle();
        held += HeapBytes() - before;
        exporting.processor += exported.processor;
        exporting.wall += exported.wall;
        opening.processor += opened.processor;
        opening.wall += opened.wall;
        state.SetIterationTime(opened.wall);
    }
    const double n = double(state.iterations());
    state.counters["open_cpu_ms"] = 1000 * opening.processor / n;
    state.counters["open_wall_ms"] = 1000 * opening.wall / n;
    state.counters["export_cpu_ms"] = 1000 * exporting.processor / n;
    state.counters["export_wall_ms"] = 1000 * exporting.wall / n;
    state.counters["open_per_export"] = opening.processor / exporting.processor;
    state.counters["held_MB"] = held / n / 1e6;
    if (pictureBytes > 0) {
        state.counters["held_per_picture_byte"] = held / n / pictureBytes;
    }
}

// The bytes of the pictures of frames of one 24-bit image each: rows padded to 4 bytes.
double ImageBytes(int frames, int width, int height) {
    return double(frames) * double((width * 3 + 3) / 4 * 4) * height;
}

void BM_OpenAgainstExport_SmallObjects1000(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("objects.qlr"));
    benchdocs::SaveSmallObjects(path, 1000);
    OpenAgainstExport(state, path, 320, 240, 0);
}
BENCHMARK(BM_OpenAgainstExport_SmallObjects1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();

void Images(benchmark::State& state, int frames) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("images.qlr"));
    benchdocs::SaveImages(path, frames, 640, 480);
    OpenAgainstExport(state, path, 640, 480, ImageBytes(frames, 640, 480));
}

void BM_OpenAgainstExport_Images100(benchmark::State& state) {
    Images(state, 100);
}
BENCHMARK(BM_OpenAgainstExport_Images100)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();

void BM_OpenAgainstExport_Images300(benchmark::State& state) {
    Images(state, 300);
}
BENCHMARK(BM_OpenAgainstExport_Images300)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();

} // namespace
