// Opening an animation against saving it, as a user waits for each: the program's Save
// (the whole file written) and its Open (the file read, the animation set up, frame 0 and
// the navigator's first cells shown). The animation saved is closed before the open,
// outside the time measured, as a user opens a file in a program without it. Two animations: 1000
// frames of three small objects, and 100 frames of one 640 x 480 image each. The counter
// open_per_save is the open's time over the save's, both measured in the same iterations.

#include "BenchDocuments.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration span) {
    return std::chrono::duration<double, std::milli>(span).count();
}

void OpenAgainstSave(benchmark::State& state, const QString& path, int width, int height) {
    benchdocs::Program program(width, height);
    if (!program.Open(path)) {
        state.SkipWithError("the animation does not open");
        return;
    }
    double saving = 0, opening = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        program.Document()->OnSaveDocument(path);
        const Clock::time_point saved = Clock::now();
        state.PauseTiming();
        program.Main()->ClosePageFrames();
        state.ResumeTiming();
        const Clock::time_point closed = Clock::now();
        program.Open(path);
        const Clock::time_point opened = Clock::now();
        saving += Milliseconds(saved - start);
        opening += Milliseconds(opened - closed);
        state.PauseTiming();
        benchdocs::Program::Settle();
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["save_ms"] = saving / n;
    state.counters["open_ms"] = opening / n;
    state.counters["open_per_save"] = opening / saving;
}

void BM_OpenAgainstSave_SmallObjects1000(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("objects.qlr"));
    benchdocs::SaveSmallObjects(path, 1000);
    OpenAgainstSave(state, path, 320, 240);
}
BENCHMARK(BM_OpenAgainstSave_SmallObjects1000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenAgainstSave_Images100(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("images.qlr"));
    benchdocs::SaveImages(path, 100, 640, 480);
    OpenAgainstSave(state, path, 640, 480);
}
BENCHMARK(BM_OpenAgainstSave_Images100)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
