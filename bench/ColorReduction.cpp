// Octree colour reduction of a photograph-like 640x480 frame and a noisy 1600x1200 frame,
// timed beside Pillow's fast octree quantisation to 236 colours of the same frames (run
// once per frame by bench/pillow_quantize.py). Both are warmed by one untimed call; the
// medians of single calls are compared, in processor time and in wall time, and the
// machine's load average is reported beside them. The reduction works in one workspace
// from call to call, as an export's worker does.
// Then the nearest-colour search alone, on the photograph-like frame's palette: every
// pixel's colour found with KNearestColor::Find (SSE2) and with FindWide (AVX2), side by
// side in one run, where the processor has AVX2.

#include "ProcessorTime.h"

#include "app/gif/KColorReduction.h"
#include "app/gif/KNearestColor.h"
#include "app/gif/KPaletteGen.h"
#include "platform/PackedDib.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <stdlib.h>
#include <vector>

namespace {

// Smooth light and shade with fine grain, like a photograph: overlapping gradients, a few
// soft blobs and a little noise in every channel.
QImage PhotoLikeFrame(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    std::mt19937 random(7);
    std::normal_distribution<double> grain(0.0, 3.0);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width, v = double(y) / height;
            const double sky = 1.0 - v;
            const double blob = std::exp(-((u - 0.3) * (u - 0.3) + (v - 0.6) * (v - 0.6)) * 18.0);
            const double sun =
                std::exp(-((u - 0.75) * (u - 0.75) + (v - 0.25) * (v - 0.25)) * 40.0);
            const double r = 60 + 120 * sky * 0.4 + 150 * blob + 90 * sun + 20 * std::sin(u * 9);
            const double g = 80 + 100 * sky * 0.7 + 60 * blob + 80 * sun + 15 * std::cos(v * 7);
            const double b = 90 + 140 * sky - 50 * blob + 20 * sun + 10 * std::sin((u + v) * 11);
            const auto channel = [&](double c) {
                return int(std::clamp(c + grain(random), 0.0, 255.0));
            };
            line[x] = qRgb(channel(r), channel(g), channel(b));
        }
    }
    return image;
}

QImage NoisyFrame(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    std::mt19937 random(11);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            line[x] = 0xFF000000u | (random() & 0xFFFFFFu);
        }
    }
    return image;
}

// Seconds of one call: processor time of the calling thread and wall time.
struct Seconds {
    double processor = 0;
    double wall = 0;
};

// Pillow's median seconds for the frame, measured once per frame; zeros when it cannot run.
Seconds PillowSeconds(const QString& name, const QImage& frame) {
    static std::map<QString, Seconds> measured;
    if (auto it = measured.find(name); it != measured.end()) {
        return it->second;
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(name + QStringLiteral(".png"));
    Seconds seconds;
    if (frame.save(path)) {
        QProcess python;
        python.start(QStringLiteral(QUILLARET_BENCH_DIR "/pillow_quantize.py"), {path});
        if (python.waitForFinished(600000) && python.exitCode() == 0) {
            const QList<QByteArray> fields = python.readAllStandardOutput().trimmed().split('\t');
            if (fields.size() == 3) {
                seconds = {fields[1].toDouble(), fields[2].toDouble()};
            }
        }
    }
    measured[name] = seconds;
    return seconds;
}

double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + ptrdiff_t(values.size() / 2), values.end());
    return values[values.size() / 2];
}

void Reduce(benchmark::State& state, const QString& name, const QImage& frame) {
    const QByteArray dib = platform::PackedDib::FromImage(frame, 32).Bytes();
    KReductionWorkspace workspace;
    benchmark::DoNotOptimize(ReduceTo8BitOctree(dib, platform::kColorNone, &workspace));
    // The medians of the single calls, as for Pillow.
    std::vector<double> processor, wall;
    for (auto _ : state) {
        // Every thread: the mapping may run in bands on threads of its own.
        const double startProcessor = bench::ProcessorSeconds();
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(ReduceTo8BitOctree(dib, platform::kColorNone, &workspace));
        wall.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        processor.push_back(bench::ProcessorSeconds() - startProcessor);
    }
    const Seconds ours{Median(processor), Median(wall)};
    const Seconds pillow = PillowSeconds(name, frame);
    double load = 0;
    getloadavg(&load, 1);
    state.counters["ours_cpu_ms"] = ours.processor * 1000;
    state.counters["pillow_cpu_ms"] = pillow.processor * 1000;
    state.counters["ours_per_pillow_cpu"] =
        pillow.processor > 0 ? ours.processor / pillow.processor : 0;
    state.counters["ours_wall_ms"] = ours.wall * 1000;
    state.counters["pillow_wall_ms"] = pillow.wall * 1000;
    state.counters["ours_per_pillow_wall"] = pillow.wall > 0 ? ours.wall / pillow.wall : 0;
    state.counters["load_avg"] = load;
}

