// Composing the further images of an animated GIF into frame pictures by their disposal
// method.

#include "app/gif/GifFrameComposer.h"
#include "platform/imagekit/GifDecoder.h"
#include "platform/imagekit/ImageBudget.h"
#include "platform/imagekit/ImageKitError.h"
#include "platform/imagekit/PictureReader.h"

#include <gtest/gtest.h>

using platform::imagekit::GifImage;
using platform::imagekit::ImageBudget;
using platform::imagekit::ImageKitError;
using platform::imagekit::ImageLimits;
using platform::imagekit::LimitsFor;
using platform::imagekit::PictureFormat;

namespace {

QImage Filled(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

GifImage Image(QImage picture, int left, int top, int disposal, int delay,
               platform::COLORREF transparent) {
    GifImage image;
    image.picture = std::move(picture);
    image.left = left;
    image.top = top;
    image.state.disposal = disposal;
    image.state.delay = delay;
    image.state.transparent = !platform::IsColorNone(transparent);
    image.transparentColor = transparent;
    return image;
}

} // namespace

TEST(GifFrameComposerTest, KeptImagesBuildUpTheCanvasAndOthersStandAlone) {
    const QRgb white = qRgb(255, 255, 255), red = qRgb(255, 0, 0), green = qRgb(0, 255, 0),
               blue = qRgb(0, 0, 255);
    ImageBudget budget;
    clsGifFrameComposer composer(Filled(4, 3, white), budget);

    // Disposal 1: a 2 x 1 image at (1, 1) whose right pixel is transparent (green).
    QImage part = Filled(2, 1, red);
    part.setPixel(1, 0, green);
    const GifComposedFrame a = composer.Compose(Image(part, 1, 1, 1, 20, platform::RGB(0, 255, 0)));
    ASSERT_EQ(a.picture.size(), QSize(4, 3));
    EXPECT_EQ(a.picture.pixel(1, 1), red);
    EXPECT_EQ(a.picture.pixel(2, 1), white); // the canvas shows through
    EXPECT_EQ(a.picture.pixel(0, 0), white);
    // The picture is the whole canvas, so it stands at the origin.
    EXPECT_EQ(a.left, 0);
    EXPECT_EQ(a.top, 0);
    EXPECT_EQ(a.delay, 20);
    EXPECT_EQ(a.transparentColor, platform::kColorNone);

    // Disposal 2: a picture of its own at its position; the canvas is not drawn on.
    const GifComposedFrame b =
        composer.Compose(Image(Filled(1, 2, blue), 3, 2000, 2, 0, platform::RGB(0, 0, 255)));
    EXPECT_EQ(b.picture.size(), QSize(1, 2));
    EXPECT_EQ(b.left, 3);
    EXPECT_EQ(b.top, clsGifFrameComposer::kMaxPosition);
    EXPECT_EQ(b.transparentColor, platform::RGB(0, 0, 255));

    // Disposal 0: drawn over what the earlier kept images left, clipped to the canvas.
    const GifComposedFrame c =
        composer.Compose(Image(Filled(2, 2, blue), 3, 0, 0, 5, platform::kColorNone));
    EXPECT_EQ(c.picture.pixel(1, 1), red);
    EXPECT_EQ(c.picture.pixel(3, 1), blue);
    EXPECT_EQ(c.picture.pixel(3, 2), white);
    EXPECT_EQ(a.picture.pixel(3, 1), white); // earlier frames keep their pictures
}

TEST(GifFrameComposerTest, EachFrameIsChargedWhatItCostsAndAnImportStopsAtItsMemory) {
    // A canvas of 2048 x 2048 pixels: each composed frame is held as its 24-bit DIB (12 MiB
    // and its headers), beside the canvas (RGB32) and the decoder's buffers of the first
    // picture (its indices and their rows), which are held from the start.
    const int side = 2048;
    const qint64 canvas = qint64(side) * side;
    ImageBudget budget(LimitsFor(PictureFormat::Gif));
    clsGifFrameComposer composer(Filled(side, side, qRgb(255, 255, 255)), budget);
    EXPECT_EQ(budget.WorkSpent(), canvas); // the first picture taken as the canvas
    EXPECT_EQ(composer.HeldBytes(), 6 * canvas);
    const qint64 frameBytes = 14 + 40 + 3 * canvas;
    ASSERT_EQ(clsGifFrameComposer::StoredBytes(QSize(side, side)), frameBytes);
    const qint64 fits = (clsGifFrameComposer::kMaxImportBytes - 6 * canvas) / frameBytes;
    ASSERT_EQ(fits, 83);
    const GifImage tiny = Image(Filled(1, 1, qRgb(255, 0, 0)), 5, 5, 1, 0, platform::kColorNone);
    for (int i = 0; i < fits; ++i) {
        const qint64 before = budget.WorkSpent();
        EXPECT_EQ(composer.Compose(tiny).picture.size(), QSize(side, side));
        // The image drawn onto the canvas and the canvas stored, not only the image.
        ASSERT_EQ(budget.WorkSpent() - before, 1 + canvas) << i;
    }
    EXPECT_EQ(composer.HeldBytes(), 6 * canvas + fits * frameBytes);
    const qint64 spent = budget.WorkSpent();
    try {
        composer.Compose(tiny);
        ADD_FAILURE() << "a frame past the import's memory was composed";
    } catch (const ImageKitError& e) {
        EXPECT_EQ(e.GetCause(), ImageKitError::Cause::Limit);
        EXPECT_TRUE(e.Text().contains(QStringLiteral("1024 MB"))) << e.Text().toStdString();
    }
    EXPECT_EQ(budget.WorkSpent(), spent);

    // Only the part of an image that falls on the canvas is drawn and charged; a picture of
    // its own is charged its conversion; and the budget's work bounds the frames as well.
    ImageLimits limits;
    limits.maxWork = 4 * 3 + (2 * 2 + 4 * 3) + 10;
    ImageBudget little(limits);
    clsGifFrameComposer own(Filled(4, 3, qRgb(255, 255, 255)), little);
    const GifComposedFrame large =
        own.Compose(Image(Filled(1000, 1000, qRgb(0, 0, 255)), 2, 1, 1, 0, platform::kColorNone));
    EXPECT_EQ(large.picture.pixel(3, 2), qRgb(0, 0, 255));
    EXPECT_EQ(large.picture.pixel(1, 2), qRgb(255, 255, 255));
    EXPECT_EQ(little.WorkSpent(), 4 * 3 + (2 * 2 + 4 * 3));
    const GifImage apart = Image(Filled(2, 5, qRgb(0, 0, 255)), 0, 0, 2, 0, platform::kColorNone);
    EXPECT_EQ(own.Compose(apart).picture.size(), QSize(2, 5));
    EXPECT_EQ(little.WorkSpent(), limits.maxWork);
    EXPECT_THROW(own.Compose(tiny), ImageKitError);
}
