// The transitions engine on 640 x 480 frames: every effect at the slowest speed (20 steps),
// measured per step picture handed to the sink.

#include "app/transitions/FrameTransition.h"

#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>

namespace {

// Keeps nothing: the measure is the drawing alone.
class CountingSink : public TransitionSink {
public:
    int64_t pictures = 0;
    void ProgressBegin(const QString&) override {}
    void ProgressStep(const QString&, int) override {}
    bool TakePicture(const QImage& destination) override {
        benchmark::DoNotOptimize(destination.constBits());
        ++pictures;
        return true;
    }
    void EndStep() override {}
    void ProgressEnd() override {}
};

QImage Frame(QRgb color) {
    QImage frame(640, 480, QImage::Format_RGB32);
    frame.fill(color);
    return frame;
}

void BM_Transition(benchmark::State& state) {
    const QImage oldFrame = Frame(qRgb(200, 40, 40));
    const QImage newFrame = Frame(qRgb(30, 90, 220));
    TransitionParams params;
    SetTransitionParams(params, int(state.range(0)), 4, 0, 0, 640, 480);
    CountingSink sink;
    for (auto _ : state) {
        state.PauseTiming();
        QImage destination = oldFrame.copy();
        state.ResumeTiming();
        PlayFrameTransition(params, destination, newFrame, sink);
    }
    state.SetLabel(transitions::GetEffectName(params.effect).toStdString());
    state.counters["step_picture"] = benchmark::Counter(
        double(sink.pictures), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_Transition)
    ->DenseRange(0, transitions::kEffectCount - 1)
    ->Unit(benchmark::kMillisecond);

// A run shows the wait cursor, which needs the application object.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
