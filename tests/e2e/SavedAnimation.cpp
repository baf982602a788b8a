/*
 * Builds a three-frame animation through the program's own tools, keys and menus, saves it and
 * opens it again for tests that work on a saved file. CountsInFile and OpenAtWork close the
 * document before reopening, so the counts come from what was written and not from memory. Each
 * path is queued in the shared prompts before the key or menu item that asks for it.
 */
#include "SavedAnimation.h"

#include "app/MainFrame.h"
#include "app/Orvex.h"
#include "app/Page.h"
#include "app/PageView.h"
#include "objects/DrawingTools.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>

using platform::Rect;

// One count per frame, in frame order; a null document gives an empty list.
SavedAnimationTest::Counts SavedAnimationTest::ObjectCounts(const clsOrvex* document) {
    Counts counts;
    for (int i = 0; document && i < document->GetFrameCount(); ++i) {
        counts.push_back(document->GetFrame(i)->GetObjects().GetSize());
    }
    return counts;
}

QByteArray SavedAnimationTest::FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void SavedAnimationTest::Settle() {
    QTest::qWait(3 * clsMainFrame::kFirstFrameDelayMs);
    // Objects given to deleteLater are destroyed here, before the caller looks at the document
    // again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void SavedAnimationTest::DrawShape(unsigned tool, const Rect& rect) {
    ChooseTool(tool);
    // Rect(20, 20, 80, 60) is dragged through (20, 20), (50, 40) and (80, 60).
    Drag({ClientOf(rect.TopLeft()), ClientOf(rect.CenterPoint()), ClientOf(rect.BottomRight())});
}

void SavedAnimationTest::MakeAnimation(const QString& path) {
    DrawShape(kToolRectangle, Rect(20, 20, 80, 60));
    DrawShape(kToolEllipse, Rect(120, 30, 180, 90));
    Key(Qt::Key_Insert, Qt::ControlModifier);
    DrawShape(kToolEllipse, Rect(40, 100, 110, 160));
    Key(Qt::Key_Insert, Qt::ControlModifier);
    DrawShape(kToolRectangle, Rect(10, 10, 50, 50));
    DrawShape(kToolEllipse, Rect(200, 20, 260, 70));
    DrawShape(kToolRectangle, Rect(150, 150, 220, 200));
    // Shapes go into the frame added last, so the counts are 2, 1 and 3.
    ASSERT_EQ(ObjectCounts(Document()), kAnimation);
    SaveNew(path);
}

void SavedAnimationTest::SaveNew(const QString& path) {
    prompts.ExpectPath(path);
    Key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QFile::exists(path));
}

void SavedAnimationTest::OpenWithMenu(const QString& path) {
    prompts.ExpectPath(path);
    ChooseMenuItem('f', QStringLiteral("o"));
    Settle();
}

SavedAnimationTest::Counts SavedAnimationTest::CountsInFile(const QString& path) {
    ChooseMenuItem('f', QStringLiteral("c"));
    Settle();
    // A fatal assertion cannot be used in a function that returns a value.
    EXPECT_EQ(Document(), nullptr);
    OpenWithMenu(path);
    return ObjectCounts(Document());
}

void SavedAnimationTest::OpenAtWork(const QString& path) {
    // An option the user set in an earlier run: new pictures are shown opaque (the program
    // comes with 80 %), so the screen shows their colours as they are.
    Store("DfltOpacity", 100);
    Start();
    // A fatal failure inside MakeAnimation returns only from there; this check ends OpenAtWork
    // too.
    ASSERT_NO_FATAL_FAILURE(MakeAnimation(path));
    ChooseMenuItem('f', QStringLiteral("c"));
    Settle();
    ASSERT_EQ(Document(), nullptr);
    OpenWithMenu(path);
    ASSERT_NE(Document(), nullptr);
    ASSERT_EQ(ObjectCounts(Document()), kAnimation);
    ChooseTool(kToolSelect);
    ChooseMenuItem('v', QStringLiteral("i")); // Zoom In
    ASSERT_GT(View()->GetZoom(), 100);
}
