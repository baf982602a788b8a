// The program driven as a user drives it: drawing every kind of object on a new animation,
// editing and undoing, working with frames in the navigator, playing the preview, saving,
// starting again with the file, and the window's placement across runs.

#include "E2eFixture.h"

#include "app/BirdsEye.h"
#include "app/MainFrame.h"
#include "app/Orvex.h"
#include "app/Page.h"
#include "app/PageView.h"
#include "objects/DrawingTools.h"
#include "objects/LineObj.h"
#include "objects/LumenViewObj.h"
#include "objects/PolyLineObj.h"
#include "platform/Clock.h"
#include "support/ScriptedPrompts.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

using platform::Point;
using platform::Rect;

namespace {

// The name comes from the object's runtime class, so it is compared with the exact class expected.
// A null object gives an empty name, which fails a comparison instead of crashing the test.
QByteArray ClassOf(const clsLumenObj* object) {
    return object ? QByteArray(object->GetRuntimeClass().name) : QByteArray();
}

// The objects of the frame being edited, back-most first (the order they were drawn).
std::vector<clsLumenObj*> Drawn(clsOrvex* document) {
    // Plain pointers to the objects of the page that is current now. After a change of frame the
    // function has to be called again, as the tests below do.
    std::vector<clsLumenObj*> out;
    clsOwnedObjArray& objects = document->GetCurrentPage()->GetObjects();
    // Index 0 holds the front-most object, so the walk runs from the last index down to reach the
    // first one drawn first. An empty frame gives an empty vector.
    for (int i = objects.GetSize() - 1; i >= 0; --i) {
        out.push_back(objects[i]);
    }
    return out;
}

TEST_F(E2eTest, ANewAnimationTakesEveryKindOfObjectAndUndoesAMove) {
    Start();
    ASSERT_NE(Document(), nullptr) << "a new animation is open at once";
    EXPECT_EQ(Document()->GetFrameCount(), 1);
    EXPECT_EQ(Main()->menuBar()->actions().size(), 8) << "the animation's menus";
    // Colours taken while the frame is still empty, as a base for the checks after drawing: (60,
    // 50) will be the middle of the rectangle, (150, 90) a spot that every shape leaves free.
    const QRgb emptyInside = PixelAt(Point(60, 50));
    const QRgb emptyBetween = PixelAt(Point(150, 90));

    DrawJoinedShapes();
    ChooseTool(kToolPolyline);
    // The starting point and the two points after it become the three vertices checked below, so
    // (60, 160) is vertex 1.
    Loops(ClientOf({20, 120}), {{ClientOf({60, 160})}, {ClientOf({100, 120})}, {}});
    ChooseTool(kToolBrush);
    Drag({ClientOf({140, 120}), ClientOf({170, 150}), ClientOf({200, 130}), ClientOf({230, 170})});

    const std::vector<clsLumenObj*> drawn = Drawn(Document());
    std::vector<std::string> kinds;
    for (const clsLumenObj* object : drawn) {
        kinds.push_back(ClassOf(object).toStdString());
    }
    // The whole list must match before the test goes on, because the checks below pick the
    // rectangle, line and polyline by their positions 0, 2 and 3.
    ASSERT_EQ(kinds, (std::vector<std::string>{"clsRectObj", "clsCircleObj", "clsLineObj",
                                               "clsPolyLineObj", "clsBrushObj"}));
    EXPECT_EQ(drawn[0]->GetBoundRect(false), Rect(20, 20, 100, 80));
    auto* line = dynamic_cast<clsLineObj*>(drawn[2]);
    ASSERT_NE(line, nullptr);
    const std::pair<Point, Point> ends(line->GetLineEndLink()->GetFirstEndPoint(),
                                       line->GetLineEndLink()->GetSecondEndPoint());
    // Either end may be stored as the first one, so both orders are accepted.
    EXPECT_TRUE(ends == std::make_pair(Point(100, 50), Point(180, 50)) ||
                ends == std::make_pair(Point(180, 50), Point(100, 50)));
    auto* polyline = dynamic_cast<clsPolyLineObj*>(drawn[3]);
    ASSERT_NE(polyline, nullptr);
    EXPECT_EQ(polyline->GetVertexCount(), 3);
    EXPECT_EQ(polyline->GetVertex(1), Point(60, 160));

    // The view shows them: the rectangle's and the ellipse's insides are filled.
    EXPECT_NE(PixelAt(Point(60, 50)), emptyInside);
    // One point inside the ellipse is compared with one below it in the same column.
    EXPECT_NE(PixelAt(Point(220, 50)), PixelAt(Point(220, 95)));
    EXPECT_EQ(PixelAt(Point(150, 90)), emptyBetween);

    // Move the rectangle by dragging it, then undo and redo with the keys.
    ChooseTool(kToolSelect);
    // This point lies below all the shapes, the lowest of which ends at y = 170, so the click
    // touches none of them before the drag.
    Click(ClientOf({150, 225}));
    // From (60, 50) to (80, 70) is 20 right and 20 down, which takes the rectangle from (20, 20,
    // 100, 80) to (40, 40, 120, 100).
    Drag({ClientOf({60, 50}), ClientOf({70, 60}), ClientOf({80, 70})});
    EXPECT_EQ(drawn[0]->GetBoundRect(false), Rect(40, 40, 120, 100));
    Key(Qt::Key_Z, Qt::ControlModifier);
    // The objects are fetched anew after undo and redo, so these checks don't depend on the
    // earlier pointers still naming the objects on the page.
    EXPECT_EQ(Drawn(Document())[0]->GetBoundRect(false), Rect(20, 20, 100, 80));
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Drawn(Document())[0]->GetBoundRect(false), Rect(40, 40, 120, 100));

