// An animated GIF brought into a new animation with the Image tool and saved as a GIF
// again: the frames come out with the pixels they went in with.

#include "E2eFixture.h"

#include "app/Orvex.h"
#include "app/Page.h"
#include "app/PageView.h"
#include "objects/BitmapObj.h"
#include "objects/DrawingTools.h"
#include "platform/PromptService.h"
#include "support/Bytes.h"
#include "support/Giflib.h"
#include "support/ScriptedPrompts.h"
#include "support/Viewers.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testsupport::GiflibFile;
using testsupport::GiflibImage;

constexpr int kWidth = 16;
constexpr int kHeight = 12;

TEST_F(E2eTest, AnImportedGifSavedAsGifKeepsItsPixels) {
    constexpr QRgb kRed = qRgb(252, 0, 0);
    constexpr QRgb kGreen = qRgb(0, 200, 40);
    constexpr QRgb kBlue = qRgb(30, 60, 250);
    GiflibFile clip;
    clip.width = kWidth;
    clip.height = kHeight;
    clip.globalPalette = {qRgb(0, 0, 0), kRed, kGreen, kBlue};
    clip.loopCount = 0;
    // The whole picture red, left in place; a green block whose right half is transparent,
    // given back to the background afterwards; a blue corner.
    clip.images.push_back(testsupport::SolidImage(0, 0, kWidth, kHeight, 1, 1, 20));
    GiflibImage block = testsupport::SolidImage(4, 3, 8, 6, 2, 2, 30, 0);
    for (int y = 0; y < block.height; ++y) {
        for (int x = block.width / 2; x < block.width; ++x) {
            block.indices[size_t(y * block.width + x)] = 0;
        }
    }
    clip.images.push_back(block);
    clip.images.push_back(testsupport::SolidImage(0, 0, 6, 4, 3, 1, 40));
    QTemporaryDir dir;
    const QString source = testsupport::WriteFile(dir.filePath(QStringLiteral("clip.gif")),
                                                  testsupport::WriteWithGiflib(clip));

    testsupport::ScriptedPrompts prompts;
    Start();
    ChooseMenuItem('v', QStringLiteral("i")); // Zoom In
    prompts.ExpectPath(source);
    // The Image tool: the first picture goes where the file puts it, as the pictures after
    // it do.
    InsertWithImageTool();
    ASSERT_EQ(Document()->GetFrameCount(), 3);
    EXPECT_EQ(Document()->GetCurrentIndex(), 0);
    ASSERT_EQ(Document()->GetFrame(0)->GetObjects().GetSize(), 1);
    const platform::Rect first = Document()->GetFrame(0)->GetObjects()[0]->GetBoundRect(false);
    EXPECT_EQ(first, platform::Rect(0, 0, kWidth, kHeight));

    const QString saved = dir.filePath(QStringLiteral("again.gif"));
    prompts.ExpectPath(saved);
    ChooseMenuItem(QLatin1Char('f'), QStringLiteral("g")); // Save as GIF File...
    ASSERT_TRUE(prompts.AllAnswered());
    // What the viewers show of the file saved and of the file brought in.
    const std::vector<testsupport::ViewerShows> viewed = testsupport::ViewerFrames({saved, source});
    ASSERT_EQ(viewed.size(), 2u);
    const std::vector<testsupport::ViewerFrame>& shown = viewed[0].frames;
    const std::vector<testsupport::ViewerFrame>& expected = viewed[1].frames;
    ASSERT_EQ(shown.size(), expected.size());
    // Each frame is shown as long as the file showed its picture, the first one too.
    for (size_t frame = 0; frame < expected.size(); ++frame) {
        EXPECT_EQ(shown[frame].delay, clip.images[frame].delay) << frame;
    }
    for (size_t frame = 0; frame < expected.size(); ++frame) {
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const QRgb want = expected[frame].picture.pixel(x, y);
                if (qAlpha(want) == 0) {
                    continue; // the background, which the animation gives
                }
                ASSERT_EQ(shown[frame].picture.pixel(x, y), want)
                    << "frame " << frame << " at " << x << "," << y;
            }
        }
    }
    // The block given back to the background is gone from the last frame.
    EXPECT_NE(shown[2].picture.pixel(5, 5), kGreen);
}

class TransparentColourTest : public E2eTest {
protected:
    // A text drawn with the Text tool in the colour new objects take: whether the view
    // shows any of it.
    bool NewTextShows() {
        ChooseTool(kToolText);
        Drag({ClientOf({30, 10}), ClientOf({70, 25}), ClientOf({120, 45})});
        ChooseTool(kToolSelect);
        Click(ClientOf({200, 50}));
        const QImage screen = Screen();
        for (int y = 10; y < 45; ++y) {
            for (int x = 30; x < 120; ++x) {
                const QRgb pixel = screen.pixel(ClientOf({x, y}));
                if (qRed(pixel) < 90 && qGreen(pixel) < 90 && qBlue(pixel) < 90) {
                    return true;
                }
            }
        }
        return false;
    }
};

TEST_F(TransparentColourTest, AGifsTransparentColourTakenForItsAnimationIsNotEveryNewOnes) {
    // A GIF whose transparent colour is black: its first picture is given back to the
    // background, its second has holes, so the import asks about the colour.
    GiflibFile clip;
    clip.width = 8;
    clip.height = 6;
    clip.globalPalette = {qRgb(0, 0, 0), qRgb(250, 0, 0)};
    clip.images.push_back(testsupport::SolidImage(0, 0, 8, 6, 1, 2, 10));
    GiflibImage holes = testsupport::SolidImage(0, 0, 8, 6, 1, 1, 10, 0);
    holes.indices[10] = 0;
    clip.images.push_back(holes);
    QTemporaryDir dir;
    const QString source = testsupport::WriteFile(dir.filePath(QStringLiteral("holes.gif")),
                                                  testsupport::WriteWithGiflib(clip));

    testsupport::ScriptedPrompts prompts;
    Start();
    ASSERT_TRUE(NewTextShows());
    prompts.ExpectPath(source);
    prompts.ExpectMessageBox(platform::IDYES);
    InsertWithImageTool();
    ASSERT_TRUE(prompts.AllAnswered());
    ASSERT_EQ(Document()->GetFrameCount(), 2);
    // The animation's black is see-through now: a black text in it is not drawn.
    EXPECT_FALSE(NewTextShows());

    // A new animation, and the next run's, are drawn as they were before the import.
    prompts.ExpectMessageBox(platform::IDNO); // the changes are not saved
    NewAnimation();
    ASSERT_TRUE(prompts.AllAnswered());
    EXPECT_TRUE(NewTextShows());
    prompts.ExpectMessageBox(platform::IDNO);
    Quit();
    Start();
    EXPECT_TRUE(NewTextShows());
}

} // namespace
