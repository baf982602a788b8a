// The preview shows each frame where the editor shows it, in a view larger than the frame
// (the frame centred on its canvas).

#include "E2eFixture.h"

#include "app/MainFrame.h"
#include "app/PageView.h"
#include "objects/DrawingTools.h"

#include <QTest>

using platform::Point;

namespace {

TEST_F(E2eTest, ThePreviewShowsTheFrameWhereTheEditorDoes) {
    Start();
    ASSERT_NE(View()->GetCanvasOrigin(), Point()) << "the frame is centred in a larger view";
    ChooseTool(kToolRectangle);
    Drag({ClientOf({20, 20}), ClientOf({60, 50}), ClientOf({100, 80})});
    ChooseTool(kToolSelect);
    Click(ClientOf({200, 200}));
    const QRgb inside = PixelAt(Point(60, 50));
    const QRgb beside = PixelAt(Point(140, 50));
    ASSERT_NE(inside, beside);

    Key(Qt::Key_F5);
    ASSERT_TRUE(Main()->IsPreviewPlaying());
    EXPECT_EQ(PixelAt(Point(60, 50)), inside);
    EXPECT_EQ(PixelAt(Point(24, 24)), inside);
    EXPECT_NE(PixelAt(Point(140, 50)), inside);
    EXPECT_NE(PixelAt(Point(60, 100)), inside);
    Key(Qt::Key_Escape);
    EXPECT_FALSE(Main()->IsPreviewPlaying());
}

} // namespace
