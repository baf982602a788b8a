// Rotation, Gaussian resizing and the choice of decoder by extension.

#include "platform/imagekit/ImageBudget.h"
#include "platform/imagekit/ImageKitError.h"
#include "platform/imagekit/PictureReader.h"
#include "platform/imagekit/Transform.h"

#include <gtest/gtest.h>

using namespace platform::imagekit;

TEST(RotateTest, TurnsCounterClockwiseAndFillsTheUncoveredCorners) {
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 0, 255));
    const QImage quarter = Rotate(image, 90, qRgb(0, 255, 0));
    ASSERT_EQ(quarter.size(), QSize(1, 2));
    EXPECT_EQ(quarter.pixel(0, 0), qRgb(0, 0, 255)); // the right end comes to the top
    EXPECT_EQ(quarter.pixel(0, 1), qRgb(255, 0, 0));

    QImage square(20, 20, QImage::Format_RGB32);
    square.fill(Qt::red);
    const QImage turned = Rotate(square, 45, qRgba(0, 0, 0, 0));
    EXPECT_NEAR(turned.width(), 28, 1);
    EXPECT_EQ(turned.pixel(0, 0), qRgba(0, 0, 0, 0));
    EXPECT_EQ(turned.pixel(turned.width() / 2, turned.height() / 2), qRgb(255, 0, 0));
    EXPECT_EQ(Rotate(square, 0, 0).size(), square.size());
}

TEST(ResizeGaussianTest, KeepsFlatColoursAndAveragesWhenShrinking) {
    QImage flat(7, 5, QImage::Format_RGB32);
    flat.fill(qRgb(10, 200, 30));
    const QImage grown = ResizeGaussian(flat, 21, 3);
    ASSERT_EQ(grown.size(), QSize(21, 3));
    for (int x = 0; x < 21; ++x) {
        EXPECT_EQ(grown.pixel(x, 1), qRgb(10, 200, 30));
    }
    QImage checker(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            checker.setPixel(x, y, (x + y) % 2 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    }
    const QImage small = ResizeGaussian(checker, 1, 1);
    EXPECT_NEAR(qRed(small.pixel(0, 0)), 128, 8);
    EXPECT_THROW(ResizeGaussian(flat, 0, 5), ImageKitError);
    EXPECT_THROW(ResizeGaussian(flat, 20000, 20000), ImageKitError);
}

TEST(PictureReaderTest, ChoosesTheDecoderByTheLastExtensionInAnyCase) {
    struct Case {
        const char* path;
        PictureFormat format;
    };
    const Case cases[] = {
        {"picture.JPG", PictureFormat::Jpeg},
        {"a/b.c/photo.jpe", PictureFormat::Jpeg},
        {"x.Tiff", PictureFormat::Tiff},
        {"x.rle", PictureFormat::Bmp},
        {"x.dib", PictureFormat::Bmp},
        {"x.ani", PictureFormat::AnimatedCursor},
        {"x.cur", PictureFormat::Cursor},
        {"x.EMF", PictureFormat::Metafile},
        {"archive.tar.gz", PictureFormat::Unknown},
        {"noextension", PictureFormat::Unknown},
        {"photo.old.bmp", PictureFormat::Bmp},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatFromExtension(QLatin1String(c.path)), c.format) << c.path;
    }
}

TEST(PictureReaderTest, DamagedAndUnknownFormatsAndMissingFilesReportAMessage) {
    ImageBudget budget;
    try {
        DecodePicture(QByteArray("GIF89a"), PictureFormat::Gif, budget);
        ADD_FAILURE();
    } catch (const ImageKitError& e) {
        EXPECT_EQ(e.Text(), QStringLiteral("The GIF file is damaged: the data ends too early."));
    }
    EXPECT_THROW(DecodePicture(QByteArray("x"), PictureFormat::Unknown, budget), ImageKitError);
    EXPECT_THROW(ReadPictureFile(QStringLiteral("/nonexistent/x.png")), ImageKitError);
}
