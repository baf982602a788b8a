// The Image Editor on a photograph of 48 Mpx, as a user works in it, beside Pillow drawing
// the same shape on the same picture and copying it, in the same rounds. The program inserts
// the photograph, opens the Image Editor on it (Edit Image), zooms out to 10 per cent and
// measures three steps: drawing an ellipse with the mouse (the Ellipse button, a press, a
// drag of kMoves movements with the view painted after each, and the release), Undo, and,
// after Redo, OK, until the page shows the edited picture. Pillow's step is
// ImageDraw.ellipse of the same box and line width on the loaded picture, then a copy of the
// picture: one pass over its pixels. Each step's processor time is shown beside Pillow's,
// and its memory (the most it held, and what it still holds, above what the program held
// before the Image Editor opened) against the picture's RGB32 bytes. Every round runs in a
// process of its own; the medians of kRounds rounds are shown.
//
//   image-editor            every step, one line each
//   image-editor NAME FILE  the steps on the file (what the first form runs in each child)

#include "../ProgramRuns.h"

#include "EditorSteps.h"

#include "objects/BitmapObj.h"

#include <QDir>
#include <QTimer>
#include <array>
#include <cstdio>

namespace {

constexpr int kWidth = 8000;
constexpr int kHeight = 6000;
constexpr int kRounds = 3;
constexpr std::array<const char*, 3> kSteps = {"draw", "undo", "ok"};
// The most a step may take of Pillow's processor time, and of the picture's RGB32 bytes.
constexpr double kTimeTarget = 1.0;
constexpr double kMemoryTarget = 3.0;

struct Case {
    const char* name;
};
const Case kCases[] = {{"edit-48mpx"}};

// Kilobytes the program holds, and the most it has held since the last call of ResetPeak.
double ResidentKb() {
    return programruns::StatusKb("VmRSS:");
}
double PeakKb() {
    return programruns::StatusKb("VmHWM:");
}
void ResetPeak() {
    malloc_trim(0);
    if (QFile clear(QStringLiteral("/proc/self/clear_refs")); clear.open(QIODevice::WriteOnly)) {
        clear.write("5");
    }
}

// One step's cost, from Start to Stop; memory above the level given.
class StepMeter {
public:
    explicit StepMeter(double baseKb) : m_baseKb(baseKb) {}
    void Start() {
        ResetPeak();
        m_cpu = programruns::ProcessorSeconds();
        m_timer.start();
    }
    programruns::Cost Stop() const {
        programruns::Cost cost;
        cost.wall = double(m_timer.nsecsElapsed()) / 1e9;
        cost.cpu = programruns::ProcessorSeconds() - m_cpu;
        cost.peakMb = (PeakKb() - m_baseKb) / 1024;
        malloc_trim(0);
        cost.heldMb = (ResidentKb() - m_baseKb) / 1024;
        return cost;
    }

private:
    double m_baseKb;
    double m_cpu = 0;
    QElapsedTimer m_timer;
};

// The child: the program with the photograph inserted, then the Image Editor's steps. Prints
// the three steps' costs and the line width the ellipse was drawn with.
int RunCase(const Case&, const QString& path, QApplication& application) {
    programruns::Program program(application);
    clsPageView* view = program.View();
    if (!view) {
        return 2;
    }
    view->InsertObjectAt(10, 10, kToolImage, path);
    view->viewport()->repaint();
    application.processEvents();
    auto* image = dynamic_cast<clsBitmapObj*>(view->GetSingleSelectedObject());
    if (image == nullptr) {
        std::fprintf(stderr, "the photograph is not inserted\n");
        return 2;
    }
    malloc_trim(0);
    StepMeter meter(ResidentKb());
    std::array<programruns::Cost, 3> costs{};
    bool worked = false;
    int lineWidth = 0;
    QTimer::singleShot(0, [&] {
        const auto begin = [&](int) { meter.Start(); };
        const auto end = [&](int step) { costs[size_t(step)] = meter.Stop(); };
        worked =
            editorsteps::WorkInEditor(QApplication::activeModalWidget(), begin, end, lineWidth);
    });
    const bool edited = view->EditFocusedImage();
    view->viewport()->repaint();
    application.processEvents();
    costs[2] = meter.Stop();
    if (!worked || !edited) {
        std::fprintf(stderr, "the Image Editor's steps could not be taken\n");
        return 2;
    }
    for (const programruns::Cost& cost : costs) {
        std::printf("%.3f\t%.3f\t%.1f\t%.1f\t", cost.cpu, cost.wall, cost.peakMb, cost.heldMb);
    }
    std::printf("%d\n", lineWidth);
    std::fflush(stdout);
    return 0;
}

struct Seconds {
    double cpu = -1;
    double wall = -1;
};

// Pillow: the picture loaded, then, measured, the ellipse drawn on it and a copy of it (the
// system's Python, which has the system's Pillow).
Seconds Pillow(const QString& path, int lineWidth) {
    static const char* script = R"(
import sys, time
from PIL import Image, ImageDraw
Image.MAX_IMAGE_PIXELS = None
path, box, width = sys.argv[1], [int(v) for v in sys.argv[2:6]], int(sys.argv[6])
picture = Image.open(path)
picture.load()
cpu, wall = time.process_time(), time.perf_counter()
ImageDraw.Draw(picture).ellipse(box, outline=(0, 0, 0), width=width)
copy = picture.copy()
print(time.process_time() - cpu, time.perf_counter() - wall)
)";
    QStringList arguments = {QStringLiteral("-c"), QLatin1String(script), path};
    for (int value : {editorsteps::kBox.left, editorsteps::kBox.top, editorsteps::kBox.right,
                      editorsteps::kBox.bottom, lineWidth}) {
        arguments << QString::number(value);
    }
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), arguments);
    python.waitForFinished(-1);
    const QStringList fields = QString::fromUtf8(python.readAllStandardOutput()).split(' ');
    if (python.exitCode() != 0 || fields.size() < 2) {
        return {};
    }
    return {fields[0].toDouble(), fields[1].toDouble()};
}

