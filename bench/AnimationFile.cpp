// Opening and saving animations of 100, 300 and 1000 frames (each frame a rectangle, a text
// and a polyline): the time grows linearly with the number of frames, and the heap in use
// while a file is opened or saved stays below twice what the opened document holds
// (reported as peak_per_document).

#include "BenchDocuments.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {

// Bytes of heap in use, and the most in use since the last reset.
std::atomic<long long> g_inUse{0};
std::atomic<long long> g_peak{0};

void ResetPeak() {
    g_peak = g_inUse.load();
}

} // namespace

void* operator new(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) {
        throw std::bad_alloc();
    }
    const long long now = g_inUse += (long long)malloc_usable_size(p);
    long long peak = g_peak.load();
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
    return p;
}

void operator delete(void* p) noexcept {
    if (p) {
        g_inUse -= (long long)malloc_usable_size(p);
        std::free(p);
    }
}

void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}

namespace {

// A file of the number of frames, written once per size.
QString AnimationFile(QTemporaryDir& folder, int frames) {
    const QString path = folder.filePath(QStringLiteral("anim%1.qlr").arg(frames));
    benchdocs::SaveSmallObjects(path, frames);
    return path;
}

void BM_OpenAnimation(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = AnimationFile(folder, int(state.range(0)));
    clsOrvexApp app;
    double peakPerDocument = 0;
    for (auto _ : state) {
        const long long before = g_inUse;
        ResetPeak();
        auto animation = std::make_unique<clsOrvex>();
        animation->OnOpenDocument(path);
        state.PauseTiming();
        const long long document = g_inUse - before;
        peakPerDocument = double(g_peak - before) / double(document);
        animation.reset();
        state.ResumeTiming();
    }
    state.counters["peak_per_document"] = peakPerDocument;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OpenAnimation)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_SaveAnimation(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = AnimationFile(folder, int(state.range(0)));
    clsOrvexApp app;
    const long long before = g_inUse;
    clsOrvex animation;
    animation.OnOpenDocument(path);
    const long long document = g_inUse - before;
    const QString out = folder.filePath(QStringLiteral("out.qlr"));
    double peakPerDocument = 0;
    for (auto _ : state) {
        const long long start = g_inUse;
        ResetPeak();
        animation.OnSaveDocument(out);
        peakPerDocument = double(g_peak - start + document) / double(document);
    }
    state.counters["peak_per_document"] = peakPerDocument;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SaveAnimation)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
