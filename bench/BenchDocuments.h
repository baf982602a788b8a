#pragma once
// The animations the document benchmarks open, save and hold, and the program around them:
// the real main window (frame view and navigator) on the offscreen platform, with the
// settings of a temporary home.

#include "app/BirdsEye.h"
#include "app/MainFrame.h"
#include "app/Orvex.h"
#include "app/OrvexApp.h"
#include "app/Page.h"
#include "app/PageView.h"
#include "objects/BitmapObj.h"
#include "objects/PolyLineObj.h"
#include "objects/RectObj.h"
#include "objects/TextObj.h"
#include "platform/Serializable.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

namespace benchdocs {

// The application object of the run, made once: a temporary home, the offscreen platform.
inline void EnsureApplication() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance()) {
        return;
    }
    static QTemporaryDir home;
    const QByteArray root = home.path().toLocal8Bit();
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CACHE_HOME", root + "/cache");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: a static one would be destroyed after Qt's own statics at exit, and
    // the process would crash on its way out.
    new QApplication(argc, argv);
    platform::RegisterArchivedClasses();
}

// The program with its main window, the Frame List shown, and a new animation; the options a
// user has after the first run (no backups, frames of the given size).
class Program {
public:
    Program(int width, int height) {
        EnsureApplication();
        QCoreApplication::setOrganizationName(QStringLiteral("Orlend-soft"));
        QCoreApplication::setApplicationName(QStringLiteral("Quillaret"));
        const QString options = QStringLiteral("Options");
        platform::Settings::SetValue(options, QStringLiteral("IsNotFirstTime400"), 1);
        platform::Settings::SetValue(options, QStringLiteral("Backup"), 0);
        platform::Settings::SetValue(options, QStringLiteral("PageSizeX"), width);
        platform::Settings::SetValue(options, QStringLiteral("PageSizeY"), height);
        m_app = std::make_unique<clsOrvexApp>();
        m_app->InitInstance({});
        Main()->OnViewFrameList();
        Settle();
    }
    ~Program() {
        if (clsMainFrame* main = Main()) {
            main->ActiveDocument()->SetModifiedFlag(false);
            main->close();
        }
        QApplication::processEvents();
    }

    clsOrvexApp& App() { return *m_app; }
    clsMainFrame* Main() const { return GetMainFrame(); }
    clsOrvex* Document() const { return Main()->ActiveDocument(); }

    // Opens the file as the File menu does, then what the program does a moment later (the
    // frame list refilled, frame 0 shown), and paints the frame view and the navigator.
    bool Open(const QString& path) {
        if (!m_app->OpenAnimationFile(path)) {
            return false;
        }
        clsOrvex* document = Document();
        document->RefreshFrameList(false, true, true);
        document->SetCurrentFrame(0);
        PaintWindows();
        return true;
    }
    void PaintWindows() {
        Main()->ActivePageView()->viewport()->repaint();
        Main()->GetNavigator()->viewport()->repaint();
    }
    // Lets the timers and posted events of the last command run out.
    static void Settle() {
        QEventLoop loop;
        QTimer::singleShot(2 * clsMainFrame::kFirstFrameDelayMs, &loop, &QEventLoop::quit);
        loop.exec();
    }

private:
    std::unique_ptr<clsOrvexApp> m_app;
};

// Smooth shades, a different one in each frame.
inline QImage FramePicture(int width, int height, int frame) {
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            line[x] = qRgb((x + frame * 7) & 0xFF, (y + frame * 3) & 0xFF, (x + y) / 4 & 0xFF);
        }
    }
    return picture;
}

// An animation of the frame count and size, saved without a main window (before the
// program of a benchmark starts); each frame gets its objects from the function.
template <typename Fill>
void SaveAnimation(const QString& path, int frames, int width, int height, Fill fill) {
    EnsureApplication();
    clsOrvexApp maker;
    maker.Options().PageSizeX = width;
    maker.Options().PageSizeY = height;
    clsOrvex animation;
    animation.ResetFrames(true);
    for (int i = 1; i < frames; ++i) {
        animation.AddFrame(false, false);
    }
    for (int i = 0; i < frames; ++i) {
        fill(*animation.GetFrame(i), i);
    }
    animation.OnSaveDocument(path);
}

// Each frame a rectangle, a text and a polyline.
inline void SaveSmallObjects(const QString& path, int frames) {
    SaveAnimation(path, frames, 320, 240, [](clsPage& frame, int i) {
        const platform::Rect box(10 + i % 50, 10, 110, 60);
        auto rect = std::make_unique<clsRectObj>();
        rect->InitNew(nullptr, &box, false);
        auto text = std::make_unique<clsTextObj>();
        text->InitNew(nullptr, &box, false);
        text->m_text = QStringLiteral("Frame text %1").arg(i);
        auto line = std::make_unique<clsPolyLineObj>();
        line->InitNew(nullptr, &box, false);
        line->SetVertices({{10, 10}, {60, 10 + i % 30}, {60, 40}, {20, 50}});
        frame.GetObjects().Add(std::move(rect));
        frame.GetObjects().Add(std::move(text));
        frame.GetObjects().Add(std::move(line));
    });
}

// Each frame one image object of the size, covering the frame.
inline void SaveImages(const QString& path, int frames, int width, int height) {
    SaveAnimation(path, frames, width, height, [width, height](clsPage& frame, int i) {
        const platform::Rect box(0, 0, width, height);
        auto image = std::make_unique<clsBitmapObj>();
        image->InitNew(nullptr, &box, false);
        image->Picture().CreateFromBitmap(FramePicture(width, height, i), 24, false);
        image->Picture().SetSourceKind(clsExtDib::kindMade);
        frame.GetObjects().Add(std::move(image));
    });
}

} // namespace benchdocs
