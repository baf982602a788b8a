// Windows bitmaps (BMP, DIB, RLE), icons, cursors and animated cursors, built byte by
// byte.

#include "platform/imagekit/DibDecoder.h"
#include "platform/imagekit/IconDecoder.h"
#include "platform/imagekit/ImageBudget.h"
#include "platform/imagekit/ImageKitError.h"

#include "support/Bytes.h"
#include "support/Pictures.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace platform::imagekit;
using testsupport::Bytes;
using testsupport::ExpectRefused;

namespace {

constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0xFF0000, kGreen = 0x00FF00,
                   kBlue = 0x0000FF;

// A 40-byte info header.
Bytes InfoHeader(int32_t w, int32_t h, uint16_t bits, uint32_t compression = 0, uint32_t used = 0) {
    Bytes b;
    // The order is size, width, height, planes, bits, compression, image size, two resolutions,
    // colours used and colours important. A negative h means that the rows run from top to bottom.
    b.u32(40).i32(w).i32(h).u16(1).u16(bits).u32(compression).u32(0).u32(0).u32(0).u32(used).u32(0);
    return b;
}

// Colour-table entries as 0xRRGGBB, stored blue, green, red, 0.
Bytes& Palette(Bytes& b, std::initializer_list<uint32_t> colours) {
    // Appends to b itself and hands it back so that pixel data can be chained on. An entry takes
    // four bytes, so two colours after a 40-byte header put the bits at 48.
    for (uint32_t c : colours) {
        b.u8(uint8_t(c)).u8(uint8_t(c >> 8)).u8(uint8_t(c >> 16)).u8(0);
    }
    return b;
}

// "BM" file header before a packed DIB whose bits start headerBytes into it.
QByteArray BmpFile(const QByteArray& dib, uint32_t headerBytes) {
    // The file header is 14 bytes: tag, file size, a reserved zero and the offset of the bits from
    // the start of the file, for example 14 + 48 = 62.
    return Bytes().ascii("BM").u32(uint32_t(14 + dib.size())).u32(0).u32(14 + headerBytes).raw(dib);
}

// One pixel to check, with y counted from the top of the decoded image whatever the row order in
// the data.
struct Probe {
    int x;
    int y;
    uint32_t rgb;
};

void ExpectPixels(const QImage& image, QSize size, std::initializer_list<Probe> probes) {
    // A failed ASSERT returns from this helper alone, which keeps the probes from reading outside
    // a picture of the wrong size; the caller goes on.
    ASSERT_EQ(image.size(), size);
    for (const Probe& p : probes) {
        // The alpha byte is masked off, so these probes say nothing about opacity.
        EXPECT_EQ(image.pixel(p.x, p.y) & 0xFFFFFF, p.rgb) << "at " << p.x << "," << p.y;
    }
}

} // namespace

