// A large picture on the page, whose repaint holds the program long enough for the mouse
// to run ahead of it: a double click's events come in one round with the first click's
// release, and the moves of a hand-drawn stroke wait while the picture repaints.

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
#include "objects/PolyLineObj.h"
#include "platform/EveryMouseMove.h"
#include "support/Pictures.h"
#include "support/ScriptedPrompts.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using platform::Point;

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

// A zig-zag drawn by hand, page client points; each corner turns far more than the
// stroke's simplification leaves out.
std::vector<QPoint> ZigZag(const std::function<QPoint(Point)>& client, Point from) {
    std::vector<QPoint> points;
    for (int i = 0; i < 6; ++i) {
        points.push_back(client(Point(from.x + 30 * i, from.y + (i % 2 == 0 ? 0 : 50))));
    }
    return points;
}

// Draws the points as one stroke with the left button held on the widget; whether the
// window system was asked to merge waiting moves at each move.
std::vector<bool> DrawStroke(QWidget* widget, const std::vector<QPoint>& points) {
    std::vector<bool> merged;
    QTimer::singleShot(0, widget, [&] {
        for (size_t i = 1; i < points.size(); ++i) {
            merged.push_back(platform::EveryMouseMove::AreMovesMerged());
            QTest::mouseMove(widget, points[i]);
        }
        QTest::mouseRelease(widget, Qt::LeftButton, {}, points.back());
    });
    QTest::mousePress(widget, Qt::LeftButton, {}, points.front());
    QApplication::processEvents();
    return merged;
}

// The moves that wait while a large picture repaints are merged into the last of them on
// an X11 desktop: a stroke drawn by hand over it asks for every move, and keeps every
// corner of the zig-zag the hand drew, with the Brush on the page and the Pen in the Image
// Editor.
TEST_F(LargePictureTest, AStrokeDrawnByHandKeepsEveryCornerOfTheHandsMoves) {
    // Waiting moves are merged, as an X11 desktop merges them; the test's end puts the
    // setting back.
    const struct Merged {
        bool before = platform::EveryMouseMove::AreMovesMerged();
        ~Merged() { QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, before); }
    } restore;
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, true);
    // The stroke is not left in point editing, so that a click on the picture selects it.
    Store("NoAutoOutline", 0);
    StartWithLargePicture();

    ChooseTool(kToolBrush);
    const std::vector<QPoint> onPage =
        ZigZag([this](Point p) { return ClientOf(p); }, Point(60, 60));
    const std::vector<bool> mergedOnPage = DrawStroke(Viewport(), onPage);
    EXPECT_EQ(mergedOnPage, std::vector<bool>(onPage.size() - 1, false))
        << "every move of the stroke on the page is asked for";
    EXPECT_TRUE(platform::EveryMouseMove::AreMovesMerged()) << "as before, once the stroke ends";
    clsOwnedObjArray& objects = Document()->GetCurrentPage()->GetObjects();
    ASSERT_EQ(objects.GetSize(), 2);
    auto* stroke = dynamic_cast<clsPolyLineObj*>(objects[0]);
    ASSERT_NE(stroke, nullptr);
    // The stroke is the points of the hand's moves, the press only starting it.
    ASSERT_EQ(stroke->GetVertexCount(), int(onPage.size()) - 1);
    for (int i = 0; i < stroke->GetVertexCount(); ++i) {
        EXPECT_EQ(ClientOf(stroke->GetVertex(i)), onPage[size_t(i) + 1]) << "corner " << i;
    }

    // In the Image Editor, on the picture itself.
    ChooseTool(cmd::kToolSelect);
    Click(ClientOf({500, 500})); // the picture, beside the stroke
    ASSERT_EQ(View()->GetFocusedObject(), objects[1]);
    std::vector<QPoint> corners;
    for (int i = 0; i < 6; ++i) {
        corners.emplace_back(10 + 12 * i, i % 2 == 0 ? 10 : 40);
    }
    std::vector<bool> mergedInEditor;
    QImage drawn;
    AnswerDialog([&](QDialog* dialog) {
        drawn = DrawPenThroughAndAccept(dialog, corners, [&mergedInEditor] {
            mergedInEditor.push_back(platform::EveryMouseMove::AreMovesMerged());
        });
    });
    ChooseMenuItem('o', QStringLiteral("i")); // Edit Image
    ASSERT_FALSE(drawn.isNull()) << "the Image Editor opened";
    EXPECT_EQ(mergedInEditor, std::vector<bool>(corners.size() - 1, false))
        << "every move of the stroke in the editor is asked for";
    EXPECT_TRUE(platform::EveryMouseMove::AreMovesMerged());
    // The pen's segments join each corner to the next: the picture shows ink at each
    // corner and at each segment's middle (give or take a pixel of the line's steps).
    const auto inkNear = [&drawn](QPoint p) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (drawn.pixel(p + QPoint(dx, dy)) != kSky) {
                    return true;
                }
            }
        }
        return false;
    };
    for (size_t i = 0; i + 1 < corners.size(); ++i) {
        EXPECT_TRUE(inkNear(corners[i])) << "corner " << i;
        EXPECT_TRUE(inkNear((corners[i] + corners[i + 1]) / 2)) << "segment " << i;
    }
    EXPECT_TRUE(prompts.AllAnswered());
}

} // namespace
