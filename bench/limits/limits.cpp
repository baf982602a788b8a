// The worst inputs at the program's limits, each through the entry point a user reaches,
// beside the real input of its kind in the same run: a single picture (the image tool
// inserting a picture file, Paste of a bitmap) beside the insert of a 48 Mpx photograph, a
// progressive JPEG beside the photograph written progressively, a PNG of 16 bits a sample
// beside the photograph written so, and an import of a GIF file's frames beside the import
// of a 1000-frame 640 x 480 clip. Every
// case runs in a process of its own with the real application and main window on the
// offscreen platform, warmed by a small insert first, and prints the processor seconds
// (user and system) beside the elapsed ones, which a busy machine stretches, and the most
// memory it held above what the program held before, until the input was accepted or
// refused and the view was painted. Every case runs in each of three rounds, quietly and,
// with BENCH_LOAD set, again under that many busy processes, and the program fails when the
// median of a worst case's rounds takes more than 1.5 times the processor time or the peak
// memory of the real case of its kind in the same round and conditions.
//
//   limits                 every case, one line each
//   limits PREFIX          the cases whose names start with it, beside the real cases of
//                          their kinds
//   limits NAME FILE       one case on its file (what the first form runs in each child)

#include "../ProgramRuns.h"

#include "platform/imagekit/ImageLimits.h"
#include "support/Giflib.h"
#include "support/JpegWriter.h"
#include "support/RealContent.h"
#include "support/WorstCases.h"

#include <QBuffer>
#include <QDataStream>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

namespace {

namespace kit = platform::imagekit;

constexpr double kMaxRatio = 1.5;
// Rounds of every case; a case is judged by the median of its rounds' ratios.
constexpr int kRounds = 3;

// The kinds of input, each judged against the real case of its kind: a single picture against
// a 48 Mpx photograph as cameras write it; a progressive JPEG against the photograph written
// progressively, as tools for the web write it; a PNG of 16 bits a sample against the
// photograph as raw converters write it; an import against a 1000-frame clip.
enum class Kind { Picture, ProgressiveJpeg, DeepPng, Import };
enum class Entry { ImageTool, Paste };

struct Case {
    const char* name;
    Kind kind;
    bool real; // the real case its kind's worst cases are measured against
    Entry entry;
    const char* extension;
    std::function<QByteArray()> make;
};

int SquareSide() {
    return int(std::sqrt(double(kit::ImageLimits().maxPixels)));
}

int WideWidth() {
    return int(kit::ImageLimits().maxSide);
}

int WideHeight() {
    const kit::ImageLimits limits;
    return int(limits.maxPixels / limits.maxSide);
}

// A 8-bit RLE bitmap file of the size: runs of 255 pixels of colour 1, row by row.
QByteArray RleBitmap(int width, int height) {
    QByteArray rows;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; x += 255) {
            rows.append(char(std::min(255, width - x)));
            rows.append(char(1));
        }
        rows.append(char(0));
        rows.append(char(0));
    }
    rows.append(char(0));
    rows.append(char(1));
    QByteArray out;
    QDataStream stream(&out, QIODevice::WriteOnly);
    stream.setByteOrder(QDataStream::LittleEndian);
    const quint32 offset = 14 + 40 + 8;
    stream.writeRawData("BM", 2);
    stream << quint32(offset + rows.size()) << quint32(0) << offset;
    stream << quint32(40) << qint32(width) << qint32(height) << quint16(1) << quint16(8)
           << quint32(1) << quint32(rows.size()) << quint32(0) << quint32(0) << quint32(2)
           << quint32(0);
    stream << quint32(0x00FFFFFF) << quint32(0x000000FF);
    stream.writeRawData(rows.constData(), int(rows.size()));
    return out;
}

// A PNG file of one colour of the size: a few kilobytes of zlib data.
QByteArray OneColourPng(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(qRgb(0, 128, 255));
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG", 9);
    return out;
}

// The picture as a PNG file of 16 bits a sample, as raw converters write photographs.
QByteArray DeepPng(const QImage& picture) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    picture.convertToFormat(QImage::Format_RGBX64).save(&buffer, "PNG");
    return out;
}

// A picture of one colour of the size, as the crafted JPEG files hold.
QImage OneColour(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(qRgb(0, 128, 255));
    return picture;
}