// The child's steps of one round, and Pillow's step beside them.
struct Round {
    std::array<programruns::Cost, 3> steps;
    Seconds pillow;
};

// Runs the child and Pillow in turns, in rounds, and prints the medians of each step.
int RunAll(const QString& program) {
    QDir folder(QCoreApplication::applicationDirPath());
    folder.mkpath(QStringLiteral("image-editor-files"));
    folder.cd(QStringLiteral("image-editor-files"));
    const QString path = folder.filePath(QStringLiteral("photo-48mpx.jpg"));
    if (!QFile::exists(path)) {
        std::printf("making %s\n", qPrintable(path));
        std::fflush(stdout);
        if (!programruns::WriteFile(
                path + QStringLiteral(".part"),
                testsupport::WriteJpeg(realcontent::Photo(kWidth, kHeight, 2), false)) ||
            !QFile::rename(path + QStringLiteral(".part"), path)) {
            std::printf("the photograph cannot be made in %s\n", qPrintable(folder.path()));
            return 2;
        }
    }
    std::vector<Round> rounds;
    for (int round = 1; round <= kRounds; ++round) {
        std::printf("round %d of %d\n", round, kRounds);
        std::fflush(stdout);
        QTemporaryDir home;
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           home.filePath(QStringLiteral(".config")));
        environment.insert(QStringLiteral("TMPDIR"), home.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(environment);
        child.start(program, {QLatin1String(kCases[0].name), path});
        child.waitForFinished(-1);
        const QStringList fields =
            QString::fromUtf8(child.readAllStandardOutput()).trimmed().split(QLatin1Char('\t'));
        if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 ||
            fields.size() != 13) {
            std::printf("the Image Editor's steps failed: %s\n",
                        qPrintable(QString::fromUtf8(child.readAllStandardError()).trimmed()));
            return 1;
        }
        Round result;
        for (size_t step = 0; step < kSteps.size(); ++step) {
            const auto at = qsizetype(4 * step);
            result.steps[step] = {fields[at].toDouble(), fields[at + 1].toDouble(),
                                  fields[at + 2].toDouble(), fields[at + 3].toDouble()};
        }
        result.pillow = Pillow(path, fields[12].toInt());
        rounds.push_back(result);
    }
    const double rgb32Mb = 4.0 * kWidth * kHeight / (1 << 20);
    std::vector<double> pillowCpu, pillowWall;
    for (const Round& round : rounds) {
        pillowCpu.push_back(round.pillow.cpu);
        pillowWall.push_back(round.pillow.wall);
    }
    std::printf("medians of %d rounds; an ellipse of %d x %d pixels dragged in %d movements at "
                "10 per cent; x cpu: the median of the rounds' ratios to Pillow's ImageDraw of "
                "the ellipse and a copy of the picture (cpu %.2f s, wall %.2f s); memory in the "
                "picture's RGB32 bytes above the program before the Image Editor opened\n",
                kRounds, editorsteps::kBox.Width(), editorsteps::kBox.Height(), editorsteps::kMoves,
                programruns::Median(pillowCpu), programruns::Median(pillowWall));
    std::printf("%-6s %7s %7s %7s %7s | %6s %6s %6s\n", "step", "cpu s", "wall s", "x peak",
                "x held", "x cpu", "target", "peak");
    for (size_t step = 0; step < kSteps.size(); ++step) {
        std::vector<programruns::Cost> costs;
        std::vector<double> ratios;
        for (const Round& round : rounds) {
            costs.push_back(round.steps[step]);
            ratios.push_back(round.pillow.cpu > 0 ? round.steps[step].cpu / round.pillow.cpu : 0);
        }
        const double ratio = programruns::Median(ratios);
        const double peak = programruns::MedianOf(costs, &programruns::Cost::peakMb) / rgb32Mb;
        const bool over =
            programruns::Median(pillowCpu) <= 0 || ratio > kTimeTarget || peak > kMemoryTarget;
        std::printf("%-6s %7.2f %7.2f %7.2f %7.2f | %6.2f %6.2f %6.2f   %s\n", kSteps[step],
                    programruns::MedianOf(costs, &programruns::Cost::cpu),
                    programruns::MedianOf(costs, &programruns::Cost::wall), peak,
                    programruns::MedianOf(costs, &programruns::Cost::heldMb) / rgb32Mb, ratio,
                    kTimeTarget, kMemoryTarget, over ? "OVER" : "");
    }
    std::fflush(stdout);
    // Reported, not judged, as the other comparisons with peers on a shared machine.
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return programruns::Main(argc, argv, kCases, RunAll, RunCase);
}
