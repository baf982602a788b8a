// The program on files people have, beside the tools they would compare it with, in one run:
// photographs inserted as image objects (the insert command, and Paste of a bitmap) beside
// Pillow's Image.open(f).load() of the same file, GIF clips imported as frames beside
// ffmpeg's decoding of the same file (-f null), and the picture-open dialog's preview of a
// photograph beside its insert. Each of the program's cases runs in a process of its own,
// warmed by a small insert first; each peer runs once to warm it (and the file's pages)
// before the run that is measured, and the cases run in rounds, each case beside its peer,
// showing the medians of the rounds. Processor seconds (user and system) are printed beside
// the elapsed ones, and the ratios beside their targets; memory is measured against the
// picture's RGB32 bytes (insert) or the frames' pixels at three bytes a pixel (import). With
// BENCH_LOAD=N each round runs every case a second time under N busy processes, and the
// ratios under that load are shown beside the quiet ones. Beside each import stands what
// writing the frames it keeps into fresh memory costs alone (bench/tools/fresh-pages), which
// its peer, keeping nothing, does not pay, and the ratio of the rest of the import's time.
//
//   real-content              every case, one line each
//   real-content PREFIX       the cases whose names start with it (import, insert-jpeg, ...)
//   real-content NAME FILE    one of the program's cases on its file (run in each child)

#include "../ProgramRuns.h"

#include "image/PictureFiles.h"
#include "platform/PackedDib.h"
#include "support/Giflib.h"
#include "support/JpegWriter.h"
#include "support/RealContent.h"

#include <QBuffer>
#include <QDir>
#include <QRegularExpression>
#include <cstdio>
#include <map>

namespace {

enum class Step { Insert, Paste, Import, Preview };

struct Case {
    const char* name;
    Step step;
    const char* file; // in the folder of files made once
    int width;
    int height;
    int frames;
    const char* peer; // "pillow", "ffmpeg", or the case the preview is measured against
    double target;    // the most the ratio may be
};

const Case kCases[] = {
    {"insert-jpeg-24mpx", Step::Insert, "photo-24mpx.jpg", 6000, 4000, 1, "pillow", 1.5},
    {"insert-jpeg-48mpx", Step::Insert, "photo-48mpx.jpg", 8000, 6000, 1, "pillow", 1.5},
    {"insert-jpeg-48mpx-progressive", Step::Insert, "photo-48mpx-progressive.jpg", 8000, 6000, 1,
     "pillow", 1.5},
    {"insert-png-36mpx", Step::Insert, "photo-36mpx.png", 7360, 4912, 1, "pillow", 1.5},
    {"paste-bmp-24mpx", Step::Paste, "photo-24mpx.bmp", 6000, 4000, 1, "pillow", 1.5},
    {"preview-jpeg-48mpx", Step::Preview, "photo-48mpx.jpg", 8000, 6000, 1, "insert-jpeg-48mpx",
     1.0},
    {"import-380x472x298", Step::Import, "clip-380x472x298.gif", 472, 298, 380, "ffmpeg", 1.0},
    {"import-300x640x480", Step::Import, "clip-300x640x480.gif", 640, 480, 300, "ffmpeg", 1.0},
    {"import-1000x640x480", Step::Import, "clip-1000x640x480.gif", 640, 480, 1000, "ffmpeg", 1.0},
    {"import-600x800x600", Step::Import, "clip-600x800x600.gif", 800, 600, 600, "ffmpeg", 1.0},
};

QByteArray Encoded(const QImage& picture, const char* format) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return out;
}

// How each file of the cases is made.
const std::map<QString, std::function<QByteArray()>>& FileMakers() {
    using realcontent::Clip;
    using realcontent::Photo;
    using testsupport::WriteJpeg;
    using testsupport::WriteWithGiflib;
    static const std::map<QString, std::function<QByteArray()>> makers = {
        {"photo-24mpx.jpg", [] { return WriteJpeg(Photo(6000, 4000, 1), false); }},
        {"photo-24mpx.bmp", [] { return Encoded(Photo(6000, 4000, 1), "BMP"); }},
        {"photo-48mpx.jpg", [] { return WriteJpeg(Photo(8000, 6000, 2), false); }},
        {"photo-48mpx-progressive.jpg",
         [] { return WriteJpeg(Photo(8000, 6000, 2), false, true); }},
        {"photo-36mpx.png", [] { return Encoded(Photo(7360, 4912, 3), "PNG"); }},
        {"clip-380x472x298.gif", [] { return WriteWithGiflib(Clip(472, 298, 380)); }},
        {"clip-300x640x480.gif", [] { return WriteWithGiflib(Clip(640, 480, 300)); }},
        {"clip-1000x640x480.gif", [] { return WriteWithGiflib(Clip(640, 480, 1000)); }},
        {"clip-600x800x600.gif", [] { return WriteWithGiflib(Clip(800, 600, 600)); }},
    };
    return makers;
}

