// Every way an animation takes the place of the one that is open (File > Open, a recent
// file, File > New, a dropped animation file, an open that fails) leaves each frame with
// the objects its file holds, also after stepping through the frames and saving again. An
// open that fails or is cancelled leaves the window of the open animation as it was.

#include "SavedAnimation.h"

#include "app/MainFrame.h"
#include "app/Orvex.h"
#include "app/Page.h"
#include "app/PageFrame.h"
#include "objects/DrawingTools.h"

#include <QFile>
#include <QMdiArea>
#include <QProgressBar>
#include <QStatusBar>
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

// A prompt service that notes what the main window shows whenever a message asks the user.
class PromptsLookingOn : public testsupport::ScriptedPrompts {
public:
    std::function<void(const QString&)> look;

    int MessageBox(const QString& text, const QString& caption, unsigned flags) override {
        if (look) {
            look(text);
        }
        return ScriptedPrompts::MessageBox(text, caption, flags);
    }
};

// File > Open of a damaged file, and of a sound one with the question about the changes
// cancelled: the animation's window stays maximised, and while the user is asked the page
// is shown, without another window or the loading progress over it.
TEST_F(DocumentReplaceTest, AnOpenThatFailsOrIsCancelledLeavesTheWindowAsItWas) {
    const QString a = dir.filePath(QStringLiteral("A.qlr"));
    const QString b = dir.filePath(QStringLiteral("B.qlr"));
    const QString damaged = dir.filePath(QStringLiteral("damaged.qlr"));
    Start();
    MakeAnimation(b);
    NewAnimation();
    Settle();
    MakeAnimation(a);
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(FileBytes(a).left(200));
    file.close();
    // A change not saved yet, zoomed in.
    DrawShape(kToolRectangle, Rect(60, 60, 140, 120));
    ChooseMenuItem('v', QStringLiteral("i")); // Zoom In
    Settle();
    const auto* workspace = Main()->findChild<QMdiArea*>();
    ASSERT_NE(workspace, nullptr);
    clsPageFrame* window = Main()->GetActiveChildFrame();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isMaximized());
    const QByteArray changed = DocumentBytes();

    PromptsLookingOn asked;
    int looks = 0;
    asked.look = [&](const QString& text) {
        SCOPED_TRACE(text.toStdString());
        ++looks;
        EXPECT_EQ(workspace->subWindowList(), QList<QMdiSubWindow*>{window});
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->isMaximized());
        const auto* progress = Main()->findChild<QProgressBar*>();
        EXPECT_TRUE(progress == nullptr || !progress->isVisible()) << "a progress bar";
        EXPECT_FALSE(Main()->statusBar()->currentMessage().startsWith(QStringLiteral("Loading")));
    };
    const struct {
        const char* what;
        QString path;
        int answer;
    } opens[] = {{"a damaged file", damaged, platform::IDOK},
                 {"the changes kept with Cancel", b, platform::IDCANCEL}};
    for (const auto& open : opens) {
        SCOPED_TRACE(open.what);
        asked.ExpectPath(open.path);
        asked.ExpectMessageBox(open.answer);
        ChooseMenuItem('f', QStringLiteral("o"));
        Settle();
        EXPECT_TRUE(asked.AllAnswered());
        EXPECT_EQ(workspace->subWindowList(), QList<QMdiSubWindow*>{window});
        EXPECT_EQ(Main()->GetActiveChildFrame(), window);
        EXPECT_TRUE(window->isMaximized());
        ASSERT_NE(Document(), nullptr);
        EXPECT_EQ(Document()->GetPathName(), a);
        EXPECT_TRUE(Document()->IsModified());
        EXPECT_EQ(DocumentBytes(), changed);
    }
    EXPECT_EQ(looks, 2);
}

} // namespace
