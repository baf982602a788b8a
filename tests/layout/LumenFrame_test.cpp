// The layout frame window: the current tool, the toolbox tool updates, the bars that follow
// the view's editability, and saving that leaves a "~" file beside the document alone.

#include "LayoutDoubles.h"

#include "layout/FrameworkGlobals.h"
#include "layout/LumenFrame.h"
#include "objects/DrawingTools.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

// A frame whose toolbox is a plain bar of the main window.
class BarFrame : public clsLumenFrame {
protected:
    QToolBar* NewToolbox(QMainWindow* main) override { return new QToolBar(main); }
};

class LumenFrameTest : public ::testing::Test {
protected:
    // The tools are registered first. The view is then placed inside the frame and the frame in
    // the workspace before the main window is shown, so the tests start with a complete window. Qt
    // owns the area and the frame from here on, so neither is deleted by hand.
    LumenFrameTest() {
        f.RegisterTools();
        main.setCentralWidget(area);
        frame->setWidget(new QWidget);
        f.view->setParent(frame);
        area->addSubWindow(frame);
        frame->RegisterLayoutView(f.view.get());
        main.show();
    }
    // The fixture owns the view, so it is taken away from its Qt parent before the members are
    // destroyed and has only one owner at that point.
    ~LumenFrameTest() override { f.view->setParent(nullptr); }

    // Each query starts from a fresh update, so no check mark or enabled state is carried over
    // from an earlier one.
    platform::CommandUpdate Query(unsigned id) {
        platform::CommandUpdate update;
        update.id = id;
        EXPECT_TRUE(frame->OnUpdateCommand(update)) << id;
        return update;
    }

    QMainWindow main;
    QMdiArea* area = new QMdiArea;
    BarFrame* frame = new BarFrame;
    // Declared last, so it is destroyed before the main window and the frame inside it.
    LayoutFixture f;
};

TEST_F(LumenFrameTest, ToolsAreTakenFromTheToolboxTableAndReportedByTheUpdate) {
    EXPECT_EQ(frame->GetCurrentTool(), unsigned(kToolSelect));
    EXPECT_TRUE(frame->OnCommand(kToolEllipse));
    EXPECT_EQ(frame->GetCurrentTool(), unsigned(kToolEllipse));
    for (unsigned alias = 60585; alias <= 60589; ++alias) {
        // Another tool is chosen before each of the five numbers, so each has to bring the
        // selection tool back by itself and cannot pass on the result of the one before.
        frame->OnSelectTool(kToolLine);
        EXPECT_TRUE(frame->OnCommand(alias));
        EXPECT_EQ(frame->GetCurrentTool(), unsigned(kToolSelect)) << alias;
    }
    // The table of tools decides here: 60481 is refused, while 60500 is accepted although it
    // creates no object.
    EXPECT_FALSE(frame->OnSelectTool(60481)) << "the connector is no toolbox tool";
    EXPECT_TRUE(frame->OnSelectTool(60500)) << "non-object tools are kept";

    frame->OnSelectTool(kToolRectangle);
    EXPECT_EQ(Query(kToolRectangle).check, 1);
    EXPECT_TRUE(Query(kToolRectangle).enabled);
    EXPECT_EQ(Query(kToolEllipse).check, 0);
    // While the preview plays, the tool buttons and the toolbox toggle are disabled, and a tool
    // command sent anyway is refused.
    f.animation.playState = 2;
    EXPECT_FALSE(Query(kToolRectangle).enabled);
    EXPECT_FALSE(frame->OnCommand(kToolEllipse)) << "no tool changes while the preview plays";
    EXPECT_FALSE(Query(clsLumenFrame::kToolbox).enabled);
}

