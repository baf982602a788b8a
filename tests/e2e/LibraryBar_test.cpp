// The library bar across runs: the width a user drags it to and whether it is shown come back
// at the next start, and the ShowLibBar option shows or hides it when no bar layout was kept.

#include "E2eFixture.h"

#include "app/MainFrame.h"
#include "library/LibraryBar.h"

#include <QTest>

namespace {

class LibraryBarTest : public E2eTest {
protected:
    clsLibraryBar* Bar() const { return Main()->GetLibraryBar(); }
    // Drags the splitter on the bar's right edge by dx, as a user widens the bar. The main
    // window moves a splitter on a timer of its own, once the events waiting are handled.
    void DragRightEdge(int dx) {
        const QRect bar = Bar()->geometry();
        const QPoint from(bar.right() + 3, bar.center().y());
        QTest::mousePress(Main(), Qt::LeftButton, {}, from);
        for (const int step : {dx / 2, dx}) {
            QTest::mouseMove(Main(), from + QPoint(step, 0));
            QTest::qWait(10);
        }
        QTest::mouseRelease(Main(), Qt::LeftButton, {}, from + QPoint(dx, 0));
        QTest::qWait(10);
    }
};

TEST_F(LibraryBarTest, TheBarsWidthAndVisibilityComeBackInTheNextRun) {
    // The program comes with the bar shown.
    Start({QStringLiteral("/C")});
    QTest::qWait(20);
    ASSERT_FALSE(Bar()->isHidden());
    const int before = Bar()->width();
    DragRightEdge(90);
    const int widened = Bar()->width();
    ASSERT_GT(widened, before + 45);
    Quit();

    Start({QStringLiteral("/C")});
    EXPECT_FALSE(Bar()->isHidden());
    EXPECT_EQ(Bar()->width(), widened);
    Key(Qt::Key_F3, Qt::ShiftModifier); // View Library hides it
    ASSERT_TRUE(Bar()->isHidden());
    Quit();
    EXPECT_EQ(Stored("ShowLibBar").value_or(-1).toInt(), 0);

    Start({QStringLiteral("/C")});
    EXPECT_TRUE(Bar()->isHidden());
    Key(Qt::Key_F3, Qt::ShiftModifier);
    QTest::qWait(20);
    EXPECT_FALSE(Bar()->isHidden());
    EXPECT_EQ(Bar()->width(), widened);
    Quit();
    EXPECT_NE(Stored("ShowLibBar").value_or(0).toInt(), 0);
}

TEST_F(LibraryBarTest, TheOptionShowsOrHidesTheBarWhenNoLayoutWasKept) {
    for (const int shown : {0, 1}) {
        SCOPED_TRACE(shown);
        ForgetBarLayout();
        Store("ShowLibBar", shown);
        Start({QStringLiteral("/C")});
        EXPECT_EQ(Bar()->isHidden(), shown == 0);
        Quit();
    }
}

} // namespace