QList<Case> Cases() {
    using namespace worstcase;
    using testsupport::JpegColours;
    using testsupport::WriteJpeg;
    const int square = SquareSide();
    const int wide = WideWidth(), low = WideHeight();
    return {
        {"real-jpeg-48mpx", Kind::Picture, true, Entry::ImageTool, "jpg",
         [] { return testsupport::WriteJpeg(realcontent::Photo(8000, 6000), false); }},
        {"gif-one-image-at-limit", Kind::Picture, false, Entry::ImageTool, "gif",
         [=] { return LzwBombGif(wide, low, 1); }},
        {"gif-16384x16384", Kind::Picture, false, Entry::ImageTool, "gif",
         [] { return LzwBombGif(16384, 16384, 1); }},
        {"png-at-limit", Kind::Picture, false, Entry::ImageTool, "png",
         [=] { return OneColourPng(square, square); }},
        {"wmf-2-rects-at-limit", Kind::Picture, false, Entry::ImageTool, "wmf",
         [=] { return RectangleMetafile(square, 2); }},
        {"wmf-250-rects-at-limit", Kind::Picture, false, Entry::ImageTool, "wmf",
         [=] { return RectangleMetafile(square, 250); }},
        {"wmf-250-rects-16384", Kind::Picture, false, Entry::ImageTool, "wmf",
         [] { return RectangleMetafile(16384, 250); }},
        {"jpeg-14-scans-at-limit", Kind::Picture, false, Entry::ImageTool, "jpg",
         [=] { return EmptyScansJpeg(square, 14); }},
        {"jpeg-990-scans-at-limit", Kind::Picture, false, Entry::ImageTool, "jpg",
         [=] { return EmptyScansJpeg(square, 990); }},
        {"jpeg-990-scans-16384", Kind::Picture, false, Entry::ImageTool, "jpg",
         [] { return EmptyScansJpeg(16384, 990); }},
        {"emf-5m-two-point-polygons", Kind::Picture, false, Entry::ImageTool, "emf",
         [] { return TwoPointPolygonsEmf(1024, 1, 5 << 20, 1023); }},
        {"emf-1m-points-at-limit", Kind::Picture, false, Entry::ImageTool, "emf",
         [=] { return TwoPointPolygonsEmf(square, 1000, 500, 1); }},
        {"emf-long-lines-at-limit", Kind::Picture, false, Entry::ImageTool, "emf",
         [=] { return TwoPointPolygonsEmf(square, 1000, 20, square - 1); }},
        {"wmf-2304-fonts-at-limit", Kind::Picture, false, Entry::ImageTool, "wmf",
         [=] { return FontsMetafile(square, 20000); }},
        {"wmf-4-pattern-brushes-4096", Kind::Picture, false, Entry::ImageTool, "wmf",
         [] { return PatternBrushMetafile(1024, 4096, 4); }},
        {"wmf-polypolygon-64mb", Kind::Picture, false, Entry::ImageTool, "wmf",
         [] { return PolyPolygonMetafile(1024, 256, 65535); }},
        {"wmf-polypolygon-256mib", Kind::Picture, false, Entry::ImageTool, "wmf",
         [] { return PolyPolygonMetafile(1024, 1023, 65535); }},
        {"wmf-4-pattern-brushes-8192", Kind::Picture, false, Entry::ImageTool, "wmf",
         [=] { return PatternBrushMetafile(1024, square, 4); }},
        {"wmf-text-off-picture", Kind::Picture, false, Entry::ImageTool, "wmf",
         [] { return OffPictureTextMetafile(1024, 100000, 100, 200); }},
        {"wmf-text-off-picture-at-limit", Kind::Picture, false, Entry::ImageTool, "wmf",
         [=] { return OffPictureTextMetafile(square, 100000, 100, 16); }},
        {"paste-rle-bitmap-at-limit", Kind::Picture, false, Entry::Paste, "bmp",
         [=] { return RleBitmap(wide, low); }},
        {"real-progressive-jpeg-48mpx", Kind::ProgressiveJpeg, true, Entry::ImageTool, "jpg",
         [] { return WriteJpeg(realcontent::Photo(8000, 6000), false, true); }},
        {"jpeg-progressive-at-limit", Kind::ProgressiveJpeg, false, Entry::ImageTool, "jpg",
         [=] { return WriteJpeg(OneColour(square, square), false, true); }},
        {"jpeg-progressive-444-at-limit", Kind::ProgressiveJpeg, false, Entry::ImageTool, "jpg",
         [=] { return WriteJpeg(OneColour(square, square), JpegColours::FullColour, true); }},
        {"jpeg-progressive-cmyk-48mpx", Kind::ProgressiveJpeg, false, Entry::ImageTool, "jpg",
         [] { return WriteJpeg(OneColour(8000, 6000), JpegColours::Cmyk, true); }},
        {"jpeg-progressive-cmyk-at-limit", Kind::ProgressiveJpeg, false, Entry::ImageTool, "jpg",
         [=] { return WriteJpeg(OneColour(square, square), JpegColours::Cmyk, true); }},
        {"jpeg-progressive-444-at-memory", Kind::ProgressiveJpeg, false, Entry::ImageTool, "jpg",
         [] { return WriteJpeg(OneColour(7200, 7200), JpegColours::FullColour, true); }},
        {"jpeg-progressive-cmyk-at-memory", Kind::ProgressiveJpeg, false, Entry::ImageTool, "jpg",
         [] { return WriteJpeg(OneColour(6256, 6256), JpegColours::Cmyk, true); }},
        {"real-png-16-bit-48mpx", Kind::DeepPng, true, Entry::ImageTool, "png",
         [] { return DeepPng(realcontent::Photo(8000, 6000)); }},
        {"png-16-bit-interlaced-at-limit", Kind::DeepPng, false, Entry::ImageTool, "png",
         [=] { return InterlacedPng16(square, square); }},
        {"real-gif-1000x640x480", Kind::Import, true, Entry::ImageTool, "gif",
         [] { return testsupport::WriteWithGiflib(realcontent::Clip(640, 480, 1000)); }},
        {"gif-16-images-at-limit", Kind::Import, false, Entry::ImageTool, "gif",
         [=] { return LzwBombGif(wide, low, 16); }},
        {"gif-1-then-999-tiny", Kind::Import, false, Entry::ImageTool, "gif",
         [] { return TinyFrameGif(1, 999); }},
        {"gif-1-then-9999-tiny", Kind::Import, false, Entry::ImageTool, "gif",
         [] { return TinyFrameGif(1, 9999); }},
        {"gif-2048-then-999-tiny", Kind::Import, false, Entry::ImageTool, "gif",
         [] { return TinyFrameGif(2048, 999); }},
        {"gif-4096-then-999-tiny", Kind::Import, false, Entry::ImageTool, "gif",
         [] { return TinyFrameGif(4096, 999); }},
        {"gif-square-then-999-tiny", Kind::Import, false, Entry::ImageTool, "gif",
         [=] { return TinyFrameGif(square, 999); }},
        {"gif-8x8-then-20-at-limit", Kind::Import, false, Entry::ImageTool, "gif",
         [=] { return LargeImagesOnSmallScreenGif(8, wide, low, 20); }},
        {"gif-4096-then-30-truncated", Kind::Import, false, Entry::ImageTool, "gif",
         [] { return TruncatedFramesGif(4096, 30); }},
        {"gif-square-then-30-truncated", Kind::Import, false, Entry::ImageTool, "gif",
         [=] { return TruncatedFramesGif(square, 30); }},
        {"gif-31-square-never-clearing", Kind::Import, false, Entry::ImageTool, "gif",
         [=] { return NeverClearingGif(square, 31); }},
        {"gif-900-empty-square", Kind::Import, false, Entry::ImageTool, "gif",
         [=] { return EmptyImagesGif(square, square, 900, false); }},
        {"gif-900-empty-at-limit", Kind::Import, false, Entry::ImageTool, "gif",
         [=] { return EmptyImagesGif(wide, low, 900, false); }},
        {"gif-28-empty-interlaced-square", Kind::Import, false, Entry::ImageTool, "gif",
         [=] { return EmptyImagesGif(square, square, 28, true); }},
    };
}