// The file of the case, made once in the folder and kept for later runs.
bool MakeFile(const QDir& folder, const char* name) {
    const QString path = folder.filePath(QLatin1String(name));
    if (QFile::exists(path)) {
        return true;
    }
    std::printf("making %s\n", name);
    std::fflush(stdout);
    return programruns::WriteFile(path + QStringLiteral(".part"),
                                  FileMakers().at(QLatin1String(name))()) &&
           QFile::rename(path + QStringLiteral(".part"), path);
}

// The child: the program warmed by inserting a small photograph (and previewing it), then
// the step on the file in a new frame and the view painted.
int RunCase(const Case& test, const QString& path, QApplication& application) {
    programruns::Program program(application);
    clsPageView* view = program.View();
    if (!view) {
        return 2;
    }
    QSize size;
    PreviewPictureFile(program.WarmPicture(), QSize(256, 256), size);
    if (test.step == Step::Paste) {
        programruns::CopyBitmapFile(path);
    }
    const int framesBefore = program.Animation()->GetFrameCount();
    QImage preview;
    programruns::Outcome outcome;
    outcome.cost = programruns::Measure([&] {
        switch (test.step) {
        case Step::Paste:
            view->PasteFromClipboard();
            break;
        case Step::Preview:
            preview = PreviewPictureFile(path, QSize(256, 256), size);
            return;
        default:
            view->InsertObjectAt(10, 10, kToolImage, path);
            break;
        }
        view->viewport()->repaint();
    });
    // A preview counts as the object it shows.
    outcome.objects = test.step == Step::Preview ? (preview.isNull() ? 0 : 1) : program.Objects();
    outcome.framesAdded = program.Animation()->GetFrameCount() - framesBefore;
    outcome.messages = program.answers.count;
    outcome.lastMessage = program.answers.last;
    outcome.Print();
    return 0;
}

struct Seconds {
    double cpu = -1;
    double wall = -1;
};

// Pillow's Image.open(f).load() of the file, run once to warm, then measured (the system's
// Python, which has the system's Pillow).
Seconds Pillow(const QString& path) {
    static const char* script = R"(
import sys, time
from PIL import Image
Image.MAX_IMAGE_PIXELS = None
path = sys.argv[1]
Image.open(path).load()
cpu, wall = time.process_time(), time.perf_counter()
picture = Image.open(path)
picture.load()
print(time.process_time() - cpu, time.perf_counter() - wall)
)";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QLatin1String(script), path});
    python.waitForFinished(-1);
    const QStringList fields = QString::fromUtf8(python.readAllStandardOutput()).split(' ');
    if (python.exitCode() != 0 || fields.size() < 2) {
        return {};
    }
    return {fields[0].toDouble(), fields[1].toDouble()};
}

// ffmpeg decoding every frame of the file to nothing, run once to warm, then measured (its
// own account of its user, system and elapsed time).
Seconds Ffmpeg(const QString& path) {
    const QStringList arguments = {QStringLiteral("-hide_banner"),
                                   QStringLiteral("-nostdin"),
                                   QStringLiteral("-benchmark"),
                                   QStringLiteral("-i"),
                                   path,
                                   QStringLiteral("-f"),
                                   QStringLiteral("null"),
                                   QStringLiteral("-")};
    QString output;
    for (int run = 0; run < 2; ++run) {
        QProcess ffmpeg;
        ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
        ffmpeg.start(QStringLiteral("ffmpeg"), arguments);
        ffmpeg.waitForFinished(-1);
        if (ffmpeg.exitCode() != 0) {
            return {};
        }
        output = QString::fromUtf8(ffmpeg.readAll());
    }
    static const QRegularExpression times(
        QStringLiteral("utime=([0-9.]+)s stime=([0-9.]+)s rtime=([0-9.]+)s"));
    const QRegularExpressionMatch match = times.match(output);
    if (!match.hasMatch()) {
        return {};
    }
    return {match.captured(1).toDouble() + match.captured(2).toDouble(),
            match.captured(3).toDouble()};
}

