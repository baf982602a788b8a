// The program on a real desktop: an X server with a window manager, another program's
// window beside it, and input that arrives as real X events (scripts/desktop-session runs
// these). Leaving the program for another one and coming back changes nothing the user
// sees.

#include "DesktopInput.h"
#include "E2eFixture.h"

#include "app/MainFrame.h"
#include "app/Orvex.h"
#include "app/Page.h"
#include "app/PageFrame.h"
#include "app/PageView.h"
#include "objects/DrawingTools.h"
#include "objects/OwnedObjArray.h"
#include "platform/CommandIds.h"
#include "platform/CommandRouter.h"
#include "support/ScriptedPrompts.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

using desktop::ClickAt;
using desktop::Shot;
using desktop::WaitFor;
using desktop::Xdo;

class DesktopTest : public E2eTest {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
            GTEST_SKIP() << "needs an X server with a window manager: run it through "
                            "scripts/desktop-session";
        }
        E2eTest::SetUp();
    }
    void TearDown() override {
        if (m_other.state() != QProcess::NotRunning) {
            m_other.kill();
            m_other.waitForFinished();
        }
        E2eTest::TearDown();
    }

    // The program started as a user starts it, its window at the top-left of the screen
    // at the size, active once the window manager has given it the focus.
    void StartOnDesktop(QSize size = QSize(960, 600)) {
        Start();
        ASSERT_NE(Document(), nullptr);
        Main()->move(0, 0);
        ResizeMainWindow(size);
        ASSERT_TRUE(ClickAt(Main()->mapToGlobal(QPoint(Main()->width() / 2, 5))))
            << "a click on the menu bar";
        ASSERT_TRUE(WaitFor([this] { return Main()->isActiveWindow(); }))
            << "the window manager gave the program the focus";
        Settle();
    }
    // The window manager makes the main window that size, as a user dragging its corner.
    void ResizeMainWindow(QSize size) {
        ASSERT_TRUE(Xdo({QStringLiteral("windowsize"), QString::number(Main()->winId()),
                         QString::number(size.width()), QString::number(size.height())}));
        ASSERT_TRUE(WaitFor([&] { return Main()->size() == size; }))
            << "the window is " << Main()->width() << "x" << Main()->height();
        Settle();
    }
    // The layout and the docked bars settle over a few rounds of events.
    static void Settle() { QTest::qWait(400); }

    // Another program's window on the screen, to the right of the main window; its X
    // window's id.
    QString StartOtherProgram() {
        m_other.start(QStringLiteral("xmessage"),
                      {QStringLiteral("-geometry"), QStringLiteral("300x160+980+40"),
                       QStringLiteral("Another program\n\n\n\n")});
        EXPECT_TRUE(m_other.waitForStarted()) << "xmessage";
        QProcess search;
        search.start(QStringLiteral("xdotool"),
                     {QStringLiteral("search"), QStringLiteral("--sync"),
                      QStringLiteral("--onlyvisible"), QStringLiteral("--class"),
                      QStringLiteral("Xmessage")});
        if (!WaitFor([&search] { return search.state() == QProcess::NotRunning; }, 10000)) {
            search.kill();
            search.waitForFinished();
            ADD_FAILURE() << "the other program's window did not show";
            return {};
        }
        return QString::fromLatin1(search.readAllStandardOutput()).split('\n').value(0);
    }
    QRect ViewportOnScreen() const {
        return QRect(Viewport()->mapToGlobal(QPoint()), Viewport()->size());
    }
    QToolBar* Toolbox() const { return Main()->GetActiveChildFrame()->GetToolbox(); }
    clsOwnedObjArray& Objects() const { return Document()->GetCurrentPage()->GetObjects(); }

    QProcess m_other;
};

TEST_F(DesktopTest, LeavingTheProgramAndComingBackChangesNothing) {
    const QString other = StartOtherProgram();
    ASSERT_FALSE(other.isEmpty());
    StartOnDesktop();
    ChooseTool(kToolRectangle);
    Drag({ClientOf({40, 40}), ClientOf({80, 60}), ClientOf({120, 80})});
    ASSERT_EQ(Objects().GetSize(), 1);
    ASSERT_TRUE(Toolbox()->isVisible());
    Settle();
    const QRect page = ViewportOnScreen();
    const QImage shown = Screen();

    // A click on the other program's window takes the focus away.
    ASSERT_TRUE(Xdo({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                     QStringLiteral("--window"), other, QStringLiteral("150"), QStringLiteral("20"),
                     QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(WaitFor([] { return QApplication::activeWindow() == nullptr; }))
        << "the other program has the focus";
    Settle();
    Shot("desktop-other-program");
    EXPECT_TRUE(Toolbox()->isVisible()) << "in the background";
    EXPECT_EQ(ViewportOnScreen(), page) << "in the background";
    EXPECT_EQ(Screen(), shown) << "the page and its selection marks stay as they were";

    // A click on the rectangle brings the program back.
    ASSERT_TRUE(ClickAt(Viewport()->mapToGlobal(ClientOf({80, 60}))));
    ASSERT_TRUE(WaitFor([this] { return Main()->isActiveWindow(); }));
    QTest::qWait(3 * platform::CommandRouter::kUpdateIntervalMs);
    Shot("desktop-back-in-the-program");
    EXPECT_TRUE(Toolbox()->isVisible());
    EXPECT_EQ(ViewportOnScreen(), page);
    EXPECT_TRUE(Main()->Router().Action(cmd::kToolbox)->isChecked());
    EXPECT_EQ(View()->GetFocusedObject(), Objects()[0]);

    // The next start has the toolbox too.
    testsupport::ScriptedPrompts prompts;
    prompts.ExpectMessageBox(platform::IDNO); // the rectangle is not saved
    Quit();
    EXPECT_TRUE(prompts.AllAnswered());
    EXPECT_EQ(Stored("ShowToolbox").value_or(QVariant()).toInt(), 1);
}

} // namespace
