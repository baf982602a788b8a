/*
 * Checks the main window in two settings. The first tests build a bare clsMainFrame and look at
 * its menus, start size, status prompts, Exit and docked library bar. The later ones start the
 * whole program through a fixture, so that an animation is open, and follow the preview, the
 * progress display, the menu bar and the child window's title. Commands mostly go through the
 * frame's router, either as actions or by Route. Options and the millisecond clock are shared by
 * the whole program, so a test that changes them on a bare frame or for the preview puts them
 * back.
 */
#include "app/MainFrame.h"
#include "common/OrvexOptions.h"
#include "common/ProgramEnvironment.h"
#include "library/Catalog.h"
#include "library/CatalogList.h"
#include "library/CatalogManager.h"
#include "library/LibraryBar.h"
#include "platform/CommandIds.h"
#include "platform/Serializable.h"

#include "AppFixture.h"
#include "app/Orvex.h"
#include "app/OrvexApp.h"
#include "app/Page.h"
#include "app/PageFrame.h"
#include "objects/LumenViewObj.h"
#include "platform/Clock.h"
#include "platform/PromptService.h"
#include "support/ScriptedPrompts.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The items of a menu as their texts, an empty text for a separator.
QStringList ItemTexts(const QMenu* menu) {
    // The text keeps the shortcut after its tab, as in "&New...\tCtrl+N", so the expected lists
    // check the shortcuts too.
    QStringList texts;
    for (const QAction* item : menu->actions()) {
        texts << (item->isSeparator() ? QString() : item->text());
    }
    return texts;
}

TEST(MainFrame, MenuBarShowsTheMenusOfTheMainMenu) {
    clsMainFrame frame;
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Quillaret"));

    const std::pair<QString, QStringList> expected[] = {
        {"&File",
         {"&New...\tCtrl+N", "&Open...\tCtrl+O", "", "P&rint Setup...", "", "Recent File", "",
          "E&xit"}},
        {"&View",
         {"&Frame List\tShift+F1", "Li&brary\tShift+F3", "Stat&us Bar", "",
          "&Standard Toolbar\tShift+F4", "", "Object Proper&ties\tAlt+Enter"}},
        {"&Tools", {"&Open Library", "Close Li&brary", "&New Library"}},
        {"&Help",
         {"&5 Easy Steps to Create...", "&Help File...\tF1", "&Index...", "",
          "Orlend-soft on the &Web", "", "&About Quillaret..."}},
    };
    const QList<QAction*> popups = frame.menuBar()->actions();
    // The counts are asserted first because the loop indexes the expected table by menu position.
    ASSERT_EQ(popups.size(), qsizetype(std::size(expected)));
    for (qsizetype i = 0; i < popups.size(); ++i) {
        EXPECT_EQ(popups[i]->text(), expected[i].first);
        ASSERT_NE(popups[i]->menu(), nullptr);
        EXPECT_EQ(ItemTexts(popups[i]->menu()), expected[i].second) << i;
    }
}

TEST(MainFrame, StartsAtThreeQuartersOfTheScreen) {
    clsMainFrame frame;
    // The available size leaves out areas such as a task bar. Both sides are scaled, so a screen
    // of 800 x 600 gives a window of 600 x 450.
    const QSize screen = QGuiApplication::primaryScreen()->availableSize();
    EXPECT_EQ(frame.size(), screen * 3 / 4);
}

TEST(MainFrame, OpeningAMenuEnablesOnlyHandledCommands) {
    clsMainFrame frame;
    QMenu* file = frame.menuBar()->actions()[0]->menu();
    QAction* newAction = frame.Router().Action(cmd::kFileNew);
    QAction* exitAction = frame.Router().Action(cmd::kExit);
    // Both actions start in the wrong state, so the update has to turn one off and the other on.
    // Leaving them untouched would fail both checks.
    newAction->setEnabled(true);
    exitAction->setEnabled(false);

    // The signal is emitted directly, which runs the update without popping up a menu that would
    // wait for input.
    Q_EMIT file->aboutToShow();
    EXPECT_FALSE(newAction->isEnabled()); // no handler yet
    EXPECT_TRUE(exitAction->isEnabled());
}

