// While the preview plays the animation stays as it is: no frame is added or copied; once
// it stops, the same actions work.

#include "E2eFixture.h"

#include "app/MainFrame.h"
#include "app/Orvex.h"
#include "platform/CommandRouter.h"

#include <QAction>
#include <QTest>

namespace {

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

} // namespace
