// An animated GIF brought into a new animation with the Image tool and saved as a GIF
// again: the frames come out with the pixels they went in with.

#include "E2eFixture.h"

#include "app/Orvex.h"
#include "app/PageView.h"
#include "objects/BitmapObj.h"
#include "platform/PromptService.h"
#include "support/Giflib.h"
#include "support/ScriptedPrompts.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testsupport::GiflibFile;
using testsupport::GiflibImage;

constexpr int kWidth = 16;
constexpr int kHeight = 12;

// The pixels a viewer shows for the file's images that a frame of their own must show too:
// each image drawn over what the one before left (its transparent pixels not drawn), then
// disposed of as it says. An image given back to the background after it is shown stands
// for itself: only its own pixels count. Pixels no image has covered, or that a disposal
// gave back to the background, are transparent.
std::vector<QImage> Composed(const GiflibFile& file) {
    std::vector<QImage> frames;
    QImage canvas(file.width, file.height, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    for (const GiflibImage& image : file.images) {
        const std::vector<QRgb>& palette =
            image.localPalette.empty() ? file.globalPalette : image.localPalette;
        const QImage before = canvas;
        QImage own(file.width, file.height, QImage::Format_ARGB32);
        own.fill(Qt::transparent);
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const int index = image.indices[size_t(y * image.width + x)];
                if (index != image.transparentIndex) {
                    canvas.setPixel(image.left + x, image.top + y, palette[size_t(index)]);
                    own.setPixel(image.left + x, image.top + y, palette[size_t(index)]);
                }
            }
        }
        frames.push_back(image.disposal == 2 ? own : canvas);
        if (image.disposal == 2) {
            for (int y = 0; y < image.height; ++y) {
                for (int x = 0; x < image.width; ++x) {
                    canvas.setPixel(image.left + x, image.top + y, qRgba(0, 0, 0, 0));
                }
            }
        } else if (image.disposal == 3) {
            canvas = before;
        }
    }
    return frames;
}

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
    const std::vector<QImage> expected = Composed(clip);

    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("clip.gif"));
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(testsupport::WriteWithGiflib(clip));
    file.close();

    testsupport::ScriptedPrompts prompts;
    Start();
    ChooseMenuItem('v', QStringLiteral("i")); // Zoom In
    prompts.ExpectPath(source);
    // The file's transparent colour is not taken for the animation.
    prompts.ExpectMessageBox(platform::IDNO);
    PlaceWithTool(clsBitmapObj::kToolId, ClientOf({1, 1}));
    ASSERT_EQ(Document()->GetFrameCount(), 3);

    const QString saved = dir.filePath(QStringLiteral("again.gif"));
    prompts.ExpectPath(saved);
    ChooseMenuItem(QLatin1Char('f'), QStringLiteral("g")); // Save as GIF File...
    ASSERT_TRUE(prompts.AllAnswered());
    QFile written(saved);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const std::optional<GiflibFile> exported = testsupport::ReadWithGiflib(written.readAll());
    ASSERT_TRUE(exported.has_value());
    const std::vector<QImage> shown = Composed(*exported);
    ASSERT_EQ(shown.size(), expected.size());
    for (size_t frame = 0; frame < expected.size(); ++frame) {
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const QRgb want = expected[frame].pixel(x, y);
                if (qAlpha(want) == 0) {
                    continue; // the background, which the animation gives
                }
                ASSERT_EQ(shown[frame].pixel(x, y), want)
                    << "frame " << frame << " at " << x << "," << y;
            }
        }
    }
    // The block given back to the background is gone from the last frame.
    EXPECT_NE(shown[2].pixel(5, 5), kGreen);
}

} // namespace