    // A text box last, dragged out with the Text tool.
    ChooseTool(kToolText);
    Drag({ClientOf({240, 170}), ClientOf({270, 185}), ClientOf({300, 200})});
    // The newest object is the front-most, hence the last one in the list.
    EXPECT_EQ(ClassOf(Drawn(Document()).back()), QByteArray("clsTextObj"));
}

TEST_F(E2eTest, FramesAreAddedCopiedAndDeletedAndThePreviewPlaysTwoLoops) {
    Start();
    ASSERT_NE(Document(), nullptr);
    Key(Qt::Key_Insert, Qt::ControlModifier);              // Add New Frame
    ChooseMenuItem(QLatin1Char('r'), QStringLiteral("u")); // Duplicate Frames
    // One frame at the start, one added and one duplicated make three, and the duplicate at index
    // 2 is current.
    ASSERT_EQ(Document()->GetFrameCount(), 3);
    EXPECT_EQ(Document()->GetCurrentIndex(), 2);
    // The first frame, then the next one.
    Key(Qt::Key_F7);
    EXPECT_EQ(Document()->GetCurrentIndex(), 0);
    Key(Qt::Key_F9);
    EXPECT_EQ(Document()->GetCurrentIndex(), 1);

    // Delete the current frame, confirming in the dialog.
    AnswerDialog([](QDialog* dialog) { dialog->accept(); });
    // The answer is set up beforehand because this choice brings up the dialog that needs it.
    ChooseMenuItem(QLatin1Char('r'), QStringLiteral("d"));
    ASSERT_EQ(Document()->GetFrameCount(), 2);

    // Two loops, stopping where it started: frame 1.
    app->Options().RepeatType = 1;
    // One repeat on top of the first pass makes two loops, so the two frames left are expected as
    // 0, 1, 0, 1.
    app->Options().RepeatTimes = 1;
    uint32_t now = 1000;
    // The program's clock now reads the local variable, which the loop below moves on. The
    // previous clock is kept so that it can be put back after the preview.
    auto previous = platform::SetMillisecondClock([&now] { return now; });
    std::vector<int> shown;
    const int before = Document()->GetCurrentIndex();
    Key(Qt::Key_F5);
    ASSERT_TRUE(Main()->IsPreviewPlaying());
    // The limit of 200 rounds, about 22 seconds of waiting, ends the loop even if the preview
    // never stops.
    for (int i = 0; i < 200 && Main()->IsPreviewPlaying(); ++i) {
        // A frame is noted only when it differs from the last one noted, so a frame that stays for
        // several rounds counts once.
        if (shown.empty() || shown.back() != Document()->GetCurrentIndex()) {
            shown.push_back(Document()->GetCurrentIndex());
        }
        now += 100;
        // Waiting runs the event loop, which lets the preview's timers fire. Moving the clock
        // alone would not do that.
        QTest::qWait(110);
    }
    platform::SetMillisecondClock(previous);
    EXPECT_FALSE(Main()->IsPreviewPlaying());
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(Document()->GetCurrentIndex(), before) << "back where the preview began";
}

TEST_F(E2eTest, ClosingTheWindowDuringThePreviewOnlyStopsIt) {
    Start();
    ASSERT_NE(Document(), nullptr);
    Key(Qt::Key_F5);
    ASSERT_TRUE(Main()->IsPreviewPlaying());
    // The first close is spent on stopping the preview: the window stays visible and the animation
    // stays open.
    Main()->close();
    EXPECT_FALSE(Main()->IsPreviewPlaying());
    EXPECT_TRUE(Main()->isVisible());
    EXPECT_NE(Document(), nullptr);
}

