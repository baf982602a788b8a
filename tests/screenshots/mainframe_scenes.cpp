// Scenes of the main window: an animation of several frames with the navigator, the
// toolbox, the Standard toolbar and the library pane, in frame editing and in background editing.

#include "Scene.h"
#include "app/MainFrame.h"
#include "app/Orvex.h"
#include "app/OrvexApp.h"
#include "app/Page.h"
#include "app/PageView.h"
#include "common/ProgramEnvironment.h"
#include "library/CatalogManager.h"
#include "library/LibraryBar.h"
#include "objects/LumenObj.h"
#include "objects/LumenViewObj.h"
#include "platform/AppPaths.h"
#include "platform/CommandIds.h"
#include "platform/Serializable.h"
#include "platform/Settings.h"

#include <QPainter>

namespace {

enum class Run { kFirst, kLater };

// Owns the program for the scene's life and shows its main window's picture.
class ProgramScene : public QWidget {
public:
    // A later run starts with a stored configuration: every bar shown and the toolbox docked
    // at the left. The very first run starts from nothing and opens the sample animation.
    explicit ProgramScene(Run run = Run::kLater, QSize size = QSize(1100, 760)) {
        platform::RegisterArchivedClasses();
        if (run == Run::kLater) {
            const QString options = QStringLiteral("Options");
            platform::Settings::SetValue(options, QStringLiteral("IsNotFirstTime400"), 1);
            // The frame the scenes draw on: 320 by 240 (without a stored size a later run's
            // frames are 486 by 60).
            platform::Settings::SetValue(options, QStringLiteral("PageSizeX"), 320);
            platform::Settings::SetValue(options, QStringLiteral("PageSizeY"), 240);
            // Every bar shown, as a stored configuration without them would hide them.
            for (const char* bar :
                 {"ShowStatusBar", "ShowStandardBar", "ShowLayoutBar", "ShowPropDlgBar",
                  "ShowBirdsEyeBar", "ShowToolbox", "ShowLibBar"}) {
                platform::Settings::SetValue(options, QString::fromLatin1(bar), 1);
            }
            platform::Settings::WriteProfileInt(QStringLiteral("Bar"), QStringLiteral("DockBar"),
                                                0x1000);
        }
        m_app = std::make_unique<clsOrvexApp>();
        m_app->InitInstance({});
        Main()->resize(size);
    }
    clsMainFrame* Main() const { return m_app->MainFrame(); }
    clsOrvex* Document() const { return Main()->ActiveDocument(); }

    // Frames of a ball crossing the frame (four, or as many as asked), the second current.
    void MakeFrames(int count = 4) {
        clsOrvex* document = Document();
        clsPageView* view = Main()->ActivePageView();
        for (int i = 0; i < count; ++i) {
            if (i > 0) {
                document->AddFrame(true, false);
            }
            const int x = 30 + 70 * (i % 4);
            view->InsertObject(0, 0, cmd::kToolRectangle, false, true); // a rectangle: the ground
            clsLumenObj* ground = document->GetCurrentPage()->GetObjects()[0];
            ground->SetRect(platform::Rect(0, 200, 320, 240));
            view->InsertObject(0, 0, cmd::kToolEllipse, false, true); // the ball
            clsLumenObj* ball = document->GetCurrentPage()->GetObjects()[0];
            ball->SetRect(platform::Rect(x, 140 - 20 * (i % 2), x + 60, 200 - 20 * (i % 2)));
            ball->m_fillColor = platform::RGB(240, 160, 30);
            ball->Update(true, 0);
            ground->Update(true, 0);
            view->ClearSelection();
        }
        document->SetCurrentFrame(1);
        document->RefreshFrameList(false, true, true);
    }
    // A spacing of 10 by 10 set in Grid Settings and View > Grid turned on, at the zoom.
    void ShowGrid(int zoom) {
        m_app->Options().GridWidth = 10;
        m_app->Options().GridHeight = 10;
        clsPageView* view = Main()->ActivePageView();
        if (!view->IsGridOn()) {
            Main()->Router().Route(cmd::kGrid);
        }
        view->SetZoom(zoom);
    }
    // The library pane with the General Library the program ships.
    void OpenSampleLibrary() {
        Main()->GetLibraryBar()->GetCatalogManager()->OpenLibrary(
            ProgramEnvironment::Get().ProgramFolder() + QLatin1String(platform::kSampleLibrary));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        Main()->render(&painter);
    }

    std::unique_ptr<clsOrvexApp> m_app;
};

} // namespace

QUILLARET_SCENE("main-window") {
    auto scene = std::make_unique<ProgramScene>();
    scene->MakeFrames();
    scene->OpenSampleLibrary();
    scene->resize(scene->Main()->size());
    return scene;
}

// Twelve frames: the captions of frames 10 to 12 in the Frame List.
QUILLARET_SCENE("main-window-twelve-frames") {
    auto scene = std::make_unique<ProgramScene>();
    scene->MakeFrames(12);
    scene->Document()->SetCurrentFrame(11);
    scene->resize(scene->Main()->size());
    return scene;
}

QUILLARET_SCENE("main-window-background") {
    auto scene = std::make_unique<ProgramScene>();
    scene->MakeFrames();
    scene->Main()->Router().Route(cmd::kBackground);
    scene->resize(scene->Main()->size());
    return scene;
}

// The very first run on a 1280 by 800 screen, whose window takes three quarters of it: the
// sample animation whole in its view, the toolbox one row beside the Standard toolbar.
QUILLARET_SCENE("main-window-first-run") {
    auto scene = std::make_unique<ProgramScene>(Run::kFirst, QSize(960, 600));
    scene->resize(scene->Main()->size());
    return scene;
}

// View > Grid on: a red cross at every grid point of the frame, over the objects; at 100 %
// and zoomed in to 200 %.
QUILLARET_SCENE("main-window-grid") {
    auto scene = std::make_unique<ProgramScene>();
    scene->MakeFrames();
    scene->ShowGrid(100);
    scene->resize(scene->Main()->size());
    return scene;
}

QUILLARET_SCENE("main-window-grid-zoomed") {
    auto scene = std::make_unique<ProgramScene>();
    scene->MakeFrames();
    scene->ShowGrid(200);
    scene->resize(scene->Main()->size());
    return scene;
}