TEST_F(LumenFrameTest, BarsComeBackWhenTheViewIsEditableAgain) {
    frame->ShowFrameBars(true);
    QToolBar* toolbox = frame->GetToolbox();
    ASSERT_NE(toolbox, nullptr);
    EXPECT_TRUE(toolbox->isVisible());
    EXPECT_EQ(Query(clsLumenFrame::kToolbox).check, 1);

    f.animation.playState = 2; // the preview plays: nothing can be edited
    // Changing the play state does not move the bars by itself. The frame looks at it again in
    // OnEditView, hiding the toolbox and later showing it once more.
    frame->OnEditView();
    EXPECT_FALSE(toolbox->isVisible());
    f.animation.playState = 0;
    frame->OnEditView();
    EXPECT_TRUE(toolbox->isVisible());

    // Here the toggle command hides the bar, so the check mark goes as well, with the view still
    // editable.
    ASSERT_TRUE(frame->OnCommand(clsLumenFrame::kToolbox));
    EXPECT_FALSE(toolbox->isVisible());
    EXPECT_EQ(Query(clsLumenFrame::kToolbox).check, 0);
    // The Layout bar does not exist here: its toggle is disabled, its flag still toggles.
    const bool layoutBar = clsFrameworkGlobals::Get().m_bShowLayoutBar;
    EXPECT_FALSE(Query(clsLumenFrame::kLayoutBar).enabled);
    frame->OnCommand(clsLumenFrame::kLayoutBar);
    EXPECT_NE(clsFrameworkGlobals::Get().m_bShowLayoutBar, layoutBar);
    // The flag belongs to the global settings shared by the tests, so the second toggle puts it
    // back to its first value.
    frame->OnCommand(clsLumenFrame::kLayoutBar);
}

TEST_F(LumenFrameTest, TheProgramGoingToTheBackgroundAndBackLeavesTheToolboxAsItWas) {
    f.env.options.ShowToolbox = 1;
    QApplication::setActiveWindow(&main);
    // Activation arrives through the event loop, so the test waits for it here and after each
    // later change of window. Otherwise the checks could run before the frame has reacted.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    area->setActiveSubWindow(frame);
    QToolBar* toolbox = frame->GetToolbox();
    ASSERT_NE(toolbox, nullptr);
    ASSERT_TRUE(toolbox->isVisible());

    // Another program's window takes the focus while the commands' update runs.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_TRUE(toolbox->isVisible());
    EXPECT_EQ(Query(clsLumenFrame::kToolbox).check, 1);
    EXPECT_TRUE(clsFrameworkGlobals::Get().m_bShowToolbox) << "the option keeps its value";

    QApplication::setActiveWindow(&main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    EXPECT_EQ(area->activeSubWindow(), frame);
    EXPECT_TRUE(toolbox->isVisible());
    EXPECT_EQ(Query(clsLumenFrame::kToolbox).check, 1);

    // The frame giving up its place in the workspace does take its bars away.
    area->setActiveSubWindow(nullptr);
    EXPECT_FALSE(toolbox->isVisible());
    EXPECT_TRUE(clsFrameworkGlobals::Get().m_bShowToolbox);
}

TEST_F(LumenFrameTest, ASaveLeavesTheTildeFileBesideTheDocument) {
    // The tilde goes directly before the file name, after the last slash of either kind, or at the
    // very start when there is no folder.
    EXPECT_EQ(clsLumenFrame::AutosaveName(QStringLiteral("/d/a.qlr")), QStringLiteral("/d/~a.qlr"));
    EXPECT_EQ(clsLumenFrame::AutosaveName(QStringLiteral("C:\\d\\a.qlr")),
              QStringLiteral("C:\\d\\~a.qlr"));
    EXPECT_EQ(clsLumenFrame::AutosaveName(QStringLiteral("a.qlr")), QStringLiteral("~a.qlr"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.qlr"));
    const QString tilde = clsLumenFrame::AutosaveName(path);
    QFile user(tilde);
    ASSERT_TRUE(user.open(QIODevice::WriteOnly));
    user.write("the user's own file");
    user.close();
    // The saved document's own tilde name is taken by a file the program did not write. The frame
    // must not remove it as if it were left over from an automatic save.
    frame->OnDocumentSaved(path);
    EXPECT_TRUE(QFile::exists(tilde));
}

} // namespace