// Rounds of every case; each case shows the medians of its rounds.
constexpr int kRounds = 3;
// The most a ratio under the background load may be, in its ratio on the quiet machine.
constexpr double kLoadedBound = 1.5;

// The rounds of one case with its peer's seconds and the ratios of the two, and for an
// import what writing its frames into fresh memory costs alone.
struct Rounds : programruns::CaseRounds {
    std::vector<Seconds> peers;
    std::vector<double> ratios;
    std::vector<Seconds> freshPages;
};

// Writing the frames an import keeps, as 24-bit pictures in BMP file images, into fresh
// memory (bench/tools/fresh-pages), with nothing else done.
Seconds FreshPages(const Case& test) {
    const qint64 frameBytes = platform::PackedDib::kFileHeaderSize +
                              platform::PackedDib::kInfoHeaderSize +
                              platform::PackedDib::RowBytes(test.width, 24) * qint64(test.height);
    QProcess writer;
    writer.start(QStringLiteral(FRESH_PAGES_PROGRAM),
                 {QString::number(frameBytes), QString::number(test.frames)});
    writer.waitForFinished(-1);
    const QStringList fields = QString::fromUtf8(writer.readAllStandardOutput()).split(' ');
    if (writer.exitCode() != 0 || fields.size() < 2) {
        return {};
    }
    return {fields[0].toDouble(), fields[1].toDouble()};
}

// Runs every case once beside its peer, adding the round's figures to the results.
void RunRound(const QString& program, const QDir& folder, const std::vector<const Case*>& chosen,
              std::map<QString, Rounds>& results) {
    for (const Case* test : chosen) {
        Rounds& result = results[QLatin1String(test->name)];
        const QString path = folder.filePath(QLatin1String(test->file));
        const std::optional<programruns::Outcome> outcome =
            programruns::RunChild(program, test->name, path);
        if (!outcome) {
            result.failed = true;
            continue;
        }
        const QString peerName = QLatin1String(test->peer);
        // A case measured against another case of the program takes that case's cost of
        // the same round.
        const Seconds peer =
            peerName == QLatin1String("pillow")   ? Pillow(path)
            : peerName == QLatin1String("ffmpeg") ? Ffmpeg(path)
            : results[peerName].costs.empty()
                ? Seconds{}
                : Seconds{results[peerName].costs.back().cpu, results[peerName].costs.back().wall};
        if (test->step == Step::Import) {
            result.freshPages.push_back(FreshPages(*test));
        }
        result.costs.push_back(outcome->cost);
        result.peers.push_back(peer);
        result.ratios.push_back(peer.cpu > 0 ? outcome->cost.cpu / peer.cpu : 0);
        result.last = *outcome;
    }
}

// The medians of a case's rounds: the program's processor and elapsed seconds, its peer's
// and the ratio.
QString Medians(const Rounds& result) {
    return QString::asprintf("%7.2f %7.2f | %7.2f %7.2f | %6.2f",
                             programruns::MedianOf(result.costs, &programruns::Cost::cpu),
                             programruns::MedianOf(result.costs, &programruns::Cost::wall),
                             programruns::MedianOf(result.peers, &Seconds::cpu),
                             programruns::MedianOf(result.peers, &Seconds::wall),
                             programruns::Median(result.ratios));
}

// For an import, the medians of writing its frames into fresh memory alone and of the ratio
// of the rest of its time to its peer's.
QString FreshPagesMedians(const Rounds& result) {
    if (result.freshPages.empty()) {
        return {};
    }
    std::vector<double> rest;
    for (size_t i = 0; i < result.costs.size() && i < result.freshPages.size(); ++i) {
        const double peer = result.peers[i].cpu;
        rest.push_back(peer > 0 ? (result.costs[i].cpu - result.freshPages[i].cpu) / peer : 0);
    }
    return QString::asprintf(" | fresh %5.2f, rest x %5.2f",
                             programruns::MedianOf(result.freshPages, &Seconds::cpu),
                             programruns::Median(rest));
}