// The child: the program warmed by inserting a small photograph, then the case's file
// inserted or pasted into a new frame and the view painted.
int RunCase(const Case& test, const QString& path, QApplication& application) {
    programruns::Program program(application);
    clsPageView* view = program.View();
    if (!view) {
        return 2;
    }
    if (test.entry == Entry::Paste) {
        programruns::CopyBitmapFile(path);
    }
    const int framesBefore = program.Animation()->GetFrameCount();
    programruns::Outcome outcome;
    outcome.cost = programruns::Measure([&] {
        if (test.entry == Entry::Paste) {
            view->PasteFromClipboard();
        } else {
            view->InsertObjectAt(10, 10, kToolImage, path);
        }
        view->viewport()->repaint();
    });
    outcome.objects = program.Objects();
    outcome.framesAdded = program.Animation()->GetFrameCount() - framesBefore;
    outcome.messages = program.answers.count;
    outcome.lastMessage = program.answers.last;
    outcome.Print();
    return 0;
}

// What the rounds of one case gave, with its ratios to the real case of its kind.
struct Rounds : programruns::CaseRounds {
    std::vector<double> cpuRatios;
    std::vector<double> peakRatios;
};

// One round: every case once, in a child process on a file written beforehand, so that a
// worst case and the real case of its kind see nearly the same machine. False when a file
// cannot be written.
bool RunRound(const QString& program, const QList<Case>& cases, const QTemporaryDir& files,
              std::vector<Rounds>& results) {
    std::map<Kind, programruns::Cost> realCases;
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const Case& test = cases[i];
        Rounds& result = results[size_t(i)];
        const QString path = files.filePath(QLatin1String(test.name) + QLatin1Char('.') +
                                            QLatin1String(test.extension));
        if (!programruns::WriteFile(path, test.make())) {
            std::printf("%-30s cannot write its file\n", test.name);
            return false;
        }
        const std::optional<programruns::Outcome> outcome =
            programruns::RunChild(program, test.name, path);
        QFile::remove(path);
        if (!outcome) {
            result.failed = true;
            continue;
        }
        const programruns::Cost& cost = outcome->cost;
        if (test.real) {
            realCases[test.kind] = cost;
        }
        const programruns::Cost& real = realCases[test.kind];
        result.costs.push_back(cost);
        result.cpuRatios.push_back(real.cpu > 0 ? cost.cpu / real.cpu : 0);
        result.peakRatios.push_back(real.peakMb > 0 ? cost.peakMb / real.peakMb : 0);
        result.last = *outcome;
    }
    return true;
}

