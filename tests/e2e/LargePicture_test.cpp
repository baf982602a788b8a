// A large picture on the page, whose repaint holds the program long enough for the mouse
// to run ahead of it: a double click's events come in one round with the first click's
// release.

#include "E2eFixture.h"
#include "ImageEditorPen.h"

#include "app/MainFrame.h"
#include "app/Orvex.h"
#include "app/Page.h"
#include "app/PageView.h"
#include "layout/ModalLoopDriver.h"
#include "objects/BitmapObj.h"
#include "objects/DrawingTools.h"
#include "objects/OwnedObjArray.h"
#include "support/Pictures.h"
#include "support/ScriptedPrompts.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

constexpr QRgb kSky = qRgb(100, 150, 250);

class LargePictureTest : public E2eTest {
protected:
    // The program with a large picture placed with the Image tool, seen at 50 per cent,
    // and the Select tool in hand.
    void StartWithLargePicture() {
        const QString path = testsupport::WriteOneColourPng(
            dir.filePath(QStringLiteral("Wall.png")), 1600, 1200, kSky);
        Start();
        ChooseMenuItem('v', QStringLiteral("o")); // Zoom Out
        prompts.ExpectPath(path);
        InsertWithImageTool();
        ASSERT_TRUE(prompts.AllAnswered());
        ASSERT_EQ(Document()->GetCurrentPage()->GetObjects().GetSize(), 1);
        picture = dynamic_cast<clsBitmapObj*>(Document()->GetCurrentPage()->GetObjects()[0]);
        ASSERT_NE(picture, nullptr);
        ChooseTool(cmd::kToolSelect);
    }

    QTemporaryDir dir;
    testsupport::ScriptedPrompts prompts;
    clsBitmapObj* picture = nullptr;
};

// The first click's release and the second click come in one round of events: the Image
// Editor opens once the first click's mouse loop has returned and let go of the mouse, so
// the mouse works in it; the picture stays where it was.
TEST_F(LargePictureTest, ADoubleClickOpensTheImageEditorOnceTheClicksLoopHasLetGo) {
    Store("IsDoubleClickingEdit", 1);
    StartWithLargePicture();
    const platform::Rect placed = picture->GetBoundRect(false);
    const QPoint at = ClientOf({200, 150});
    Click(at); // the picture is selected
    ASSERT_EQ(View()->GetFocusedObject(), picture);

    bool opened = false;
    QWidget* grabber = nullptr;
    bool loopRunning = false;
    AnswerDialog([&](QDialog* dialog) {
        opened = true;
        grabber = QWidget::mouseGrabber();
        loopRunning = ModalLoopDriver::IsRunning();
        DrawPenStrokeAndAccept(dialog, {3, 3}, {40, 3});
    });
    QWidget* viewport = Viewport();
    QTimer::singleShot(0, viewport, [viewport, at] {
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
        QTest::mousePress(viewport, Qt::LeftButton, {}, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    });
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    QApplication::processEvents();

    ASSERT_TRUE(opened) << "the double click opens the Image Editor";
    EXPECT_EQ(grabber, nullptr) << "no window holds the mouse while the editor is open";
    EXPECT_FALSE(loopRunning);
    picture = dynamic_cast<clsBitmapObj*>(Document()->GetCurrentPage()->GetObjects()[0]);
    ASSERT_NE(picture, nullptr);
    QSize size;
    const QImage edited =
        picture->Picture().SelectIntoDC(&size).convertToFormat(QImage::Format_RGB32);
    EXPECT_NE(edited.pixel(20, 3), kSky) << "the stroke drawn in the editor";
    EXPECT_EQ(edited.pixel(20, 40), kSky);
    EXPECT_EQ(picture->GetBoundRect(false), placed);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_TRUE(prompts.AllAnswered());
}

} // namespace
