// What the random sessions found, each as the scenario that shows it.

#include "E2eFixture.h"

#include "app/BirdsEye.h"
#include "app/MainFrame.h"
#include "objects/DrawingTools.h"

#include <QApplication>
#include <QTest>

namespace {

QImage NavigatorPixels(clsBirdsEye* navigator) {
    QApplication::processEvents();
    return navigator->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST_F(E2eTest, ANewTextShowsItsNameInTheFrameListAtOnce) {
    Start();
    if (!Main()->IsBirdsEyeBarVisible()) {
        Key(Qt::Key_F1, Qt::ShiftModifier);
    }
    ASSERT_TRUE(Main()->IsBirdsEyeBarVisible());
    ChooseTool(kToolText);
    Drag({ClientOf({120, 80}), ClientOf({160, 120}), ClientOf({250, 190})});
    ChooseTool(kToolSelect);
    const QImage shown = NavigatorPixels(Navigator());
    // Hidden and shown again, the Frame List draws the frame afresh.
    Key(Qt::Key_F1, Qt::ShiftModifier);
    Key(Qt::Key_F1, Qt::ShiftModifier);
    ASSERT_TRUE(Main()->IsBirdsEyeBarVisible());
    EXPECT_TRUE(NavigatorPixels(Navigator()) == shown)
        << "the thumbnail shows the text as the frame holds it";
}

} // namespace
