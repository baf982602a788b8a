// TGA, PCX and PGM pictures built byte by byte.

#include "platform/imagekit/ImageBudget.h"
#include "platform/imagekit/ImageKitError.h"
#include "platform/imagekit/PcxDecoder.h"
#include "platform/imagekit/PgmDecoder.h"
#include "platform/imagekit/TgaDecoder.h"

#include "support/Bytes.h"
#include "support/Pictures.h"

#include <gtest/gtest.h>

using namespace platform::imagekit;
using testsupport::Bytes;
using testsupport::ExpectRefused;

namespace {

Bytes TgaHeader(uint8_t type, uint16_t w, uint16_t h, uint8_t depth, uint8_t descriptor,
                uint16_t mapLength = 0, uint8_t mapDepth = 0) {
    Bytes b;
    b.u8(0).u8(mapLength != 0 ? 1 : 0).u8(type).u16(0).u16(mapLength).u8(mapDepth);
    b.u16(0).u16(0).u16(w).u16(h).u8(depth).u8(descriptor);
    return b;
}

} // namespace

TEST(TgaDecoderTest, DecodesEveryKindEncodingAndOrigin) {
    ImageBudget budget;
    // Two rows of two pixels: stored (first row) red, green; (second row) blue, white.
    const QByteArray bgr = Bytes().raw({0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255});
    struct Case {
        const char* name;
        QByteArray file;
        QRgb topLeft;
        QRgb bottomRight;
    };
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255),
               white = qRgb(255, 255, 255);
    const Case cases[] = {
        // Bottom-left origin: the first stored row is the bottom one.
        {"raw, bottom-left", TgaHeader(2, 2, 2, 24, 0).raw(bgr), blue, green},
        {"raw, top-left", TgaHeader(2, 2, 2, 24, 0x20).raw(bgr), red, white},
        {"raw, top-right", TgaHeader(2, 2, 2, 24, 0x30).raw(bgr), green, blue},
        // RLE: a run of three red pixels crossing the row end, then one literal white.
        {"RLE, top-left", TgaHeader(10, 2, 2, 24, 0x20).raw({0x82, 0, 0, 255, 0x00, 255, 255, 255}),
         red, white},
        {"32-bit with alpha", TgaHeader(2, 1, 1, 32, 0x28).raw({0, 0, 255, 128}),
         qRgba(255, 0, 0, 128), qRgba(255, 0, 0, 128)},
        {"grey", TgaHeader(3, 2, 1, 8, 0x20).raw({0, 200}), qRgb(0, 0, 0), qRgb(200, 200, 200)},
        {"colour-mapped",
         TgaHeader(1, 2, 1, 8, 0x20, 2, 24).raw({255, 0, 0, 0, 255, 0}).raw({1, 0}), green, blue},
        {"16-bit 5-5-5", TgaHeader(2, 1, 1, 16, 0x20).raw({0x1F, 0x80}), blue, blue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            const QImage image = DecodeTga(c.file, budget);
            EXPECT_EQ(image.pixel(0, 0), c.topLeft);
            EXPECT_EQ(image.pixel(image.width() - 1, image.height() - 1), c.bottomRight);
        } catch (const ImageKitError& e) {
            ADD_FAILURE() << e.Text().toStdString();
        }
    }
}

TEST(TgaDecoderTest, TakesAlphaFromTheAttributeBitsOrTheColourMap) {
    ImageBudget budget;
    struct Case {
        const char* name;
        QByteArray file;
        int alpha;
    };
    // A 32-bit pixel's fourth byte 0xF7: as many of its low bits as the descriptor counts
    // (its low four) become the top bits of the alpha. A colour-mapped pixel takes the
    // alpha of its 32-bit entry, as the entry's fourth byte, whatever the descriptor says.
    const Case cases[] = {
        {"8 attribute bits", TgaHeader(2, 1, 1, 32, 0x28).raw({0, 0, 255, 0xF7}), 0xF7},
        {"4 attribute bits", TgaHeader(2, 1, 1, 32, 0x24).raw({0, 0, 255, 0xF7}), 0x70},
        {"1 attribute bit", TgaHeader(2, 1, 1, 32, 0x21).raw({0, 0, 255, 0xF7}), 0x80},
        {"no attribute bits", TgaHeader(2, 1, 1, 32, 0x20).raw({0, 0, 255, 0xF7}), 255},
        {"mapped, entry transparent",
         TgaHeader(1, 1, 1, 8, 0x20, 2, 32).raw({0, 0, 255, 255, 0, 0, 255, 0}).raw({1}), 0},
        {"mapped, entry half", TgaHeader(1, 1, 1, 8, 0x28, 1, 32).raw({0, 0, 255, 128}).raw({0}),
         128},
        {"mapped, 24-bit entry", TgaHeader(1, 1, 1, 8, 0x28, 1, 24).raw({0, 0, 255}).raw({0}), 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeTga(c.file, budget).pixel(0, 0), qRgba(255, 0, 0, c.alpha));
    }
}