// Prints each case with the medians of its costs and of its rounds' ratios to the real case
// of its kind; gives the number of worst cases beyond the limit or that failed.
int Report(const QList<Case>& cases, const std::vector<Rounds>& results) {
    std::printf("%-30s %7s %7s %8s %6s %6s   outcome\n", "case", "cpu s", "wall s", "peak MB",
                "x cpu", "x peak");
    int failures = 0;
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const Case& test = cases[i];
        const Rounds& result = results[size_t(i)];
        if (result.failed) {
            std::printf("%-30s failed\n", test.name);
            ++failures;
            continue;
        }
        const auto median = [&](double programruns::Cost::*field) {
            return programruns::MedianOf(result.costs, field);
        };
        const double cpuRatio = programruns::Median(result.cpuRatios);
        const double peakRatio = programruns::Median(result.peakRatios);
        const bool over = !test.real && (cpuRatio > kMaxRatio || peakRatio > kMaxRatio);
        failures += over ? 1 : 0;
        std::printf("%-30s %7.2f %7.2f %8.0f %6.2f %6.2f   %s%s\n", test.name,
                    median(&programruns::Cost::cpu), median(&programruns::Cost::wall),
                    median(&programruns::Cost::peakMb), cpuRatio, peakRatio, over ? "OVER: " : "",
                    qPrintable(result.last.Describe().left(160)));
    }
    std::fflush(stdout);
    return failures;
}

// The cases whose names start with the program's argument, if it has one, and the real case
// of each of their kinds, in their order.
QList<Case> Chosen(const QList<Case>& cases) {
    const QStringList arguments = QCoreApplication::arguments();
    const QString prefix = arguments.size() > 1 ? arguments[1] : QString();
    std::set<Kind> kinds;
    for (const Case& test : cases) {
        if (QLatin1String(test.name).startsWith(prefix)) {
            kinds.insert(test.kind);
        }
    }
    QList<Case> chosen;
    for (const Case& test : cases) {
        if (QLatin1String(test.name).startsWith(prefix) || (test.real && kinds.count(test.kind))) {
            chosen.push_back(test);
        }
    }
    return chosen;
}

// Runs every case in rounds, quietly and, with BENCH_LOAD busy processes, again under that
// load in the same round; prints both tables and fails when a worst case's median ratio is
// beyond the limit in either.
int RunAll(const QString& program) {
    QTemporaryDir files;
    const QList<Case> cases = Chosen(Cases());
    const int load = programruns::LoadProcesses();
    std::vector<Rounds> quiet(size_t(cases.size())), loaded(size_t(cases.size()));
    for (int round = 1; round <= kRounds; ++round) {
        std::printf("round %d of %d\n", round, kRounds);
        std::fflush(stdout);
        if (!RunRound(program, cases, files, quiet)) {
            return 2;
        }
        if (load > 0) {
            const programruns::BackgroundLoad background(QStringLiteral(BUSY_LOAD_PROGRAM), load);
            if (!background.Running(load)) {
                std::printf("the background load cannot be started\n");
                return 2;
            }
            if (!RunRound(program, cases, files, loaded)) {
                return 2;
            }
        }
    }
    std::printf("medians of %d rounds; x cpu and x peak: the rounds' ratios to the real case of "
                "the kind\n",
                kRounds);
    int failures = Report(cases, quiet);
    if (load > 0) {
        std::printf("loaded: under %d busy processes (bench/tools/busy-load.cpp)\n", load);
        failures += Report(cases, loaded);
    }
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    return programruns::Main(argc, argv, Cases(), RunAll, RunCase);
}