TEST(MainFrame, StatusBarShowsThePromptOfTheHoveredItem) {
    clsMainFrame frame;
    // The status tip event is sent to the menu bar and travels up through its parents to the main
    // window, which shows the text in its status bar.
    frame.Router().Action(cmd::kFileNew)->showStatusText(frame.menuBar());
    EXPECT_EQ(frame.statusBar()->currentMessage(), QStringLiteral("Create a new animation"));
}

TEST(MainFrame, ExitClosesTheWindowAndEndsTheEventLoop) {
    clsMainFrame frame;
    frame.show();
    // The zero timer fires once exec() is running. Triggering Exit before that would leave no loop
    // to end.
    QTimer::singleShot(0, &frame, [&frame] { frame.Router().Action(cmd::kExit)->trigger(); });
    // Only a safeguard against a hang: a working Exit ends the loop at once with 0.
    QTimer::singleShot(30000, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(frame.isVisible());
}

TEST(MainFrame, TheLibraryBarIsDockedLeftWithTheLibrariesOfTheLastRun) {
    platform::RegisterArchivedClasses();
    OrvexOptions& options = ProgramEnvironment::Get().Options();
    // The options belong to the whole program and outlive this frame, so a copy is kept here and
    // put back at the end for the tests that follow.
    const OrvexOptions saved = options;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Shapes.qlb"));
    ASSERT_EQ(clsCatalog().SaveAs(path), 0);
    // These must be set before the frame is built: the library list is checked right after
    // construction, with no further call to load it.
    options.IsNotFirstTime400 = 1;
    options.OpenLibraries = {path};

    clsMainFrame frame;
    clsLibraryBar* bar = frame.GetLibraryBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(frame.dockWidgetArea(bar), Qt::LeftDockWidgetArea);
    const CatalogList& libraries = bar->GetCatalogManager()->Libraries();
    ASSERT_EQ(libraries.GetCount(), 1);
    EXPECT_EQ(libraries.GetLibrary(0)->GetPath(), path);

    // View Library (Shift+F3) hides and shows it.
    frame.show();
    QAction* view = frame.Router().Action(clsCatalogMainFrame::kViewLibrary);
    // Brings the action's enabled and checked states up to date. Qt ignores trigger() on a
    // disabled action, so the toggles below depend on it.
    frame.Router().UpdateAll();
    ASSERT_TRUE(view->isEnabled());
    EXPECT_TRUE(view->isChecked());
    view->trigger();
    // isHidden() reports the bar's own state, whereas isVisible() would also depend on whether its
    // parents are shown.
    EXPECT_TRUE(bar->isHidden());
    view->trigger();
    EXPECT_FALSE(bar->isHidden());
    options = saved;
}

} // namespace

namespace {

class MainFrameWithAnimation : public AppFixture {
protected:
    // Stores the marker of a later run before the program starts. Starting it without arguments
    // leaves an animation open, which the tests use through document.
    void SetUp() override {
        AppFixture::SetUp();
        Store("IsNotFirstTime400", 1);
        app = std::make_unique<clsOrvexApp>();
        ASSERT_TRUE(app->InitInstance({}));
        main = GetMainFrame();
        document = main->ActiveDocument();
        ASSERT_NE(document, nullptr);
    }
    void TearDown() override {
        // Destroyed before the base teardown because the program saves its options on the way out.
        app.reset();
        AppFixture::TearDown();
    }

