// Every way an animation takes the place of the one that is open (File > Open, a recent
// file, File > New, a dropped animation file, an open that fails) leaves each frame with
// the objects its file holds, also after stepping through the frames and saving again.

#include "E2eFixture.h"

#include "app/MainFrame.h"
#include "app/Orvex.h"
#include "app/Page.h"
#include "objects/DrawingTools.h"
#include "support/ScriptedPrompts.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using platform::Rect;

namespace {

using Counts = std::vector<int>;

// The number of objects on each frame, in frame order.
Counts ObjectCounts(const clsOrvex* document) {
    Counts counts;
    for (int i = 0; document && i < document->GetFrameCount(); ++i) {
        counts.push_back(document->GetFrame(i)->GetObjects().GetSize());
    }
    return counts;
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class DocumentReplaceTest : public E2eTest {
protected:
    // A user's pause: windows closed a moment ago are gone, and the set-up after opening
    // has made the first frame current.
    static void Settle() {
        QTest::qWait(3 * clsMainFrame::kFirstFrameDelayMs);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void DrawShape(unsigned tool, const Rect& rect) {
        ChooseTool(tool);
        Drag(
            {ClientOf(rect.TopLeft()), ClientOf(rect.CenterPoint()), ClientOf(rect.BottomRight())});
    }

    // Frames of {2, 1, 3} objects, each object somewhere else, saved to the path.
    void MakeAnimation(const QString& path) {
        DrawShape(kToolRectangle, Rect(20, 20, 80, 60));
        DrawShape(kToolEllipse, Rect(120, 30, 180, 90));
        Key(Qt::Key_Insert, Qt::ControlModifier);
        DrawShape(kToolEllipse, Rect(40, 100, 110, 160));
        Key(Qt::Key_Insert, Qt::ControlModifier);
        DrawShape(kToolRectangle, Rect(10, 10, 50, 50));
        DrawShape(kToolEllipse, Rect(200, 20, 260, 70));
        DrawShape(kToolRectangle, Rect(150, 150, 220, 200));
        ASSERT_EQ(ObjectCounts(Document()), kAnimation);
        SaveNew(path);
    }

    // File > Save of an animation without a file: the path is typed into the dialog.
    void SaveNew(const QString& path) {
        prompts.ExpectPath(path);
        Key(Qt::Key_S, Qt::ControlModifier);
        ASSERT_TRUE(QFile::exists(path));
    }

    // Another animation with one object, saved under a new name, is the one open.
    void OpenAnother() {
        ChooseMenuItem('f', QStringLiteral("n"));
        Settle();
        DrawShape(kToolRectangle, Rect(60, 60, 140, 120));
        SaveNew(dir.filePath(QStringLiteral("B%1.qlr").arg(++others)));
        ASSERT_EQ(ObjectCounts(Document()), Counts{1});
    }

    void OpenWithMenu(const QString& path) {
        prompts.ExpectPath(path);
        ChooseMenuItem('f', QStringLiteral("o"));
        Settle();
    }

    // An animation file dragged from a file manager and dropped on the frame view.
    void DropAnimation(const QString& path) {
        ASSERT_TRUE(DropFileOnView(path)) << "the main window takes dropped files";
        Settle();
    }

    // What the file holds, read into an animation opened with none open before.
    Counts CountsInFile(const QString& path) {
        ChooseMenuItem('f', QStringLiteral("c"));
        Settle();
        EXPECT_EQ(Document(), nullptr);
        OpenWithMenu(path);
        return ObjectCounts(Document());
    }

    const Counts kAnimation{2, 1, 3};
    int others = 0;
    QTemporaryDir dir;
    testsupport::ScriptedPrompts prompts;
};

TEST_F(DocumentReplaceTest, TheAnimationThatTakesThePlaceOfAnotherKeepsEveryFrame) {
    const QString a = dir.filePath(QStringLiteral("A.qlr"));
    struct Way {
        const char* name;
        bool fromAnother; // another animation is open before, else the file itself
        std::function<void()> replace;
    };
    const Way ways[] = {
        {"File > Open", true, [&] { OpenWithMenu(a); }},
        {"File > Open of the open file itself", false, [&] { OpenWithMenu(a); }},
        {"a recent file", true, [&] { ChooseMenuItem('f', QStringLiteral("2")); }},
        {"a dropped animation file", true, [&] { DropAnimation(a); }},
    };
    Start();
    MakeAnimation(a);
    const QByteArray saved = FileBytes(a);
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        if (way.fromAnother) {
            OpenAnother();
        }
        way.replace();
        Settle();
        ASSERT_NE(Document(), nullptr);
        ASSERT_EQ(Document()->GetPathName(), a);
        EXPECT_EQ(ObjectCounts(Document()), kAnimation);
        // Stepping through the frames shows each one's objects.
        for (int frame = 0; frame < 3; ++frame) {
            EXPECT_EQ(Document()->GetCurrentIndex(), frame);
            EXPECT_EQ(Document()->GetCurrentPage()->GetObjects().GetSize(), kAnimation[frame]);
            Key(Qt::Key_F9); // Next Frame
        }
        EXPECT_EQ(ObjectCounts(Document()), kAnimation);
        // Saved again, the file is what it was.
        Key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(FileBytes(a), saved);
        EXPECT_EQ(CountsInFile(a), kAnimation);
    }
    EXPECT_TRUE(prompts.AllAnswered());
}

TEST_F(DocumentReplaceTest, ANewAnimationAfterAnOpenOneStartsEmptyAndKeepsWhatIsDrawn) {
    const QString a = dir.filePath(QStringLiteral("A.qlr"));
    const QString n = dir.filePath(QStringLiteral("N.qlr"));
    Start();
    MakeAnimation(a);
    ChooseMenuItem('f', QStringLiteral("n"));
    Settle();
    ASSERT_NE(Document(), nullptr);
    EXPECT_TRUE(Document()->GetPathName().isEmpty());
    EXPECT_EQ(ObjectCounts(Document()), Counts{0});
    DrawShape(kToolRectangle, Rect(30, 30, 90, 70));
    Key(Qt::Key_Insert, Qt::ControlModifier);
    DrawShape(kToolEllipse, Rect(100, 100, 160, 140));
    Settle();
    EXPECT_EQ(ObjectCounts(Document()), (Counts{1, 1}));
    SaveNew(n);
    EXPECT_EQ(CountsInFile(n), (Counts{1, 1}));
    // The animation that was open before is as it was saved.
    EXPECT_EQ(CountsInFile(a), kAnimation);
    EXPECT_TRUE(prompts.AllAnswered());
}

TEST_F(DocumentReplaceTest, AnOpenThatFailsLeavesTheOpenAnimationWhole) {
    const QString a = dir.filePath(QStringLiteral("A.qlr"));
    const QString damaged = dir.filePath(QStringLiteral("damaged.qlr"));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("QLR400 and then nothing that makes sense");
    file.close();
    Start();
    MakeAnimation(a);
    const QByteArray saved = FileBytes(a);
    Key(Qt::Key_F7); // First Frame
    prompts.ExpectPath(damaged);
    prompts.ExpectMessageBox(1);
    ChooseMenuItem('f', QStringLiteral("o"));
    Settle();
    ASSERT_NE(Document(), nullptr);
    EXPECT_EQ(Document()->GetPathName(), a);
    EXPECT_EQ(ObjectCounts(Document()), kAnimation);
    // The same through a drop.
    prompts.ExpectMessageBox(1);
    DropAnimation(damaged);
    ASSERT_NE(Document(), nullptr);
    EXPECT_EQ(ObjectCounts(Document()), kAnimation);
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(FileBytes(a), saved);
    EXPECT_EQ(CountsInFile(a), kAnimation);
    EXPECT_TRUE(prompts.AllAnswered());
}

} // namespace
