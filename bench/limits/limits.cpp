// The worst inputs at the program's limits, each through the entry point a user reaches:
// the image tool inserting a picture file (which also imports the further images of an
// animated GIF as frames) and Paste of a bitmap on the page. Every case runs in a process
// of its own with the real application and main window on the offscreen platform, and
// prints the seconds it took and the most memory it held above what the program held
// before, until the input was accepted or refused. The seconds are those of the processor
// (user and system) beside the elapsed ones, which a busy machine stretches. The program
// fails when a case takes more than 5 seconds of the processor or 1 GiB.
//
//   limits            every case, one line each
//   limits NAME       one case (what the first form runs in each child process)

#include "app/MainFrame.h"
#include "app/Orvex.h"
#include "app/OrvexApp.h"
#include "app/Page.h"
#include "app/PageView.h"
#include "objects/DrawingTools.h"
#include "platform/PromptService.h"
#include "platform/Serializable.h"
#include "platform/Settings.h"
#include "platform/imagekit/ImageLimits.h"
#include "support/WorstCases.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sys/resource.h>

namespace {

namespace kit = platform::imagekit;

constexpr double kMaxSeconds = 5.0;
constexpr double kMaxMegabytes = 1024.0;

enum class Entry { ImageTool, Paste };

struct Case {
    const char* name;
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

QList<Case> Cases() {
    using namespace worstcase;
    const int square = SquareSide();
    return {
        {"gif-one-image-at-limit", Entry::ImageTool, "gif",
         [] { return LzwBombGif(WideWidth(), WideHeight(), 1); }},
        {"gif-16384x16384", Entry::ImageTool, "gif", [] { return LzwBombGif(16384, 16384, 1); }},
        {"gif-16-images-at-limit", Entry::ImageTool, "gif",
         [] { return LzwBombGif(WideWidth(), WideHeight(), 16); }},
        {"gif-1-then-999-tiny", Entry::ImageTool, "gif", [] { return TinyFrameGif(1, 999); }},
        {"gif-2048-then-999-tiny", Entry::ImageTool, "gif", [] { return TinyFrameGif(2048, 999); }},
        {"gif-square-then-999-tiny", Entry::ImageTool, "gif",
         [square] { return TinyFrameGif(square, 999); }},
        {"png-at-limit", Entry::ImageTool, "png",
         [square] { return OneColourPng(square, square); }},
        {"wmf-13-rects-at-limit", Entry::ImageTool, "wmf",
         [square] { return RectangleMetafile(square, 13); }},
        {"wmf-250-rects-at-limit", Entry::ImageTool, "wmf",
         [square] { return RectangleMetafile(square, 250); }},
        {"wmf-250-rects-16384", Entry::ImageTool, "wmf",
         [] { return RectangleMetafile(16384, 250); }},
        {"jpeg-13-scans-at-limit", Entry::ImageTool, "jpg",
         [square] { return EmptyScansJpeg(square, 13); }},
        {"jpeg-990-scans-at-limit", Entry::ImageTool, "jpg",
         [square] { return EmptyScansJpeg(square, 990); }},
        {"jpeg-990-scans-16384", Entry::ImageTool, "jpg",
         [] { return EmptyScansJpeg(16384, 990); }},
        {"paste-rle-bitmap-at-limit", Entry::Paste, "bmp",
         [] { return RleBitmap(WideWidth(), WideHeight()); }},
    };
}

// Answers every question as a user who wants nothing more: OK, No; remembers the last
// message.
class Answers : public platform::PromptService {
public:
    int MessageBox(const QString& text, const QString&, unsigned flags) override {
        last = text.simplified();
        return (flags & platform::MB_TYPEMASK) == platform::MB_YESNO ? platform::IDNO
                                                                     : platform::IDOK;
    }
    std::optional<QString> GetOpenFileName(const platform::FileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<QString> GetSaveFileName(const platform::FileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<QString> BrowseForFolder(const QString&, const QString&) override {
        return std::nullopt;
    }
    platform::Choice<platform::COLORREF> ChooseColor(platform::COLORREF, bool) override {
        return {};
    }
    platform::Choice<platform::LogFont> ChooseFont(const platform::LogFont&, bool,
                                                   const FontApply&) override {
        return {};
    }
    QString last;
};

// Kilobytes of the status line of /proc/self/status.
double StatusKb(const char* field) {
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith(field)) {
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').front().toDouble();
        }
    }
    return 0;
}

// Seconds of the processor the program has used, user and system.
double ProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Lowers the peak of the resident memory to what is resident now.
void ResetPeak() {
    QFile file(QStringLiteral("/proc/self/clear_refs"));
    if (file.open(QIODevice::WriteOnly)) {
        file.write("5");
    }
}

int RunCase(const Case& test, QApplication& application) {
    platform::RegisterArchivedClasses();
    platform::Settings::SetValue(QStringLiteral("Options"), QStringLiteral("IsNotFirstTime400"), 1);
    clsOrvexApp orvex;
    if (!orvex.InitInstance({})) {
        return 2;
    }
    Answers answers;
    platform::PromptService::Install(&answers);
    for (int round = 0; round < 20; ++round) {
        application.processEvents();
    }
    clsMainFrame* main = GetMainFrame();
    clsPageView* view = main ? main->ActivePageView() : nullptr;
    clsOrvex* animation = main ? main->ActiveDocument() : nullptr;
    if (!view || !animation) {
        return 2;
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("case.") + test.extension);
    {
        const QByteArray bytes = test.make();
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            return 2;
        }
    }
    if (test.entry == Entry::Paste) {
        auto* data = new QMimeData;
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        data->setData(QStringLiteral("image/bmp"), file.readAll());
        QGuiApplication::clipboard()->setMimeData(data);
    }
    const int framesBefore = animation->GetFrameCount();
    const double before = StatusKb("VmRSS:");
    ResetPeak();
    const double processorBefore = ProcessorSeconds();
    QElapsedTimer timer;
    timer.start();
    if (test.entry == Entry::Paste) {
        view->PasteFromClipboard();
    } else {
        view->InsertObjectAt(10, 10, kToolImage, path);
    }
    const double elapsed = double(timer.nsecsElapsed()) / 1e9;
    const double seconds = ProcessorSeconds() - processorBefore;
    const double peak = (StatusKb("VmHWM:") - before) / 1024;
    clsPage* frame = animation->GetFrame(animation->GetCurrentIndex());
    const int objects = frame ? frame->GetObjects().GetSize() : 0;
    std::printf("%-28s %7.2f %7.2f %8.0f   objects %d, frames added %d%s%s\n", test.name, seconds,
                elapsed, peak, objects, animation->GetFrameCount() - framesBefore,
                answers.last.isEmpty() ? "" : ": ", qPrintable(answers.last.left(110)));
    std::fflush(stdout);
    platform::PromptService::Install(nullptr);
    return seconds <= kMaxSeconds && peak <= kMaxMegabytes ? 0 : 1;
}

// Runs every case in a child process with a home folder of its own; fails when one of them
// passes a limit or cannot run.
int RunAll(const QString& program) {
    std::printf("%-28s %7s %7s %8s   outcome\n", "case", "cpu s", "wall s", "peak MB");
    std::fflush(stdout);
    int failures = 0;
    for (const Case& test : Cases()) {
        QTemporaryDir home;
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           home.filePath(QStringLiteral(".config")));
        environment.insert(QStringLiteral("TMPDIR"), home.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(program, {QString::fromLatin1(test.name)});
        child.waitForFinished(-1);
        if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            std::printf("%-28s failed (exit %d)\n", test.name, child.exitCode());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        QCoreApplication application(argc, argv);
        return RunAll(QCoreApplication::applicationFilePath());
    }
    QApplication application(argc, argv);
    for (const Case& test : Cases()) {
        if (qstrcmp(test.name, argv[1]) == 0) {
            return RunCase(test, application);
        }
    }
    std::fprintf(stderr, "no case %s\n", argv[1]);
    return 2;
}
