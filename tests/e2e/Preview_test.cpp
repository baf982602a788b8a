// The preview shows each frame where the editor shows it, in a view larger than the frame
// (the frame centred on its canvas).

#include "E2eFixture.h"

#include "app/BirdsEye.h"
#include "app/MainFrame.h"
#include "app/Orvex.h"
#include "app/PageView.h"
#include "objects/DrawingTools.h"
#include "platform/PromptService.h"
#include "support/Bytes.h"
#include "support/Giflib.h"
#include "support/ScriptedPrompts.h"

#include <QApplication>
#include <QTemporaryDir>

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

TEST_F(E2eTest, ThePreviewShowsWhatTheGifFileMakesTransparent) {
    // A red GIF of two frames whose second picture has a hole in its transparent colour,
    // black, which the animation takes: the GIF file written of it has its black
    // pixels transparent, and so does the preview.
    testsupport::GiflibFile clip;
    clip.width = 16;
    clip.height = 12;
    clip.globalPalette = {qRgb(0, 0, 0), qRgb(250, 0, 0)};
    testsupport::GiflibImage holed = testsupport::SolidImage(0, 0, 16, 12, 1, 1, 300, 0);
    for (int y = 4; y < 8; ++y) {
        for (int x = 4; x < 8; ++x) {
            holed.indices[size_t(y * 16 + x)] = 0;
        }
    }
    clip.images = {holed, holed};
    QTemporaryDir dir;
    const QString source = testsupport::WriteFile(dir.filePath(QStringLiteral("holed.gif")),
                                                  testsupport::WriteWithGiflib(clip));

    testsupport::ScriptedPrompts prompts;
    Start();
    prompts.ExpectPath(source);
    prompts.ExpectMessageBox(platform::IDYES);
    InsertWithImageTool();
    ASSERT_TRUE(prompts.AllAnswered());
    Click(ClientOf({200, 50}));
    const QRgb red = PixelAt(Point(2, 2));
    ASSERT_EQ(red, qRgb(250, 0, 0));

    Key(Qt::Key_F5);
    ASSERT_TRUE(Main()->IsPreviewPlaying());
    EXPECT_EQ(PixelAt(Point(2, 2)), red);
    // The checkerboard of the page's transparent parts, white and light grey.
    const QRgb hole = PixelAt(Point(5, 5));
    EXPECT_TRUE(hole == qRgb(255, 255, 255) || hole == qRgb(0xD4, 0xD4, 0xD4)) << std::hex << hole;
    Key(Qt::Key_Escape);
}

} // namespace

namespace {

// The Frame List shows the frames as edited after the preview, not as it played them (on a
// chequer where they are transparent).
TEST_F(E2eTest, TheFrameListShowsTheFramesAsEditedAfterThePreview) {
    Start();
    ChooseTool(kToolRectangle);
    Drag({ClientOf({20, 20}), ClientOf({60, 50}), ClientOf({100, 80})});
    Key(Qt::Key_Insert, Qt::ControlModifier);
    Key(Qt::Key_F7);
    ASSERT_EQ(Document()->GetCurrentIndex(), 0);
    const auto cells = [this] {
        QApplication::processEvents();
        return Navigator()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage before = cells();

    Key(Qt::Key_F5);
    ASSERT_TRUE(Main()->IsPreviewPlaying());
    Key(Qt::Key_Escape);
    ASSERT_FALSE(Main()->IsPreviewPlaying());
    EXPECT_TRUE(cells() == before);
}

} // namespace