void BM_OctreePhoto640x480(benchmark::State& state) {
    static const QImage frame = PhotoLikeFrame(640, 480);
    Reduce(state, QStringLiteral("photo640x480"), frame);
}
BENCHMARK(BM_OctreePhoto640x480)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OctreeNoisy1600x1200(benchmark::State& state) {
    static const QImage frame = NoisyFrame(1600, 1200);
    Reduce(state, QStringLiteral("noisy1600x1200"), frame);
}
BENCHMARK(BM_OctreeNoisy1600x1200)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef KNEARESTCOLOR_HAS_AVX2

// The colours of every pixel found in a finder given the table anew, so that its cells' lists
// are made as in a reduction; the sum of the indices.
template <uint8_t (KNearestColor::*find)(uint8_t, uint8_t, uint8_t) const>
unsigned FindEvery(KNearestColor& finder, const uint8_t* table, int count,
                   const std::vector<QRgb>& pixels) {
    finder.SetTable(table, count);
    unsigned sum = 0;
    for (const QRgb pixel : pixels) {
        sum += (finder.*find)(uint8_t(qRed(pixel)), uint8_t(qGreen(pixel)), uint8_t(qBlue(pixel)));
    }
    return sum;
}
unsigned FindEveryWithSse2(KNearestColor& finder, const uint8_t* table, int count,
                           const std::vector<QRgb>& pixels) {
    return FindEvery<&KNearestColor::Find>(finder, table, count, pixels);
}
// Flattened, so that FindWide is inlined into the loop, as in the reduction's.
__attribute__((target("avx2"), flatten)) unsigned
FindEveryWithAvx2(KNearestColor& finder, const uint8_t* table, int count,
                  const std::vector<QRgb>& pixels) {
    return FindEvery<&KNearestColor::FindWide>(finder, table, count, pixels);
}

void BM_NearestPhoto640x480(benchmark::State& state) {
    if (!KNearestColor::HasWide()) {
        state.SkipWithError("the processor has no AVX2");
        return;
    }
    const QImage frame = PhotoLikeFrame(640, 480);
    std::vector<uint8_t> table(256 * 4);
    const int count = GeneratePalette(platform::PackedDib::FromImage(frame, 32).Bytes(),
                                      table.data(), KColorReduction::kMaxColors);
    std::vector<QRgb> pixels;
    for (int y = 0; y < frame.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
        pixels.insert(pixels.end(), line, line + frame.width());
    }
    KNearestColor finder;
    // Both warmed; the two must agree (on the sum of their indices).
    if (FindEveryWithSse2(finder, table.data(), count, pixels) !=
        FindEveryWithAvx2(finder, table.data(), count, pixels)) {
        state.SkipWithError("the two ways gave different indices");
        return;
    }
    // The two ways in turns: processor time of this thread and wall time of each.
    std::vector<double> processor[2], wall[2];
    for (auto _ : state) {
        for (int way = 0; way < 2; ++way) {
            const double startProcessor = bench::ProcessorSeconds(CLOCK_THREAD_CPUTIME_ID);
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(way == 0
                                         ? FindEveryWithSse2(finder, table.data(), count, pixels)
                                         : FindEveryWithAvx2(finder, table.data(), count, pixels));
            wall[way].push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            processor[way].push_back(bench::ProcessorSeconds(CLOCK_THREAD_CPUTIME_ID) -
                                     startProcessor);
        }
    }
    double load = 0;
    getloadavg(&load, 1);
    state.counters["sse2_cpu_ms"] = Median(processor[0]) * 1000;
    state.counters["avx2_cpu_ms"] = Median(processor[1]) * 1000;
    state.counters["avx2_per_sse2_cpu"] = Median(processor[1]) / Median(processor[0]);
    state.counters["sse2_wall_ms"] = Median(wall[0]) * 1000;
    state.counters["avx2_wall_ms"] = Median(wall[1]) * 1000;
    state.counters["load_avg"] = load;
}
BENCHMARK(BM_NearestPhoto640x480)->Unit(benchmark::kMillisecond);

#endif

} // namespace
