// While the preview plays the animation stays as it is: no frame is added or copied and no
// dropped picture goes into the frame being played; once it stops, the same actions work.

#include "E2eFixture.h"

#include "app/MainFrame.h"
#include "app/Orvex.h"
#include "app/Page.h"
#include "objects/DrawingTools.h"
#include "platform/CommandRouter.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

int ObjectsInAllFrames(const clsOrvex* document) {
    int count = 0;
    for (int i = 0; i < document->GetFrameCount(); ++i) {
        count += document->GetFrame(i)->GetObjects().GetSize();
    }
    return count;
}

class PreviewGuardsTest : public E2eTest {
protected:
    bool Enabled(unsigned command) {
        Main()->Router().UpdateAll();
        QAction* action = Main()->Router().Action(command);
        return action && action->isEnabled();
    }

    // A picture file dragged from a file manager and dropped on the frame view.
    void DropFileOnView(const QString& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        const QPoint client = ClientOf({100, 100});
        QDragEnterEvent enter(client, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(Viewport(), &enter);
        if (enter.isAccepted()) {
            QDropEvent drop(client, Qt::CopyAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(Viewport(), &drop);
        }
        QTest::qWait(100);
    }
};

TEST_F(PreviewGuardsTest, FramesAreNeitherAddedNorCopiedWhileThePreviewPlays) {
    Start();
    ASSERT_NE(Document(), nullptr);
    Key(Qt::Key_Insert, Qt::ControlModifier);
    ASSERT_EQ(Document()->GetFrameCount(), 2);
    Key(Qt::Key_F5);
    ASSERT_TRUE(Main()->IsPreviewPlaying());
    EXPECT_FALSE(Enabled(clsOrvex::kAddNewFrame));
    EXPECT_FALSE(Enabled(clsOrvex::kDuplicateFrame));
    Key(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(Document()->GetFrameCount(), 2);
    Key(Qt::Key_Escape);
    ASSERT_FALSE(Main()->IsPreviewPlaying());
    EXPECT_TRUE(Enabled(clsOrvex::kAddNewFrame));
    EXPECT_TRUE(Enabled(clsOrvex::kDuplicateFrame));
    Key(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(Document()->GetFrameCount(), 3);
}

TEST_F(PreviewGuardsTest, APictureFileDroppedWhileThePreviewPlaysIsNotInserted) {
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("dot.bmp"));
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture, "BMP"));
    Start();
    ASSERT_NE(Document(), nullptr);
    Key(Qt::Key_Insert, Qt::ControlModifier);
    Key(Qt::Key_F5);
    ASSERT_TRUE(Main()->IsPreviewPlaying());
    DropFileOnView(picture);
    EXPECT_EQ(ObjectsInAllFrames(Document()), 0);
    // A drop that arrives a moment late, as the main window handles a drop, is refused too.
    Main()->DropFile(picture);
    EXPECT_EQ(ObjectsInAllFrames(Document()), 0);
    EXPECT_EQ(Document()->GetFrameCount(), 2);
    Key(Qt::Key_Escape);
    ASSERT_FALSE(Main()->IsPreviewPlaying());
    DropFileOnView(picture);
    EXPECT_EQ(ObjectsInAllFrames(Document()), 1);
}

} // namespace
