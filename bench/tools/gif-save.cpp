// gif-save [--threads N] DOC.qlr OUT.gif [FRAME...]: Save as GIF as the program runs it.
// The program starts on the offscreen platform with settings of its own in a temporary
// folder and opens DOC.qlr; when DOC.qlr does not exist it is made first from the picture
// files, one frame each with an image object at the top left, in an animation of the first
// picture's size. Then the animation is written to OUT.gif by the document's Save as GIF
// driver (the frame view renders each frame; the frames are reduced, encoded and written
// by the program), with the thread pool at N threads (by default one a processor). Prints
// the processor seconds Save as GIF took on the program's own thread (rendering, events,
// writing) and on the other threads (reduction and encoding), then the seconds it took.

#include "../ProcessorTime.h"
#include "BenchProgram.h"

#include "app/MainFrame.h"
#include "app/Orvex.h"
#include "app/OrvexApp.h"
#include "app/PageView.h"
#include "app/gif/WorkerPool.h"
#include "objects/DrawingTools.h"
#include "platform/SaveFile.h"
#include "platform/Serializable.h"
#include "platform/StderrPrompts.h"

#include <QApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QStringList>
#include <chrono>
#include <cstdio>

namespace {

// The animation of the pictures, saved at the path; false when a picture or the file fails.
bool MakeAnimation(clsOrvexApp& app, const QString& path, const QStringList& pictures) {
    if (!app.NewAnimation()) {
        return false;
    }
    clsOrvex* animation = app.MainFrame()->ActiveDocument();
    clsLumenView* view = app.MainFrame()->ActivePageView();
    if (!animation || !view) {
        return false;
    }
    view->InsertObjectAt(0, 0, kToolImage, pictures.first());
    for (qsizetype i = 1; i < pictures.size(); ++i) {
        if (!animation->AddImportedFrame(pictures[i], true, false)) {
            return false;
        }
    }
    if (animation->GetFrameCount() != int(pictures.size()) || !animation->OnSaveDocument(path)) {
        return false;
    }
    animation->SetModifiedFlag(false);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    platform::IgnoreFileSizeSignal();
    const bench::OwnSettings settings;
    QApplication application(argc, argv);
    platform::StderrPrompts prompts;
    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() >= 2 && arguments[0] == QStringLiteral("--threads")) {
        clsWorkerPool::Program().SetMaxThreads(arguments[1].toInt());
        arguments = arguments.mid(2);
    }
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: gif-save [--threads N] DOC.qlr OUT.gif [FRAME...]\n");
        return 2;
    }
    const QString document = QFileInfo(arguments.takeFirst()).absoluteFilePath();
    const QString out = QFileInfo(arguments.takeFirst()).absoluteFilePath();
    const bool make = !QFileInfo::exists(document);
    if (make && arguments.isEmpty()) {
        std::fprintf(stderr, "%s: no such file and no pictures to make it of\n",
                     qPrintable(document));
        return 2;
    }

    platform::RegisterArchivedClasses();
    bench::StoreOption("IsNotFirstTime400", 1);
    if (make) {
        const QSize size = QImageReader(arguments.first()).size();
        bench::StoreOption("PageSizeX", size.width());
        bench::StoreOption("PageSizeY", size.height());
        // Image objects show their pictures as they are.
        bench::StoreOption("DfltOpacity", 100);
    }
    clsOrvexApp app;
    if (!app.InitInstance({}) || (make && !MakeAnimation(app, document, arguments))) {
        std::fprintf(stderr, "%s: not made\n", qPrintable(document));
        return 1;
    }
    if (!app.OpenAnimationFile(document)) {
        std::fprintf(stderr, "%s: not opened\n", qPrintable(document));
        return 1;
    }
    QApplication::processEvents();
    clsOrvex* animation = app.MainFrame()->ActiveDocument();
    const double threadStart = bench::ProcessorSeconds(CLOCK_THREAD_CPUTIME_ID);
    const double processStart = bench::ProcessorSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const auto start = std::chrono::steady_clock::now();
    const bool written = animation && animation->SaveAnimationAsGif(out);
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    const double own = bench::ProcessorSeconds(CLOCK_THREAD_CPUTIME_ID) - threadStart;
    const double all = bench::ProcessorSeconds(CLOCK_PROCESS_CPUTIME_ID) - processStart;
    if (!written) {
        std::fprintf(stderr, "%s: not written\n", qPrintable(out));
        return 1;
    }
    std::printf("processor seconds: program thread %.3f, other threads %.3f\n", own, all - own);
    std::printf("%.3f\n", seconds.count());
    animation->SetModifiedFlag(false);
    app.CloseOpenAnimation();
    return 0;
}
