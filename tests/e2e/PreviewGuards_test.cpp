// While the preview plays the animation stays as it is: no frame is added or copied and no
// dropped picture goes into the frame being played; once it stops, the same actions work.

#include "E2eFixture.h"

#include "app/MainFrame.h"
#include "app/Orvex.h"
#include "app/Page.h"
#include "objects/DrawingTools.h"
#include "platform/CommandRouter.h"

#include <QAction>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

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
};

TEST_F(PreviewGuardsTest, FramesAreNeitherAddedNorCopiedWhileThePreviewPlays) {
    Start();
    ASSERT_NE(Document(), nullptr);
    Key(Qt::Key_Insert, Qt::ControlModifier);
    ASSERT_EQ(Document()->GetFrameCount(), 2);
    Key(Qt::Key_F5);
    ASSERT_TRUE(Main()->IsPreviewPlaying());
    EXPECT_FALSE(Enabled(cmd::kAddNewFrame));
    EXPECT_FALSE(Enabled(cmd::kDuplicateFrame));
    Key(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(Document()->GetFrameCount(), 2);
    Key(Qt::Key_Escape);
    ASSERT_FALSE(Main()->IsPreviewPlaying());
    EXPECT_TRUE(Enabled(cmd::kAddNewFrame));
    EXPECT_TRUE(Enabled(cmd::kDuplicateFrame));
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
    EXPECT_FALSE(DropFileOnView(picture));
    QTest::qWait(100);
    EXPECT_EQ(ObjectsInAllFrames(Document()), 0);
    // A drop that arrives a moment late, as the main window handles a drop, is refused too.
    Main()->DropFile(picture);
    EXPECT_EQ(ObjectsInAllFrames(Document()), 0);
    EXPECT_EQ(Document()->GetFrameCount(), 2);
    Key(Qt::Key_Escape);
    ASSERT_FALSE(Main()->IsPreviewPlaying());
    EXPECT_TRUE(DropFileOnView(picture));
    QTest::qWait(100);
    EXPECT_EQ(ObjectsInAllFrames(Document()), 1);
}

} // namespace