TEST(DibDecoderTest, DecodesEveryDepthAndCompression) {
    ImageBudget budget;
    struct Case {
        const char* name;
        QByteArray dib;
        uint32_t headerBytes;
        QSize size;
        std::initializer_list<Probe> probes;
    };
    // Rows are stored bottom first and padded to four bytes: 0x40 starts with bits 010, the bottom
    // row black, white, black, and 0xA0 with 101, the top row white, black, white.
    Bytes pal1 = InfoHeader(3, 2, 1);
    Palette(pal1, {kBlack, kWhite}).raw({0x40, 0, 0, 0, 0xA0, 0, 0, 0});
    // The table has three colours, not sixteen, so the bits start at 40 + 3 * 4 = 52. In 0x12 the
    // high half is the left pixel, index 1, and the low half the right one, index 2.
    Bytes pal4 = InfoHeader(2, 1, 4, 0, 3);
    Palette(pal4, {kBlack, kRed, kGreen}).raw({0x12, 0, 0, 0});
    Bytes topDown = InfoHeader(2, -2, 8, 0, 2);
    Palette(topDown, {kRed, kBlue}).raw({0, 1, 0, 0, 1, 0, 0, 0});
    // The zero after the literals 2, 1, 2 pads them to an even count. The fourth pixel of the top
    // row is never coded, so it is expected as index 0.
    Bytes rle8 = InfoHeader(4, 2, 8, 1, 3);
    // Bottom row: a run of four 1s; top row: three literal pixels, then the end.
    Palette(rle8, {kBlack, kRed, kGreen}).raw({4, 1, 0, 0, 0, 3, 2, 1, 2, 0, 0, 1});
    // An RLE4 run alternates the two halves of its byte: 4, 0x12 draws 1, 2, 1, 2 and leaves the
    // fifth pixel at index 0.
    Bytes rle4 = InfoHeader(5, 1, 4, 2, 3);
    Palette(rle4, {kBlack, kRed, kGreen}).raw({4, 0x12, 0, 1});
    Bytes delta = InfoHeader(3, 3, 8, 1, 2);
    // Skip two right and one up, one pixel, end: everything else is index 0.
    Palette(delta, {kBlue, kRed}).raw({0, 2, 2, 1, 1, 1, 0, 1});
    // Compression 3 puts three colour masks after the header, so the bits start at 52. 0xF800 is
    // stored low byte first and sets all the red bits.
    Bytes rgb565 = InfoHeader(2, 1, 16, 3);
    rgb565.u32(0xF800).u32(0x07E0).u32(0x001F).raw({0x00, 0xF8, 0x1F, 0x00});
    // 0x03E0 fills the five green bits, and 31 out of 31 must widen to 255, not to 248.
    Bytes rgb555 = InfoHeader(1, 1, 16);
    rgb555.raw({0xE0, 0x03, 0, 0});
    Bytes rgb24 = InfoHeader(1, 1, 24);
    rgb24.raw({0x30, 0x20, 0x10, 0});
    Bytes rgb32 = InfoHeader(1, 1, 32);
    rgb32.raw({0x30, 0x20, 0x10, 0x00});
    Bytes core; // OS/2 1.x: 12-byte header, 3-byte colours
    core.u32(12).u16(2).u16(1).u16(1).u16(1).raw({0, 0, 0, 0xFF, 0xFF, 0xFF}).raw({0x40, 0, 0, 0});
    const Case cases[] = {
        {"1 bit",
         pal1,
         48,
         {3, 2},
         {{0, 0, kWhite}, {1, 0, kBlack}, {0, 1, kBlack}, {1, 1, kWhite}}},
        {"4 bit", pal4, 52, {2, 1}, {{0, 0, kRed}, {1, 0, kGreen}}},
        {"8 bit top-down", topDown, 48, {2, 2}, {{0, 0, kRed}, {1, 0, kBlue}, {0, 1, kBlue}}},
        {"RLE8", rle8, 52, {4, 2}, {{3, 1, kRed}, {0, 0, kGreen}, {1, 0, kRed}, {3, 0, kBlack}}},
        {"RLE4", rle4, 52, {5, 1}, {{0, 0, kRed}, {1, 0, kGreen}, {3, 0, kGreen}, {4, 0, kBlack}}},
        {"RLE8 delta", delta, 48, {3, 3}, {{2, 1, kRed}, {0, 2, kBlue}, {2, 2, kBlue}}},
        {"16 bit 5-6-5", rgb565, 52, {2, 1}, {{0, 0, kRed}, {1, 0, kBlue}}},
        {"16 bit 5-5-5", rgb555, 40, {1, 1}, {{0, 0, kGreen}}},
        {"24 bit", rgb24, 40, {1, 1}, {{0, 0, 0x102030}}},
        {"32 bit", rgb32, 40, {1, 1}, {{0, 0, 0x102030}}},
        {"OS/2", core, 18, {2, 1}, {{0, 0, kBlack}, {1, 0, kWhite}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A throw becomes a failure under the name of the case, so the remaining cases still run.
        try {
            // The file form states where the bits start; the packed form has no such offset, so
            // the decoder must work it out from the header and the colour table.
            ExpectPixels(DecodeBmp(BmpFile(c.dib, c.headerBytes), budget), c.size, c.probes);
            ExpectPixels(DecodePackedDib(c.dib, budget), c.size, c.probes);
        } catch (const ImageKitError& e) {
            ADD_FAILURE() << e.Text().toStdString();
        }
    }
}

TEST(DibDecoderTest, TakesAlphaFromAnAlphaMask) {
    ImageBudget budget;
    Bytes v5;
    // The usual 40 bytes are followed by four masks, the last one for alpha, which makes 56. The
    // bytes 30 20 10 80 read as 0x80102030, so red is 0x10 and alpha 0x80.
    v5.u32(56).i32(1).i32(1).u16(1).u16(32).u32(3).u32(4).u32(0).u32(0).u32(0).u32(0);
    v5.u32(0x00FF0000).u32(0x0000FF00).u32(0x000000FF).u32(0xFF000000);
    v5.raw({0x30, 0x20, 0x10, 0x80});
    const QImage image = DecodePackedDib(v5, budget);
    EXPECT_EQ(image.pixel(0, 0), qRgba(0x10, 0x20, 0x30, 0x80));
}

TEST(DibDecoderTest, BoundsAnRleBitmapByWhatItsDataCanReach) {
    const auto rleFile = [](int32_t w, int32_t h, std::initializer_list<uint8_t> data) {
        Bytes dib = InfoHeader(w, h, 8, 1, 2);
        Palette(dib, {kBlack, kWhite}).raw(data);
        return BmpFile(dib, 48);
    };
    // 64 bytes that would open a 16384 x 16384 picture and end it at once.
    ExpectRefused(DecodeBmp, rleFile(16384, 16384, {0, 1}));
    // Two bytes code at most 255 pixels, skipped by a delta or drawn by a run.
    ImageBudget budget;
    // Four data bytes reach 2 * 255 = 510 pixels, so a width of 510 is the last that passes.
    EXPECT_EQ(DecodeBmp(rleFile(510, 1, {255, 1, 255, 1}), budget).size(), QSize(510, 1));
    ExpectRefused(DecodeBmp, rleFile(511, 1, {255, 1, 255, 1}));
    // 2 * 255 is 510 pixels again, here reached by a move of 254 rows instead of by runs.
    EXPECT_EQ(DecodeBmp(rleFile(2, 255, {0, 2, 0, 254}), budget).size(), QSize(2, 255));
    // A delta of 255 rows over a wide picture skips far more than its data codes.
    ExpectRefused(DecodeBmp, rleFile(1000, 256, {0, 2, 0, 255}));
}

TEST(DibDecoderTest, RefusesHostileHeadersAndData) {
    ImageBudget budget;
    Bytes badHeader = InfoHeader(1, 1, 24);
    badHeader.raw({0, 0, 0, 0});
    QByteArray badSize = badHeader;
    badSize[0] = 20;
    Bytes bigPalette = InfoHeader(1, 1, 8, 0, 300);
    // Index 5 here, and index 9 in the run below, point past a table of two colours.
    Bytes indexBeyond = InfoHeader(1, 1, 8, 0, 2);
    Palette(indexBeyond, {kBlack, kWhite}).raw({5, 0, 0, 0});
    Bytes rleBeyond = InfoHeader(2, 1, 8, 1, 2);
    Palette(rleBeyond, {kBlack, kWhite}).raw({2, 9, 0, 1});
    Bytes huge = InfoHeader(100000, 100000, 1);
    // Row bytes times rows beyond 64 bits: refused without overflowing the data check.
    Bytes overflowing = InfoHeader(INT32_MAX, INT32_MIN, 32);
    Bytes hugeFits = InfoHeader(20000, 20000, 1); // within the data check, beyond the caps
    // A row is 20000 / 8 = 2500 bytes, already a multiple of four, so the rows need 50000000 bytes
    // and the data holds 20000 more.
    Palette(hugeFits, {kBlack, kWhite}).raw(QByteArray(20000 / 8 * 20000 + 20000, 0));
    Bytes shortBits = InfoHeader(8, 8, 24);
    shortBits.raw({1, 2, 3});
    // Compression 2 is RLE4, which does not go with 8 bits per pixel.
    Bytes rleMismatch = InfoHeader(1, 1, 8, 2);
    Bytes zeroWidth = InfoHeader(0, 1, 24);
    const QByteArray dibs[] = {badSize,  bigPalette, indexBeyond, rleBeyond, huge,
                               hugeFits, shortBits,  rleMismatch, zeroWidth, overflowing};
    for (const QByteArray& dib : dibs) {
        SCOPED_TRACE(testsupport::Hex(dib.left(40)));
        ExpectRefused([](const QByteArray& d, ImageBudget& b) { return DecodePackedDib(d, b); },
                      dib);
    }
    // File headers: no "BM", an offset of the bits past the end, a short file.
    const QByteArray file = BmpFile(badHeader, 40);
    QByteArray pastEnd = file;
    // Byte 10 is the low byte of the offset of the bits: 54 becomes 127 in a file of 58 bytes.
    pastEnd[10] = char(0x7F);
    for (const QByteArray& data : {QByteArray("BA") + file.mid(2), pastEnd, file.left(20)}) {
        ExpectRefused(DecodeBmp, data);
    }
}

namespace {

// An icon or cursor file holding one 2 x 2, 32-bit image with no alpha: its AND mask
// makes the top-left pixel transparent.
QByteArray IconFile(uint16_t type, const QByteArray& image) {
    // Six bytes of header and one 16-byte entry put the image at 22. In a cursor the two words
    // after the sizes hold the hot spot, not planes and depth.
    return Bytes()
        .u16(0)
        .u16(type)
        .u16(1)
        .raw({2, 2, 0, 0})
        .u16(1)
        .u16(32)
        .u32(uint32_t(image.size()))
        .u32(22)
        .raw(image);
}

QByteArray MaskedDib() {
    // The height counts colour rows and mask rows together, so a 2 x 2 picture says 4.
    Bytes dib = InfoHeader(2, 4, 32);
    dib.u32(0x00FF0000).u32(0x0000FF00);     // bottom row: red, green
    dib.u32(0x000000FF).u32(0x00FFFFFF);     // top row: blue, white
    dib.raw({0x00, 0, 0, 0, 0x80, 0, 0, 0}); // mask rows: bottom none, top the first pixel
    return dib;
}

} // namespace

TEST(IconDecoderTest, AppliesTheMaskOfIconsAndCursors) {
    ImageBudget budget;
    for (uint16_t type : {1, 2}) {
        SCOPED_TRACE(type);
        const QImage image = DecodeIcon(IconFile(type, MaskedDib()), budget);
        ASSERT_EQ(image.size(), QSize(2, 2));
        // With all alpha bytes zero the mask alone decides: the masked pixel is clear, and the
        // others must come out opaque.
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        EXPECT_EQ(image.pixel(1, 0), qRgb(255, 255, 255));
        EXPECT_EQ(image.pixel(0, 1), qRgb(255, 0, 0));
    }
}

TEST(IconDecoderTest, ReadsPngImagesAndTheNearestSize) {
    ImageBudget budget;
    QImage source(48, 48, QImage::Format_ARGB32);
    source.fill(qRgba(0, 0, 255, 100));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    source.save(&buffer, "PNG");
    const QByteArray dib = MaskedDib();
    // Two images: 48 x 48 PNG first, then the 2 x 2 DIB; 32 is nearer 48.
    const QByteArray file = Bytes()
                                .u16(0)
                                .u16(1)
                                .u16(2)
                                .raw({48, 48, 0, 0})
                                .u16(1)
                                .u16(32)
                                .u32(uint32_t(png.size()))
                                .u32(38)
                                .raw({2, 2, 0, 0})
                                .u16(1)
                                .u16(32)
                                .u32(uint32_t(dib.size()))
                                .u32(uint32_t(38 + png.size()))
                                .raw(png)
                                .raw(dib);
    // With no size given the picture nearest 32 is taken: 48 is 16 away and 2 is 30 away.
    const QImage image = DecodeIcon(file, budget);
    ASSERT_EQ(image.size(), QSize(48, 48));
    EXPECT_EQ(image.pixel(5, 5), qRgba(0, 0, 255, 100));
    EXPECT_EQ(DecodeIcon(file, budget, 2).size(), QSize(2, 2));
}

TEST(IconDecoderTest, ReadsTheFirstFrameOfAnAnimatedCursor) {
    ImageBudget budget;
    const QByteArray cursor = IconFile(2, MaskedDib());
    const QByteArray list =
        Bytes().ascii("fram").ascii("icon").u32(uint32_t(cursor.size())).raw(cursor);
    // The RIFF size is written as 0, so the frame is found only by a decoder that does not stop at
    // that size.
    const QByteArray ani = Bytes()
                               .ascii("RIFF")
                               .u32(0)
                               .ascii("ACON")
                               .ascii("anih")
                               .u32(36)
                               .raw(QByteArray(36, 0))
                               .ascii("LIST")
                               .u32(uint32_t(list.size()))
                               .raw(list);
    const QImage image = DecodeAnimatedCursor(ani, budget);
    ASSERT_EQ(image.size(), QSize(2, 2));
    EXPECT_EQ(image.pixel(0, 1), qRgb(255, 0, 0));
    // Sixty bytes end right after the LIST tag, before its size and the frame.
    ExpectRefused([](const QByteArray& d, ImageBudget& b) { return DecodeAnimatedCursor(d, b); },
                  ani.left(60));
}

TEST(IconDecoderTest, RefusesEmptyZeroSizeAndOutOfFileImages) {
    ImageBudget budget;
    Bytes zeroSize = InfoHeader(0, 0, 32);
    const QByteArray cases[] = {
        Bytes().u16(0).u16(1).u16(0), // no image
        IconFile(1, zeroSize),        // zero-size image
        Bytes().u16(0).u16(1).u16(1).raw({2, 2, 0, 0}).u16(1).u16(32).u32(40).u32(5000), // past end
        Bytes().u16(0).u16(7).u16(1), // not an icon
    };
    for (const QByteArray& data : cases) {
        ExpectRefused([](const QByteArray& d, ImageBudget& b) { return DecodeIcon(d, b); }, data);
    }
}