    std::unique_ptr<clsOrvexApp> app;
    clsMainFrame* main = nullptr;
    clsOrvex* document = nullptr;
};

TEST_F(MainFrameWithAnimation, ThePreviewKeepsSteppingHiddenAndWithoutTransitions) {
    // With the frame the animation starts with, these make three, at indices 0 to 2.
    document->AddFrame(true, false);
    document->AddFrame(true, false);
    for (int i = 0; i < document->GetFrameCount(); ++i) {
        document->GetFrame(i)->SetTransitionEffect(-1);
        document->GetFrame(i)->GetRootObject()->m_displayTime = 10;
    }
    // The preview starts from the middle frame, so that beginning at 0 and coming back to 1 can be
    // told apart.
    document->SetCurrentFrame(1);
    app->Options().RepeatType = 1;
    app->Options().RepeatTimes = 0;
    uint32_t now = 0;
    // The clock reads the local variable by reference, so the test moves time itself. The previous
    // clock has to be put back before that variable goes out of scope.
    auto previous = platform::SetMillisecondClock([&now] { return now; });
    main->OnPreviewToggle();
    main->hide(); // nothing is painted from here on
    // Taken after OnPreviewToggle, so the first entry is the frame the preview jumped to, index 0,
    // and not the 1 set above.
    std::vector<int> shown{document->GetCurrentIndex()};
    // The bound of ten ticks keeps the test from running forever if the preview does not stop by
    // itself.
    for (int tick = 0; tick < 10 && main->IsPreviewPlaying(); ++tick) {
        now += 100;
        main->OnPreviewTick();
        // Only changes are recorded, so extra ticks on one frame add nothing. The list grows from
        // {0} by 1 and 2, and then by 1 when the preview ends.
        if (document->GetCurrentIndex() != shown.back()) {
            shown.push_back(document->GetCurrentIndex());
        }
    }
    platform::SetMillisecondClock(previous);
    EXPECT_FALSE(main->IsPreviewPlaying());
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 1})) << "one loop, then back where it began";
}

TEST_F(MainFrameWithAnimation, EscAbandoningALongOperationEndsItsProgressDisplay) {
    bool escape = false;
    main->SetEscapeProbe([&escape] { return escape; });
    ASSERT_TRUE(main->ProgressBegin(QStringLiteral("Working")));
    EXPECT_TRUE(main->ProgressStep(QStringLiteral("Step 1"), 10));
    EXPECT_TRUE(main->IsProgressShown());
    escape = true;
    // A false result tells the working code to give up. The display is already gone at that point,
    // before the caller reaches its own ProgressEnd.
    EXPECT_FALSE(main->ProgressStep(QStringLiteral("Step 2"), 20));
    EXPECT_FALSE(main->IsProgressShown());
    main->ProgressEnd(); // the caller's own end changes nothing more
    EXPECT_FALSE(main->IsProgressShown());
}

TEST_F(MainFrameWithAnimation, TheMenuBarFollowsWhetherAnAnimationIsOpen) {
    EXPECT_EQ(main->menuBar()->actions().size(), 8);
    EXPECT_EQ(main->menuBar()->actions()[1]->text(), QStringLiteral("&Edit"));
    testsupport::ScriptedPrompts prompts;
    // Closing asks about saving only when there are changes, so the answer is scripted only in
    // that case.
    if (document->IsModified()) {
        prompts.ExpectMessageBox(platform::IDNO); // not saved
    }
    main->GetActiveChildFrame()->close();
    // processEvents() does not carry out deferred deletions, so they are sent explicitly. Without
    // this the closed window and its document could still be found.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(main->ActiveDocument(), nullptr);
    // Back to the four menus that a frame without an animation shows: File, View, Tools and Help.
    EXPECT_EQ(main->menuBar()->actions().size(), 4);
}

TEST_F(MainFrameWithAnimation, BackgroundEditingMarksTheTitleAndTwiceGivesItBack) {
    QMdiSubWindow* frame = main->GetActiveChildFrame();
    const QString title = frame->windowTitle();
    main->Router().Route(cmd::kBackground);
    EXPECT_TRUE(app->m_editingBackground);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("///// Background ///// ") + title);
    // While the background is edited it takes the place of the current frame, so code that asks
    // for the current frame works on the background.
    EXPECT_EQ(document->GetCurrentFrame(), &document->Background());
    main->Router().Route(cmd::kBackground);
    EXPECT_EQ(frame->windowTitle(), title);
    EXPECT_FALSE(app->m_editingBackground);
}

TEST_F(MainFrameWithAnimation, TheTitleFollowsTheNameTheAnimationIsSavedUnder) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("walk.qlr"));
    // The title is the file name followed by its folder in brackets, with a slash at the end.
    const QString named = QStringLiteral("walk.qlr (%1/)").arg(dir.path());
    QMdiSubWindow* frame = main->GetActiveChildFrame();
    // Saved while the background is edited, the new name goes behind the mark.
    main->Router().Route(cmd::kBackground);
    ASSERT_TRUE(document->DoSave(path));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("///// Background ///// ") + named);
    main->Router().Route(cmd::kBackground);
    EXPECT_EQ(frame->windowTitle(), named);
}

} // namespace