TEST(TgaDecoderTest, RefusesTruncatedAndHostileFiles) {
    const QByteArray cases[] = {
        TgaHeader(2, 2, 2, 24, 0).raw({1, 2, 3}),                         // short raw data
        TgaHeader(10, 2, 2, 24, 0).raw({0x81, 1, 2, 3}),                  // RLE ends early
        TgaHeader(10, 65535, 65535, 24, 0).raw({0xFF, 1, 2, 3}),          // a bomb: tiny data
        TgaHeader(1, 1, 1, 8, 0, 2, 24).raw({0, 0, 0, 0, 0, 0}).raw({7}), // index beyond map
        TgaHeader(2, 1, 1, 13, 0).raw({0, 0}),                            // unknown depth
        TgaHeader(2, 0, 1, 24, 0),                                        // no pixels
        QByteArray("short"),
    };
    for (const QByteArray& data : cases) {
        ExpectRefused(DecodeTga, data);
    }
}

namespace {

Bytes PcxHeader(uint8_t bits, uint16_t w, uint16_t h, uint8_t planes, uint16_t bytesPerLine,
                std::initializer_list<uint8_t> palette16 = {}) {
    Bytes b;
    b.u8(0x0A).u8(5).u8(1).u8(bits).u16(0).u16(0).u16(uint16_t(w - 1)).u16(uint16_t(h - 1));
    b.u16(72).u16(72);
    QByteArray pal(48, 0);
    int i = 0;
    for (uint8_t v : palette16) {
        pal[i++] = char(v);
    }
    b.raw(pal).u8(0).u8(planes).u16(bytesPerLine).u16(1).raw(QByteArray(58, 0));
    return b;
}

} // namespace

TEST(PcxDecoderTest, DecodesEightBitPlanarAndOddStridePictures) {
    ImageBudget budget;
    // 8-bit, 3 x 1 with a stride of 4: a run of two 1s, one literal 2, one padding byte.
    QByteArray eight = PcxHeader(8, 3, 1, 1, 4).raw({0xC2, 1, 2, 0});
    QByteArray table(769, 0);
    table[0] = 0x0C;
    table[1 + 3] = char(255); // colour 1 red
    table[1 + 7] = char(255); // colour 2 green
    eight += table;
    const QImage picture = DecodePcx(eight, budget);
    ASSERT_EQ(picture.size(), QSize(3, 1));
    EXPECT_EQ(picture.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(picture.pixel(2, 0), qRgb(0, 255, 0));

    // 1 bit x 4 planes, 2 x 1: pixel 0 has planes 0 and 2 set (index 5), pixel 1 plane 1
    // (index 2); a run may continue into the next plane.
    const QByteArray planar =
        PcxHeader(1, 2, 1, 4, 1, {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5})
            .raw({0x80, 0x40, 0x80, 0x00});
    const QImage planes = DecodePcx(planar, budget);
    EXPECT_EQ(planes.pixel(0, 0), qRgb(5, 5, 5));
    EXPECT_EQ(planes.pixel(1, 0), qRgb(2, 2, 2));

    // 24-bit as three planes.
    const QImage rgb = DecodePcx(PcxHeader(8, 1, 1, 3, 2).raw({10, 0, 20, 0, 30, 0}), budget);
    EXPECT_EQ(rgb.pixel(0, 0), qRgb(10, 20, 30));
}

TEST(PcxDecoderTest, RefusesShortStridesTruncationAndBombs) {
    const QByteArray cases[] = {
        PcxHeader(8, 10, 1, 1, 4).raw({0}),                  // line shorter than the width
        PcxHeader(8, 4, 4, 1, 4).raw({0xC4, 1}),             // data ends after one line
        PcxHeader(8, 16000, 16000, 1, 16000).raw({0xFF, 1}), // a bomb: tiny data
        PcxHeader(3, 4, 4, 1, 4),                            // unsupported bit count
        QByteArray(10, 0x0A),
    };
    for (const QByteArray& data : cases) {
        ExpectRefused(DecodePcx, data);
    }
}

TEST(PgmDecoderTest, DecodesBinaryAndPlainInEightAndSixteenBits) {
    ImageBudget budget;
    struct Case {
        const char* name;
        QByteArray file;
        int first;
        int last;
    };
    const Case cases[] = {
        {"binary 8-bit", QByteArray("P5\n# comment\n2 1\n255\n") + QByteArray("\x00\xC8", 2), 0,
         200},
        {"binary 16-bit", QByteArray("P5 2 1 65535\n") + QByteArray("\xFF\xFF\x80\x00", 4), 255,
         127},
        {"plain", QByteArray("P2\n2 1\n15\n15 5\n"), 255, 85},
        {"plain 16-bit", QByteArray("P2 2 1 1000 1000 0"), 255, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = DecodePgm(c.file, budget);
        ASSERT_EQ(image.size(), QSize(2, 1));
        EXPECT_EQ(image.pixel(0, 0), qRgb(c.first, c.first, c.first));
        EXPECT_EQ(image.pixel(1, 0), qRgb(c.last, c.last, c.last));
    }
}

TEST(PgmDecoderTest, RefusesDamagedHeadersAndShortData) {
    for (const char* data : {"P6 1 1 255\n", "P5 2 2 255\n\x01", "P5 1 1 0\n\x01",
                             "P2 99999 99999 255\n1", "P5 x 1 255\n", "P5 1 1 99999999999\n",
                             // sizes whose 16-bit byte count is beyond 64 bits
                             "P5 4294967295 4294967295 65535\n\x01"}) {
        SCOPED_TRACE(data);
        ExpectRefused(DecodePgm, QByteArray(data));
    }
}
