// The worst small files of each format at the program's own limits: what reading them is
// charged, and that a file whose work must pass the budget is refused before its picture
// is allocated.

#include "platform/imagekit/GifDecoder.h"
#include "platform/imagekit/ImageBudget.h"
#include "platform/imagekit/ImageKitError.h"
#include "platform/imagekit/JpegDecoder.h"
#include "platform/imagekit/MetafileDecoder.h"
#include "platform/imagekit/PictureReader.h"

#include "support/AllocationProbe.h"
#include "support/JpegWriter.h"
#include "support/RealContent.h"
#include "support/WorstCases.h"

#include <gtest/gtest.h>

using namespace platform::imagekit;

namespace {

// 8192 x 8192: the largest square picture.
constexpr int kSquare = 8192;
constexpr qint64 kPixels = qint64(kSquare) * kSquare;
// A quarter of the largest picture as RGB32: an allocation below it made no picture of
// that size (-1, below it too, where the allocations cannot be seen).
constexpr qint64 kSmallAllocation = kPixels;

using Decode = QImage (*)(const QByteArray&, ImageBudget&);

// The error reading the data gives within a fresh budget of its format, with the largest allocation
// made meanwhile; an empty text when the data was read.
struct Refusal {
    QString text;
    ImageKitError::Cause cause = ImageKitError::Cause::Unreadable;
    qint64 largestAllocation = 0;
};

Refusal Read(Decode decode, PictureFormat format, const QByteArray& data) {
    Refusal refusal;
    refusal.largestAllocation = testsupport::LargestAllocationDuring([&] {
        try {
            ImageBudget budget(LimitsFor(format));
            decode(data, budget);
        } catch (const ImageKitError& e) {
            refusal.text = e.Text();
            refusal.cause = e.GetCause();
        }
    });
    return refusal;
}

} // namespace

TEST(LimitsTest, TheLargestPictureIsAcceptedAndOneMorePixelIsNot) {
    const ImageLimits limits;
    EXPECT_EQ(limits.maxPixels, kPixels);
    // 48 Mpx photographs and 16384-pixel panoramas.
    EXPECT_TRUE(limits.AcceptsSize(kSquare, kSquare));
    EXPECT_TRUE(limits.AcceptsSize(8000, 6000));
    EXPECT_TRUE(limits.AcceptsSize(16384, 4096));
    EXPECT_FALSE(limits.AcceptsSize(kSquare + 1, kSquare));
    EXPECT_FALSE(limits.AcceptsSize(16385, 1));
    // Each format's work: a few passes over the largest picture for pictures decoded in one
    // pass, eight passes over its coefficients for a JPEG, and for a GIF the frames one
    // import may hold.
    EXPECT_EQ(limits.maxWork, 4 * kPixels);
    EXPECT_EQ(LimitsFor(PictureFormat::Png).maxWork, 4 * kPixels);
    EXPECT_EQ(LimitsFor(PictureFormat::Jpeg).maxWork, 8 * kPixels);
    EXPECT_EQ(LimitsFor(PictureFormat::Gif).maxWork, qint64(1) << 30);
    EXPECT_EQ(LimitsFor(PictureFormat::Gif).maxPixels, kPixels);
}

TEST(LimitsTest, AnLzwBombIsChargedItsPixelsAndAFileOfThemStopsAtTheWork) {
    // 8192 x 8192 pixels in a few kilobytes.
    const QByteArray one = worstcase::LzwBombGif(kSquare, kSquare, 1);
    EXPECT_LT(one.size(), 160000);
    ImageBudget budget(LimitsFor(PictureFormat::Gif));
    EXPECT_EQ(DecodeGif(one, budget).size(), QSize(kSquare, kSquare));
    EXPECT_EQ(budget.WorkSpent(), kPixels);

    // 17 of them: the 17th would pass 16 pictures' work.
    ImageBudget shared(LimitsFor(PictureFormat::Gif));
    GifDecoder decoder(worstcase::LzwBombGif(kSquare, kSquare, 17), shared);
    for (int i = 0; i < 16; ++i) {
        const std::optional<GifImage> image = decoder.ReadNextImage();
        ASSERT_TRUE(image && image->complete) << i;
    }
    try {
        decoder.ReadNextImage();
        ADD_FAILURE() << "a 17th picture was read";
    } catch (const ImageKitError& e) {
        EXPECT_EQ(e.GetCause(), ImageKitError::Cause::Limit);
        EXPECT_TRUE(e.Text().contains(QStringLiteral("too much work"))) << e.Text().toStdString();
    }

    // 16384 x 16384 is refused by its size before anything is allocated.
    const Refusal huge =
        Read(DecodeGif, PictureFormat::Gif, worstcase::LzwBombGif(16384, 16384, 1));
    EXPECT_TRUE(huge.text.contains(QStringLiteral("too large"))) << huge.text.toStdString();
    EXPECT_EQ(huge.cause, ImageKitError::Cause::Limit);
    EXPECT_LT(huge.largestAllocation, kSmallAllocation);
}

TEST(LimitsTest, AMetafileIsRefusedAtTheRecordThatWouldPassTheWork) {
    // The picture and 2 rectangles over all of it: 3 passes and their drawing, within the
    // work of 4 passes.
    ImageBudget budget(LimitsFor(PictureFormat::Metafile));
    const QImage drawn = DecodeMetafile(worstcase::RectangleMetafile(kSquare, 2), budget);
    EXPECT_EQ(drawn.size(), QSize(kSquare, kSquare));
    EXPECT_GT(budget.WorkSpent(), 3 * kPixels);

    // 250 rectangles: refused once the fourth would be drawn; a picture beyond the limits
    // before anything is allocated.
    for (const int side : {kSquare, 16384}) {
        SCOPED_TRACE(side);
        const Refusal refusal =
            Read(DecodeMetafile, PictureFormat::Metafile, worstcase::RectangleMetafile(side, 250));
        EXPECT_FALSE(refusal.text.isEmpty());
        EXPECT_EQ(refusal.cause, ImageKitError::Cause::Limit);
    }
}

