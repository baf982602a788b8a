// Rotation, Gaussian resizing, conversions of a picture read and the choice of decoder by
// extension.

#include "platform/imagekit/ImageBudget.h"
#include "platform/imagekit/ImageKitError.h"
#include "platform/imagekit/PictureReader.h"
#include "platform/imagekit/Transform.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace platform::imagekit;

// Checks the picture functions on small inputs built in memory. Rotation and resizing are checked
// by size and by single pixels, and the choice of decoder by a table of paths. Failures must
// arrive as ImageKitError, for a cut GIF with its exact text. The budget's conversion is compared
// row by row with Qt's own, together with the resolution it keeps and the work it counts.
TEST(RotateTest, TurnsCounterClockwiseAndFillsTheUncoveredCorners) {
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 0, 255));
    // A quarter turn swaps the sides, 2 x 1 to 1 x 2, and covers the whole result, so the green
    // fill must show in neither pixel.
    const QImage quarter = Rotate(image, 90, qRgb(0, 255, 0));
    ASSERT_EQ(quarter.size(), QSize(1, 2));
    EXPECT_EQ(quarter.pixel(0, 0), qRgb(0, 0, 255)); // the right end comes to the top
    EXPECT_EQ(quarter.pixel(0, 1), qRgb(255, 0, 0));

    QImage square(20, 20, QImage::Format_RGB32);
    square.fill(Qt::red);
    const QImage turned = Rotate(square, 45, qRgba(0, 0, 0, 0));
    // The diagonal of a 20 pixel square is 20 * 1.414 = 28.3; the tolerance of 1 allows for
    // rounding either way.
    EXPECT_NEAR(turned.width(), 28, 1);
    // The source has no alpha, yet the corner must read back as fully transparent, so the result
    // needs a format that keeps alpha.
    EXPECT_EQ(turned.pixel(0, 0), qRgba(0, 0, 0, 0));
    EXPECT_EQ(turned.pixel(turned.width() / 2, turned.height() / 2), qRgb(255, 0, 0));
    EXPECT_EQ(Rotate(square, 0, 0).size(), square.size());
}

TEST(ResizeGaussianTest, KeepsFlatColoursAndAveragesWhenShrinking) {
    QImage flat(7, 5, QImage::Format_RGB32);
    flat.fill(qRgb(10, 200, 30));
    // Width grows from 7 to 21 while height shrinks from 5 to 3, so one call covers both
    // directions. The weights must add up to one even at the edges, or the flat colour would shift
    // at x = 0 or x = 20.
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
    // Half of the 64 pixels are black and half white, so the mean is 127.5; picking a single
    // source pixel would give 0 or 255 and fail.
    const QImage small = ResizeGaussian(checker, 1, 1);
    EXPECT_NEAR(qRed(small.pixel(0, 0)), 128, 8);
    EXPECT_THROW(ResizeGaussian(flat, 0, 5), ImageKitError);
    // 400 million pixels must be refused with an exception, as a width of zero is.
    EXPECT_THROW(ResizeGaussian(flat, 20000, 20000), ImageKitError);
}

TEST(PictureReaderTest, ChoosesTheDecoderByTheLastExtensionInAnyCase) {
    struct Case {
        const char* path;
        PictureFormat format;
    };
    // Only what follows the last dot counts: "photo.old.bmp" is a BMP, "archive.tar.gz" is unknown
    // because of "gz", and the dot in the folder "b.c" plays no part.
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
        // Reached only when the decoder returns a picture instead of throwing.
        ADD_FAILURE();
    } catch (const ImageKitError& e) {
        EXPECT_EQ(e.Text(), QStringLiteral("The GIF file is damaged: the data ends too early."));
    }
    EXPECT_THROW(DecodePicture(QByteArray("x"), PictureFormat::Unknown, budget), ImageKitError);
    EXPECT_THROW(ReadPictureFile(QStringLiteral("/nonexistent/x.png")), ImageKitError);
}

TEST(ImageBudgetTest, ConvertsEveryKindOfPictureToTheLibrarysPixelsAndResolution) {
    // Odd widths and heights of several bands of a megabyte, so that no row or band ends
    // where a word or a band would.
    struct Case {
        const char* name;
        QImage::Format from;
        QImage::Format to;
        int width, height;
    };
    const Case cases[] = {
        {"one bit a pixel", QImage::Format_Mono, QImage::Format_RGB32, 1001, 700},
        {"grey", QImage::Format_Grayscale8, QImage::Format_RGB32, 1501, 900},
        {"three bytes a pixel", QImage::Format_RGB888, QImage::Format_RGB32, 1003, 611},
        {"sixteen bits a pixel", QImage::Format_RGB16, QImage::Format_RGB32, 997, 563},
        {"alpha to premultiplied", QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied, 1013,
         529},
        {"one row", QImage::Format_Grayscale8, QImage::Format_RGB32, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage source(c.width, c.height, c.from);
        for (int y = 0; y < c.height; ++y) {
            uchar* line = source.scanLine(y);
            // Fills the padding at the row's end too. The step of 13 per row makes neighbouring
            // rows differ, so a row copied to the wrong place shows: byte 1 is 7 in row 0 and 20
            // in row 1.
            for (qsizetype i = 0; i < source.bytesPerLine(); ++i) {
                line[i] = uchar((i * 7 + y * 13) & 0xFF);
            }
        }
        // One-bit pixels are indices into this table; two colours other than black and white show
        // whether the conversion looks them up.
        if (c.from == QImage::Format_Mono) {
            source.setColorTable({qRgb(200, 10, 30), qRgb(5, 250, 60)});
        }
        // The two resolutions differ so that swapped axes would be noticed.
        source.setDotsPerMeterX(3780);
        source.setDotsPerMeterY(2835);
        // A new budget for each case, so that the work checked at the end is this conversion's
        // alone.
        ImageBudget budget;
        const QImage converted = budget.ConvertImage(source, c.to, "test");
        const QImage expected = source.convertToFormat(c.to);
        ASSERT_EQ(converted.format(), c.to);
        ASSERT_EQ(converted.size(), source.size());
        EXPECT_EQ(converted.dotsPerMeterX(), 3780);
        EXPECT_EQ(converted.dotsPerMeterY(), 2835);
        for (int y = 0; y < c.height; ++y) {
            // Both target formats take 4 bytes a pixel, so width * 4 covers the whole row,
            // including the alpha or filler byte.
            ASSERT_EQ(std::memcmp(converted.constScanLine(y), expected.constScanLine(y),
                                  size_t(c.width) * 4),
                      0)
                << "row " << y;
        }
        // The work counted is one unit a pixel, whatever the source format: 5 for the 5 x 1 case,
        // 700700 for 1001 x 700.
        EXPECT_EQ(budget.WorkSpent(), qint64(c.width) * c.height);
    }
}