// Runs every case and its peer in turns, in rounds: each round runs every case once, so that
// the program and its peer see nearly the same machine, and then, with BENCH_LOAD set, once
// more under that many busy processes. Prints each case with the medians of its rounds and
// the median of its rounds' ratios beside the target, and the loaded ones beside them with
// their ratio to the quiet ones.
int RunAll(const QString& program) {
    const QStringList arguments = QCoreApplication::arguments();
    const QString prefix = arguments.size() > 1 ? arguments[1] : QString();
    std::vector<const Case*> chosen;
    for (const Case& test : kCases) {
        if (QLatin1String(test.name).startsWith(prefix)) {
            chosen.push_back(&test);
        }
    }
    QDir folder(QCoreApplication::applicationDirPath());
    folder.mkpath(QStringLiteral("real-content-files"));
    folder.cd(QStringLiteral("real-content-files"));
    for (const Case* test : chosen) {
        if (!MakeFile(folder, test->file)) {
            std::printf("the files cannot be made in %s\n", qPrintable(folder.path()));
            return 2;
        }
    }
    const int load = programruns::LoadProcesses();
    std::map<QString, Rounds> quiet, loaded;
    for (int round = 1; round <= kRounds; ++round) {
        std::printf("round %d of %d\n", round, kRounds);
        std::fflush(stdout);
        RunRound(program, folder, chosen, quiet);
        if (load > 0) {
            const programruns::BackgroundLoad background(QStringLiteral(BUSY_LOAD_PROGRAM), load);
            if (!background.Running(load)) {
                std::printf("the background load cannot be started\n");
                return 2;
            }
            RunRound(program, folder, chosen, loaded);
        }
    }
    std::printf("medians of %d rounds; x cpu: the median of the rounds' processor-time ratios\n",
                kRounds);
    if (load > 0) {
        std::printf("loaded: under %d busy processes (bench/tools/busy-load.cpp); x quiet: the "
                    "loaded x cpu over the quiet one, at most %.1f\n",
                    load, kLoadedBound);
    }
    std::printf("%-30s %8s %8s | %-17s | %7s %7s | %7s %7s | %6s %6s", "case", "x peak", "x held",
                "compared with", "cpu s", "wall s", "peer s", "wall s", "x cpu", "target");
    if (load > 0) {
        std::printf(" || loaded: %7s %7s | %7s %7s | %6s %7s", "cpu s", "wall s", "peer s",
                    "wall s", "x cpu", "x quiet");
    }
    std::printf("   outcome\n");
    int failures = 0;
    for (const Case* test : chosen) {
        const Rounds& result = quiet[QLatin1String(test->name)];
        const Rounds* underLoad = load > 0 ? &loaded[QLatin1String(test->name)] : nullptr;
        if (result.failed || (underLoad && underLoad->failed)) {
            std::printf("%-30s failed\n", test->name);
            ++failures;
            continue;
        }
        // Memory against the picture's RGB32 bytes, or an import's against its frames'
        // pixels at three bytes a pixel.
        const double pixelsMb = double(test->width) * test->height * test->frames / (1 << 20);
        const double unit = test->step == Step::Import ? 3 * pixelsMb : 4 * pixelsMb;
        const double ratio = programruns::Median(result.ratios);
        bool over = programruns::MedianOf(result.peers, &Seconds::cpu) <= 0 || ratio > test->target;
        std::printf("%-30s %8.2f %8.2f | %-17s | %s %6.2f", test->name,
                    programruns::MedianOf(result.costs, &programruns::Cost::peakMb) / unit,
                    programruns::MedianOf(result.costs, &programruns::Cost::heldMb) / unit,
                    qPrintable(QLatin1String(test->peer).left(17)), qPrintable(Medians(result)),
                    test->target);
        std::printf("%s", qPrintable(FreshPagesMedians(result)));
        if (underLoad) {
            const double slower = ratio > 0 ? programruns::Median(underLoad->ratios) / ratio : 0;
            over = over || slower <= 0 || slower > kLoadedBound;
            std::printf(" || loaded: %s %7.2f%s", qPrintable(Medians(*underLoad)), slower,
                        qPrintable(FreshPagesMedians(*underLoad)));
        }
        std::printf("   %s%s\n", over ? "OVER: " : "",
                    qPrintable(result.last.Describe().left(140)));
    }
    std::fflush(stdout);
    // Ratios to peers on a shared machine are reported, not judged: the run fails only when
    // a case could not run.
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    return programruns::Main(argc, argv, kCases, RunAll, RunCase);
}