TEST_F(E2eTest, ASavedAnimationComesBackWithItsObjects) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("walk.qlr"));
    {
        // The prompts live only in this block, so they are gone before the program starts a second
        // time.
        testsupport::ScriptedPrompts prompts;
        Start();
        ChooseTool(kToolRectangle);
        Drag({ClientOf({30, 30}), ClientOf({90, 70})});
        Key(Qt::Key_Insert, Qt::ControlModifier);
        ChooseTool(kToolEllipse);
        Drag({ClientOf({100, 100}), ClientOf({160, 140})});
        // The animation has no file yet, so Ctrl+S will ask for a path, and the answer must be
        // waiting by then.
        prompts.ExpectPath(path);
        Key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(prompts.AllAnswered());
        EXPECT_TRUE(QFile::exists(path));
        Quit();
    }
    Start({path});
    ASSERT_NE(Document(), nullptr);
    QTest::qWait(300); // the set-up after loading makes the first frame current
    ASSERT_EQ(Document()->GetFrameCount(), 2);
    Document()->SetCurrentFrame(0);
    // One object on each frame shows that the rectangle and the ellipse were not mixed up or
    // doubled in the file.
    ASSERT_EQ(Drawn(Document()).size(), 1u);
    EXPECT_EQ(ClassOf(Drawn(Document())[0]), QByteArray("clsRectObj"));
    EXPECT_EQ(Drawn(Document())[0]->GetBoundRect(false), Rect(30, 30, 90, 70));
    EXPECT_NE(PixelAt(Point(60, 50)), PixelAt(Point(200, 200)));
    Key(Qt::Key_F9); // Next Frame
    ASSERT_EQ(Drawn(Document()).size(), 1u);
    EXPECT_EQ(ClassOf(Drawn(Document())[0]), QByteArray("clsCircleObj"));
    EXPECT_EQ(Drawn(Document())[0]->GetBoundRect(false), Rect(100, 100, 160, 140));
}

TEST_F(E2eTest, PlacementAndBarsAreRestoredInTheNextRun) {
    Start({QStringLiteral("/C")});
    Main()->setGeometry(QRect(40, 50, 900, 640));
    // The bar must show first, otherwise finding it hidden in the second run would prove nothing
    // about what was stored.
    ASSERT_TRUE(Main()->IsBirdsEyeBarVisible()) << "shown as the program comes";
    Key(Qt::Key_F1, Qt::ShiftModifier); // Frame List hidden
    ASSERT_FALSE(Main()->IsBirdsEyeBarVisible());
    Quit();
    Start({QStringLiteral("/C")});
    // Only the size is compared, not the position the window was given.
    EXPECT_EQ(Main()->geometry().size(), QSize(900, 640));
    EXPECT_FALSE(Main()->IsBirdsEyeBarVisible());
}

TEST_F(E2eTest, ADamagedDocumentLeavesTheProgramRunningWithoutOne) {
    QTemporaryDir dir;
    const QString damaged = dir.filePath(QStringLiteral("damaged.qlr"));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("QLR400 and then nothing that makes sense");
    // Closing writes the buffered bytes out, so the program finds the complete text when it opens
    // the file.
    file.close();
    testsupport::ScriptedPrompts prompts;
    // The message comes up while the program starts, so its answer has to be ready before Start.
    prompts.ExpectMessageBox(1);
    Start({damaged});
    EXPECT_TRUE(Main()->isVisible());
    EXPECT_EQ(Document(), nullptr);
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_TRUE(prompts.Prompts()[0].text.startsWith(QStringLiteral("The file cannot be opened.")));
}

TEST_F(E2eTest, ADroppedFileThatIsNoPictureIsRefused) {
    QTemporaryDir dir;
    testsupport::ScriptedPrompts prompts;
    Start();
    ASSERT_NE(Document(), nullptr);
    const QString text = dir.filePath(QStringLiteral("notes.txt"));
    // Opening for writing creates an empty file, and the temporary QFile closes it again at the
    // end of the statement.
    QFile(text).open(QIODevice::WriteOnly);
    prompts.ExpectMessageBox(1);
    Main()->DropFile(text);
    EXPECT_EQ(prompts.Prompts().back().text,
              QStringLiteral("Please drag a supported image file to import."));
    EXPECT_TRUE(Drawn(Document()).empty());
}

} // namespace