TEST(LimitsTest, AMetafileRecordsPointsAreChargedBeforeTheyAreRead) {
    // One POLYPOLYGON record of 16 polygons of 65535 points each, 4 MiB of points: more than
    // the work of a metafile allows, refused before the first polygon's points (1 MiB as
    // the player holds them) are read, as the 256 MiB file of 1023 such polygons is.
    const Refusal refusal = Read(DecodeMetafile, PictureFormat::Metafile,
                                 worstcase::PolyPolygonMetafile(64, 16, 65535));
    EXPECT_TRUE(refusal.text.contains(QStringLiteral("too much work")))
        << refusal.text.toStdString();
    EXPECT_EQ(refusal.cause, ImageKitError::Cause::Limit);
    EXPECT_LT(refusal.largestAllocation, qint64(1) << 20);
}

TEST(LimitsTest, AJpegWhoseScansMustPassTheWorkIsRefusedBeforeItsPicture) {
    // The picture and 7 scans of its one component: 8 passes.
    ImageBudget budget(LimitsFor(PictureFormat::Jpeg));
    EXPECT_EQ(DecodeJpeg(worstcase::EmptyScansJpeg(kSquare, 7), budget).size(),
              QSize(kSquare, kSquare));
    EXPECT_EQ(budget.WorkSpent(), 8 * kPixels);

    for (const int scans : {8, 14, 990}) {
        SCOPED_TRACE(scans);
        const Refusal refusal =
            Read(DecodeJpeg, PictureFormat::Jpeg, worstcase::EmptyScansJpeg(kSquare, scans));
        EXPECT_TRUE(refusal.text.contains(QStringLiteral("too much work")))
            << refusal.text.toStdString();
        EXPECT_EQ(refusal.cause, ImageKitError::Cause::Limit);
        EXPECT_LT(refusal.largestAllocation, kSmallAllocation);
    }
}

TEST(LimitsTest, AProgressiveJpegIsReadWhenItsCoefficientsFitTheWorkingMemory) {
    // libjpeg holds 2 bytes for each coefficient of each component of the whole picture
    // while it reads the scans of a progressive file: 6 bytes a pixel with full-resolution
    // colour, 8 for CMYK. A 48 Mpx photograph of full-resolution colour is read; the largest
    // picture so, and a 48 Mpx CMYK picture, are refused before any picture is allocated,
    // naming the memory they would need.
    struct Case {
        int side;
        int components;
        bool read;
    };
    for (const Case c : {Case{6928, 3, true}, Case{kSquare, 3, false}, Case{6928, 4, false}}) {
        SCOPED_TRACE(c.side);
        SCOPED_TRACE(c.components);
        const Refusal refusal = Read(DecodeJpeg, PictureFormat::Jpeg,
                                     worstcase::EmptyScansJpeg(c.side, 1, c.components));
        if (c.read) {
            EXPECT_TRUE(refusal.text.isEmpty()) << refusal.text.toStdString();
            continue;
        }
        EXPECT_TRUE(refusal.text.contains(QStringLiteral("working memory")))
            << refusal.text.toStdString();
        EXPECT_EQ(refusal.cause, ImageKitError::Cause::Limit);
        EXPECT_LT(refusal.largestAllocation, kSmallAllocation);
    }
}

TEST(LimitsTest, AJpegScanIsChargedTheShareOfTheCoefficientsItDecodes) {
    // The JPEG budget of the largest picture, in the same passes over a 64 x 64 one: the
    // picture is one pass, a scan its share of the 96 coefficient blocks (64 of brightness,
    // 16 of each colour at quartered colour; 64 of a grey picture).
    constexpr int kSide = 64;
    constexpr qint64 kSmall = qint64(kSide) * kSide;
    ImageLimits limits = LimitsFor(PictureFormat::Jpeg);
    limits.maxWork = limits.maxWork / kPixels * kSmall;
    const QImage photo = realcontent::Photo(kSide, kSide);
    const qint64 every = kSmall, brightness = kSmall * 64 / 96, colour = kSmall * 16 / 96;
    struct Case {
        const char* name;
        QByteArray file;
        qint64 work; // -1: refused for its work
    };
    const Case cases[] = {
        {"baseline colour", testsupport::WriteJpeg(photo, false), 2 * every},
        // libjpeg's scripts, as photo tools write them: DC of every component, brightness
        // AC 1-5, each colour, brightness AC 6-63, refined brightness, refined DC, each
        // colour refined, brightness refined last.
        {"libjpeg's ten colour scans", testsupport::WriteJpeg(photo, false, true),
         every + 2 * every + 4 * brightness + 4 * colour},
        {"libjpeg's six grey scans", testsupport::WriteJpeg(photo, true, true), 7 * every},
        {"seven empty scans", worstcase::EmptyScansJpeg(kSide, 7), 8 * every},
        {"eight empty scans", worstcase::EmptyScansJpeg(kSide, 8), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageBudget budget(limits);
        try {
            EXPECT_EQ(DecodeJpeg(c.file, budget).size(), QSize(kSide, kSide));
            EXPECT_EQ(budget.WorkSpent(), c.work);
        } catch (const ImageKitError& e) {
            EXPECT_EQ(c.work, -1) << e.Text().toStdString();
            EXPECT_TRUE(e.Text().contains(QStringLiteral("too much work")))
                << e.Text().toStdString();
            EXPECT_EQ(e.GetCause(), ImageKitError::Cause::Limit);
        }
    }
}
