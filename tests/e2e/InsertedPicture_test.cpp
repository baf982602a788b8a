// The tool a user has after a picture is inserted, by the Image tool or a file dropped on
// the frame, a single picture or an animated GIF whose further pictures become frames:
// the Select tool when the option ReturnToSelection is on, else the tool they had; and the
// Image button, each click of which asks for a picture at once.

#include "E2eFixture.h"

#include "app/Orvex.h"
#include "app/Page.h"
#include "app/PageView.h"
#include "layout/ModalLoopDriver.h"
#include "objects/BitmapObj.h"
#include "objects/DrawingTools.h"
#include "support/Bytes.h"
#include "support/Giflib.h"
#include "support/Pictures.h"
#include "support/ScriptedPrompts.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

enum class Way { ImageTool, Drop };

struct InsertCase {
    Way way;
    bool animated;
    bool returnToSelection;
};

class PictureInsertTest : public E2eTest {
protected:
    QString WritePicture(bool animated) {
        if (!animated) {
            return testsupport::WriteOneColourPng(dir.filePath(QStringLiteral("Sky.png")), 30, 20,
                                                  qRgb(100, 150, 250));
        }
        testsupport::GiflibFile gif;
        gif.width = 30;
        gif.height = 20;
        gif.globalPalette = {qRgb(0, 0, 0), qRgb(250, 200, 0), qRgb(0, 160, 80), qRgb(9, 9, 9)};
        gif.loopCount = 0;
        for (uint8_t index = 1; index <= 3; ++index) {
            gif.images.push_back(testsupport::SolidImage(0, 0, 30, 20, index, 1, 20));
        }
        return testsupport::WriteFile(dir.filePath(QStringLiteral("blink.gif")),
                                      testsupport::WriteWithGiflib(gif));
    }

    QTemporaryDir dir;
    testsupport::ScriptedPrompts prompts;
};

class InsertedPictureTest : public PictureInsertTest,
                            public ::testing::WithParamInterface<InsertCase> {};

TEST_P(InsertedPictureTest, TheToolAfterInsertingFollowsReturnToSelection) {
    const InsertCase& given = GetParam();
    Store("ReturnToSelection", given.returnToSelection ? 1 : 0);
    Start();
    ChooseMenuItem('v', QStringLiteral("i")); // Zoom In
    const QString path = WritePicture(given.animated);
    // The user was drawing rectangles.
    ChooseTool(kToolRectangle);
    if (given.way == Way::ImageTool) {
        prompts.ExpectPath(path);
        InsertWithImageTool();
    } else {
        ASSERT_TRUE(DropFileOnView(path));
    }
    QApplication::processEvents();
    EXPECT_TRUE(prompts.AllAnswered());
    ASSERT_EQ(Document()->GetFrameCount(), given.animated ? 3 : 1);
    ASSERT_EQ(Document()->GetCurrentIndex(), 0);
    ASSERT_EQ(Document()->GetCurrentPage()->GetObjects().GetSize(), 1);

    const unsigned before = given.way == Way::ImageTool ? kToolImage : kToolRectangle;
    EXPECT_EQ(View()->GetCurrentTool(), given.returnToSelection ? kToolSelect : before);
}

// Every click on the Image button asks for a picture at once, the first after start-up
// too, and places it: the click is the whole gesture, no click on the page is waited for.
// The tool stays chosen after each picture, so each later click is on a chosen button.
TEST_F(PictureInsertTest, EveryClickOnTheImageButtonAsksForAPicture) {
    Store("ReturnToSelection", 0);
    Start();
    ChooseMenuItem('v', QStringLiteral("i")); // Zoom In
    const QString path = WritePicture(false);
    // Should a click start a mouse loop that waits for a click on the page, the test says
    // so and Esc ends the loop.
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, Viewport(), [this] {
        if (ModalLoopDriver::IsRunning()) {
            ADD_FAILURE() << "the click on the Image button waits for a click on the page";
            QTest::keyClick(Viewport(), Qt::Key_Escape);
        }
    });
    guard.start(500);
    for (int click = 1; click <= 3; ++click) {
        SCOPED_TRACE(click);
        prompts.ExpectPath(path);
        InsertWithImageTool();
        EXPECT_TRUE(prompts.AllAnswered()) << "the click asked for a picture";
        EXPECT_EQ(Document()->GetCurrentPage()->GetObjects().GetSize(), click);
        EXPECT_EQ(View()->GetCurrentTool(), kToolImage);
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, InsertedPictureTest,
                         ::testing::Values(InsertCase{Way::ImageTool, false, true},
                                           InsertCase{Way::ImageTool, true, true},
                                           InsertCase{Way::Drop, false, true},
                                           InsertCase{Way::Drop, true, true},
                                           InsertCase{Way::ImageTool, false, false},
                                           InsertCase{Way::Drop, true, false}));

} // namespace
