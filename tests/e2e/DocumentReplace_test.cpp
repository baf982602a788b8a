// Every way an animation takes the place of the one that is open (File > Open, a recent
// file, File > New, a dropped animation file, an open that fails) leaves each frame with
// the objects its file holds, also after stepping through the frames and saving again.

#include "SavedAnimation.h"

#include "app/Orvex.h"
#include "app/Page.h"
#include "objects/DrawingTools.h"

#include <QFile>
#include <functional>

using platform::Rect;

namespace {

class DocumentReplaceTest : public SavedAnimationTest {
protected:
    // Another animation with one object, saved under a new name, is the one open.
    void OpenAnother() {
        NewAnimation();
        Settle();
        DrawShape(kToolRectangle, Rect(60, 60, 140, 120));
        SaveNew(dir.filePath(QStringLiteral("B%1.qlr").arg(++others)));
        ASSERT_EQ(ObjectCounts(Document()), Counts{1});
    }

    // An animation file dragged from a file manager and dropped on the frame view.
    void DropAnimation(const QString& path) {
        ASSERT_TRUE(DropFileOnView(path)) << "the main window takes dropped files";
        Settle();
    }

    int others = 0;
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
    NewAnimation();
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
