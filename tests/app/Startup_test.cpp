#include "AppFixture.h"

#include "app/AnimProperties.h"
#include "app/FirstDocument.h"
#include "app/MainFrame.h"
#include "app/Orvex.h"
#include "common/FileDialogs.h"
#include "common/OrvexOptions.h"
#include "common/ProgramEnvironment.h"
#include "common/StatusText.h"
#include "library/Catalog.h"
#include "library/CatalogList.h"
#include "library/CatalogManager.h"
#include "library/LibraryBar.h"
#include "objects/RectObj.h"
#include "support/ScriptedPrompts.h"

#include <QApplication>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>

using testsupport::RecordedPrompt;
using testsupport::ScriptedPrompts;

namespace {

TEST(FirstDocument, CommandLineDecisions) {
    const QString folder = QStringLiteral("/usr/share/quillaret/");
    const QString sample = folder + QStringLiteral("Samples400/Sample.qlr");
    const struct {
        QStringList arguments;
        bool firstRun;
        bool shift;
        FirstDocumentPlan plan;
    } cases[] = {
        {{}, false, false, {QString(), true}},
        {{}, false, true, {QString(), false}},
        {{"/C"}, false, false, {QString(), false}},
        {{"/c"}, true, false, {QString(), false}},
        // "/C" with more text is a switch like any other; the next word is the file.
        {{"/C", "a.qlr"}, false, false, {"a.qlr", true}},
        {{"/home/u/a.qlr"}, false, false, {"/home/u/a.qlr", true}},
        {{"-x", "/home/u/b.qlr", "c.qlr"}, false, true, {"/home/u/b.qlr", false}},
        // The first run opens the sample in place of any file.
        {{"/home/u/a.qlr"}, true, false, {sample, true, true}},
        {{}, true, true, {sample, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString() + (c.firstRun ? " first" : "") +
                     (c.shift ? " shift" : ""));
        const FirstDocumentPlan plan = PlanFirstDocument(c.arguments, c.firstRun, folder, c.shift);
        EXPECT_EQ(plan.fileToOpen, c.plan.fileToOpen);
        EXPECT_EQ(plan.newAnimationOtherwise, c.plan.newAnimationOtherwise);
        EXPECT_EQ(plan.isSample, c.plan.isSample);
    }
}

// No sample is installed beside the program: the very first start opens a new animation,
// with no message about the missing sample or library (the prompts fail the test on any
// message), and the library pane holds one untitled library. The Animation Properties dialog
// comes first, as it does before every new animation until it is told not to.
TEST_F(AppFixture, AFirstRunWithoutTheSampleStartsANewAnimationQuietly) {
    ScriptedPrompts prompts;
    QTemporaryDir emptyProgramFolder;
    clsOrvexApp app(emptyProgramFolder.path() + u'/');
    bool asked = false;
    QTimer::singleShot(0, [&asked] {
        auto* dialog = qobject_cast<clsAnimProperties*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "New Quillaret File");
        asked = true;
        dialog->accept();
    });
    ASSERT_TRUE(app.InitInstance({}));
    EXPECT_TRUE(asked);
    ASSERT_NE(GetMainFrame(), nullptr);
    ASSERT_NE(GetMainFrame()->ActiveDocument(), nullptr);
    EXPECT_TRUE(GetMainFrame()->ActiveDocument()->GetPathName().isEmpty());
    const CatalogList& libraries =
        GetMainFrame()->GetLibraryBar()->GetCatalogManager()->Libraries();
    ASSERT_EQ(libraries.GetCount(), 1);
    EXPECT_TRUE(libraries.GetLibrary(0)->GetPath().isEmpty());
    EXPECT_TRUE(prompts.Prompts().empty());
}

TEST_F(AppFixture, StartUpLoadsOptionsShowsTheMainFrameAndShutdownSaves) {
    Store("IsNotFirstTime400", 1);
    Store("PageSizeX", 400);
    {
        clsOrvexApp app;
        EXPECT_EQ(GetMainFrame(), nullptr);
        ASSERT_TRUE(app.InitInstance({QStringLiteral("/C")}));
        ASSERT_NE(GetMainFrame(), nullptr);
        EXPECT_TRUE(GetMainFrame()->isVisible());
        SetStatusBarText(QStringLiteral("Saved: /x.gif"));
        EXPECT_EQ(GetMainFrame()->statusBar()->currentMessage(), QStringLiteral("Saved: /x.gif"));

        // Everything below the application reaches the main window's status bar through
        // the program environment.
        ProgramEnvironment::Get().SetStatusText(QStringLiteral("Zoom"));
        EXPECT_EQ(GetMainFrame()->statusBar()->currentMessage(), QStringLiteral("Zoom"));
        EXPECT_EQ(app.Options().PageSizeX, 400);
        app.Options().PageSizeX = 410;
    }
    EXPECT_EQ(GetMainFrame(), nullptr);
    SetStatusBarText(QStringLiteral("nowhere")); // no main window: nothing happens
    EXPECT_EQ(Stored("PageSizeX").value_or(0).toInt(), 410);
}

TEST_F(AppFixture, TheProgramEnvironmentIsTheApplicationsOptionsAndState) {
    clsOrvexApp app;
    ProgramEnvironment& env = ProgramEnvironment::Get();
    // The one options record: a write through the environment is the application's, and
    // the application's writes are seen at once.
    EXPECT_EQ(&env.Options(), &app.Options());
    env.Options().PageBKColor = platform::RGB(9, 9, 9);
    EXPECT_EQ(app.Options().PageBKColor, platform::RGB(9, 9, 9));
    app.SetGridWidth(12);
    EXPECT_EQ(env.Options().GridWidth, 12);

    app.m_writingGif = true;
    app.m_editingBackground = true;
    app.m_importLeft = 7;
    app.m_importTop = 9;
    app.m_importDisplayTime = 40;
    EXPECT_TRUE(env.IsWritingGif());
    EXPECT_FALSE(env.IsRenderingToBitmap());
    EXPECT_TRUE(env.IsEditingBackground());
    EXPECT_EQ(env.ImportOrigin(), platform::Point(7, 9));
    EXPECT_EQ(env.ImportDelay(), 40);
    // No child frame yet: no document, page or view.
    EXPECT_EQ(env.ActiveFrameDocument(), nullptr);
    EXPECT_EQ(env.GetCurrentPage(), nullptr);
    EXPECT_EQ(env.GetActiveLayoutView(), nullptr);

    // A new object takes its values from the application's record.
    app.Options().ObjSizeX = 150;
    app.Options().ObjBkgndColor = platform::RGB(1, 2, 3);
    clsRectObj box;
    box.SetDefaults();
    EXPECT_EQ(box.m_fillColor, platform::RGB(1, 2, 3));
}

TEST_F(AppFixture, TheApplicationsEnvironmentEndsWithTheApplication) {
    {
        clsOrvexApp app;
        app.Options().ObjSizeX = 321;
        EXPECT_EQ(ProgramEnvironment::Get().Options().ObjSizeX, 321);
    }
    EXPECT_EQ(ProgramEnvironment::Get().Options().ObjSizeX, OrvexOptions().ObjSizeX);
}

TEST_F(AppFixture, ShutdownBeforeTheOptionsWereLoadedSavesNothing) {
    Store("PageSizeX", 777);
    QString path;
    {
        clsOrvexApp app;
        path = app.SettingFilePath();
    }
    EXPECT_EQ(Stored("PageSizeX").value_or(0).toInt(), 777);
    EXPECT_FALSE(Stored("IsNotFirstTime400").has_value());
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(AppFixture, SavePromptStartsInTheConfiguredFolderAndRemembersTheLastOne) {
    ScriptedPrompts prompts;
    clsOrvexApp app;
    OrvexOptions& o = app.Options();
    o.OptionsLastUsedDir = QStringLiteral("/last/");
    o.OptionsPictureFileDir = QStringLiteral("/pictures/");

    prompts.ExpectPath(QStringLiteral("/out/New.gif")); // a file that does not exist yet
    QString path;
    ASSERT_TRUE(PromptSaveFileName(path, {QStringLiteral("GIF Files (*.gif)")}, "anim.gif"));
    EXPECT_EQ(path, QStringLiteral("/out/New.gif"));
    EXPECT_EQ(o.OptionsLastUsedDir, QStringLiteral("/out/"));
    EXPECT_EQ(prompts.Prompts().back().folder, QStringLiteral("/last/"));

    o.OptionsDefaultDirType = 1;
    prompts.ExpectPath(QStringLiteral("/else/x.gif"));
    ASSERT_TRUE(PromptSaveFileName(path, {}, QString()));
    EXPECT_EQ(o.OptionsLastUsedDir, QStringLiteral("/out/"));
    EXPECT_EQ(prompts.Prompts().back().folder, QStringLiteral("/pictures/"));

    prompts.ExpectPath(std::nullopt);
    EXPECT_FALSE(PromptSaveFileName(path, {}, QString()));
    EXPECT_EQ(path, QStringLiteral("/else/x.gif"));

    prompts.ExpectPath(std::nullopt);
    EXPECT_FALSE(BrowseForFolder(path, QStringLiteral("Folder"), QStringLiteral("/start")));
    EXPECT_TRUE(path.isEmpty());
    EXPECT_EQ(prompts.Prompts().back().kind, RecordedPrompt::Kind::Folder);
    EXPECT_EQ(prompts.Prompts().back().folder, QStringLiteral("/start"));
    prompts.ExpectPath(QStringLiteral("/chosen"));
    EXPECT_TRUE(BrowseForFolder(path, QStringLiteral("Folder")));
    EXPECT_EQ(path, QStringLiteral("/chosen"));
}

} // namespace
