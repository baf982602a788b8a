// The packed-DIB class: building from pictures at every bit count, its bytes, and BMP
// file images in both directions.

#include "platform/ByteOrder.h"
#include "platform/PackedDib.h"
#include "platform/imagekit/ImageKitError.h"

#include "support/Bytes.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::PackedDib;
using platform::U32At;
using testsupport::Bytes;
using testsupport::SameBytes;

namespace {

// 5 x 3 with four colours, so every bit count from 4 keeps it exactly.
QImage FourColours() {
    QImage image(5, 3, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            image.setPixel(x, y, colours[(x + 2 * y) % 4]);
        }
    }
    return image;
}

} // namespace

TEST(PackedDibTest, KeepsThePixelsAtEveryBitCountAndCompression) {
    struct Case {
        int bits;
        bool rle;
        uint32_t compression;
    };
    const Case cases[] = {{4, false, 0}, {8, false, 0}, {24, false, 0}, {32, false, 0},
                          {4, true, 2},  {8, true, 1},  {16, false, 0}};
    const QImage source = FourColours();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits * 10 + c.rle);
        const PackedDib dib = PackedDib::FromImage(source, c.bits, c.rle);
        EXPECT_EQ(dib.BitCount(), c.bits);
        EXPECT_EQ(dib.CompressionType(), c.compression);
        EXPECT_EQ(dib.Width(), 5);
        EXPECT_EQ(dib.Height(), 3); // bottom-up
        EXPECT_EQ(dib.ToImage(), source.convertToFormat(QImage::Format_RGB32));
        EXPECT_EQ(PackedDib::FromBmpFile(dib.ToBmpFile()).Bytes(), dib.Bytes());
        if (c.bits == 32) {
            // Blue, green, red and a reserved byte of 0, which readers may take for alpha.
            const QByteArray bits = dib.Bits();
            ASSERT_EQ(bits.size(), 5 * 3 * 4);
            for (qsizetype i = 3; i < bits.size(); i += 4) {
                EXPECT_EQ(bits[i], '\0') << i;
            }
        }
    }
    // One bit: every colour goes to the nearer of black and white.
    QImage mono(2, 1, QImage::Format_RGB32);
    mono.setPixel(0, 0, qRgb(250, 0, 250));
    mono.setPixel(1, 0, qRgb(10, 90, 10));
    const QImage back = PackedDib::FromImage(mono, 1).ToImage();
    EXPECT_EQ(back.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(back.pixel(1, 0), qRgb(0, 0, 0));
    QImage many(300, 1, QImage::Format_RGB32);
    for (int x = 0; x < 300; ++x) {
        many.setPixel(x, 0, qRgb(x % 256, x / 2, 0));
    }
    const QImage reduced = PackedDib::FromImage(many, 8).ToImage();
    EXPECT_EQ(reduced.size(), many.size());
}

TEST(PackedDibTest, MakesTheBmpFileOfAPictureInOneGo) {
    // Every width from 1 to 9 (each padding of the rows, and the pixels written four at a
    // time with the rest one by one), many colours, alpha the file leaves out.
    for (int width = 1; width <= 9; ++width) {
        QImage picture(width, 3, QImage::Format_ARGB32);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < width; ++x) {
                picture.setPixel(x, y, qRgba(x * 29, 255 - y * 60, x * y * 17, x * 30));
            }
        }
        for (int bits : {1, 4, 8, 16, 24, 32}) {
            for (bool rle : {false, true}) {
                SCOPED_TRACE(width * 1000 + bits * 10 + rle);
                const QByteArray file = PackedDib::BmpFileFromImage(picture, bits, rle);
                EXPECT_TRUE(SameBytes(file, PackedDib::FromImage(picture, bits, rle).ToBmpFile()));
                if (bits >= 24) {
                    const QImage back = PackedDib::FromBmpFile(file).ToImage();
                    EXPECT_EQ(back, picture.convertToFormat(QImage::Format_RGB32));
                }
            }
        }
    }
}

TEST(PackedDibTest, WritesTheBytesOfAOneBitBmpFile) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::black);
    image.setPixel(0, 0, qRgb(255, 255, 255)); // top-left: the last stored row
    const PackedDib dib = PackedDib::FromImage(image, 1);
    const QByteArray file = dib.ToBmpFile();
    // 14 + 40 + 2 colours + 8 rows of 4 bytes.
    Bytes expected;
    expected.ascii("BM").u32(94).u32(0).u32(62);
    expected.u32(40).i32(8).i32(8).u16(1).u16(1).u32(0).u32(32).u32(0).u32(0).u32(2).u32(0);
    expected.raw({0, 0, 0, 0, 255, 255, 255, 0});
    for (int row = 0; row < 7; ++row) {
        expected.u32(0);
    }
    expected.raw({0x80, 0, 0, 0});
    EXPECT_TRUE(SameBytes(expected, file));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.bmp"));
    ASSERT_TRUE(dib.SaveDibAsBmpFile(path));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(SameBytes(expected, saved.readAll()));
    EXPECT_FALSE(dib.SaveDibAsBmpFile(dir.filePath(QStringLiteral("no/such/folder.bmp"))));
}

TEST(PackedDibTest, CountsRowsAndColourEntriesAsTheSystemDoes) {
    // A 3-pixel-wide 24-bit DIB has 12-byte rows; bit fields add three entries.
    const QByteArray rgb =
        Bytes().u32(40).i32(3).i32(-2).u16(1).u16(24).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0);
    EXPECT_EQ(PackedDib::ImageSize(rgb), 24u);
    EXPECT_EQ(PackedDib::ColorEntries(rgb), 0u);
    const QByteArray fields =
        Bytes().u32(40).i32(1).i32(1).u16(1).u16(16).u32(3).u32(0).u32(0).u32(0).u32(0).u32(0);
    EXPECT_EQ(PackedDib::ColorEntries(fields), 3u);
    const QByteArray mono =
        Bytes().u32(40).i32(1).i32(1).u16(1).u16(1).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0);
    EXPECT_EQ(PackedDib::ColorEntries(mono), 2u);
    // Rows, row bytes and planes whose product is beyond 64 bits: the largest size.
    const QByteArray huge =
        Bytes().u32(40).i32(0x3FFFFFFF).i32(INT32_MIN).u16(0xFFFF).u16(32).raw(QByteArray(24, 0));
    EXPECT_EQ(PackedDib::ImageSize(huge), UINT32_MAX);
}

TEST(PackedDibTest, RefusesPackedDataThatDoesNotFitItsHeader) {
    const QByteArray header =
        Bytes().u32(40).i32(4).i32(4).u16(1).u16(8).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0);
    QByteArray bigTable = header;
    bigTable[32] = char(0x01); // 257 colours at 8 bits
    bigTable[33] = char(0x01);
    // 16-bit bit fields with 2^32 - 2 used colours: with the three masks the count must not
    // wrap round to a small one.
    const QByteArray hugeTable =
        Bytes().raw(header.left(14)).u16(16).u32(3).raw(QByteArray(12, 0)).u32(0xFFFFFFFE).u32(0);
    EXPECT_EQ(PackedDib::ColorEntries(hugeTable), UINT32_MAX);
    const QByteArray cases[] = {
        header + QByteArray(1024 + 10, 0), // bits short of 16
        bigTable + QByteArray(4000, 0),
        hugeTable + QByteArray(4000, 0), // its count once wrapped round to 1
        QByteArray(20, 0),
        Bytes().u32(12).raw(QByteArray(40, 0)),
    };
    for (const QByteArray& data : cases) {
        EXPECT_THROW(PackedDib::FromPacked(data), platform::imagekit::ImageKitError);
    }
    QByteArray file = PackedDib::FromImage(FourColours(), 24).ToBmpFile();
    file[10] = char(0x7F); // bfOffBits past the end
    EXPECT_THROW(PackedDib::FromBmpFile(file), platform::imagekit::ImageKitError);
    EXPECT_THROW(PackedDib::FromBmpFile(QByteArray("BM")), platform::imagekit::ImageKitError);
}

// DIBs of other programs: the longer info headers and bit fields become the 40-byte form
// the program reads, with the same pixels.
TEST(PackedDibTest, TakesTheLongerHeadersAndBitFieldsOfOtherPrograms) {
    // 124 bytes, 2 x 1 at 32 bits with an alpha mask: blue, green, red, alpha.
    Bytes v5;
    v5.u32(124).i32(2).i32(1).u16(1).u16(32).u32(3).u32(8).u32(0).u32(0).u32(0).u32(0);
    v5.u32(0x00FF0000).u32(0x0000FF00).u32(0x000000FF).u32(0xFF000000);
    v5.raw(QByteArray(124 - 56, 0)).raw({0x10, 0x20, 0x30, 0x80, 0x10, 0x20, 0x30, 0xFF});
    const PackedDib alpha = PackedDib::FromPacked(v5.data());
    EXPECT_EQ(alpha.Bytes().left(4), Bytes().u32(40).data());
    EXPECT_EQ(alpha.CompressionType(), uint32_t(PackedDib::BI_ALPHABITFIELDS));
    EXPECT_EQ(alpha.HeaderBytes(), 40u + 16u);
    const QImage picture = alpha.ToImage();
    EXPECT_EQ(picture.pixel(0, 0), qRgba(0x30, 0x20, 0x10, 0x80));
    EXPECT_EQ(picture.pixel(1, 0), qRgba(0x30, 0x20, 0x10, 0xFF));

    // 108 bytes at 4 bits with a table of two colours; the bits follow the table.
    Bytes v4;
    v4.u32(108).i32(3).i32(1).u16(1).u16(4).u32(0).u32(4).u32(0).u32(0).u32(2).u32(0);
    v4.raw(QByteArray(108 - 40, 0)).raw({0, 0, 255, 0, 255, 0, 0, 0}).raw({0x10, 0x10, 0, 0});
    const PackedDib indexed = PackedDib::FromPacked(v4.data());
    EXPECT_EQ(indexed.HeaderBytes(), 40u + 8u);
    EXPECT_EQ(indexed.ToImage().pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(indexed.ToImage().pixel(1, 0), qRgb(255, 0, 0));
    // As a BMP file image, read at its pixel offset.
    QByteArray file = Bytes().ascii("BM").u32(14 + 108 + 8 + 4).u32(0).u32(14 + 108 + 8).data();
    EXPECT_EQ(PackedDib::FromBmpFile(file + v4.data()).Bytes(), indexed.Bytes());

    // Bit fields at 24 bits, and masks cut short behind a 40-byte header.
    QByteArray fields24 = v5.data();
    fields24[14] = 24;
    const QByteArray cutMasks =
        Bytes().u32(40).i32(1).i32(1).u16(1).u16(16).u32(3).raw(QByteArray(20, 0)).u32(0xF800);
    for (const QByteArray& data : {fields24, cutMasks}) {
        EXPECT_THROW(PackedDib::FromPacked(data), platform::imagekit::ImageKitError);
    }
}

// Every form of header reads into the same fields: the OS/2 core header with its 16-bit
// sizes, the OS/2 2.x headers without masks, and the info headers with their masks.
TEST(PackedDibTest, ReadsTheFieldsOfEveryHeaderForm) {
    struct Case {
        QByteArray header;
        int32_t height;
        int maskCount;
        int tableEntryBytes;
    };
    const QByteArray masks = Bytes().u32(0xF800).u32(0x07E0).u32(0x001F).u32(0xFF000000).data();
    // 7 x -5 (top-down) at 16 bits, compression 3, 24 bytes of bits, 2 used, 1 important.
    const QByteArray info =
        Bytes().i32(7).i32(-5).u16(1).u16(16).u32(3).u32(24).u32(0).u32(0).u32(2).u32(1).data();
    const Case cases[] = {
        {Bytes().u32(12).u16(7).u16(0xFFFB).u16(1).u16(16).data(), -5, 0, 3},
        {Bytes().u32(16).i32(7).i32(-5).u16(1).u16(16).data(), -5, 0, 4},
        {Bytes().u32(40).raw(info).data(), -5, 0, 4},
        {Bytes().u32(52).raw(info).raw(masks.left(12)).data(), -5, 3, 4},
        {Bytes().u32(56).raw(info).raw(masks).data(), -5, 4, 4},
        {Bytes().u32(64).raw(info).raw(QByteArray(24, '\x55')).data(), -5, 0, 4},
        {Bytes().u32(108).raw(info).raw(masks).raw(QByteArray(52, 0)).data(), -5, 4, 4},
        {Bytes().u32(124).raw(info).raw(masks).raw(QByteArray(68, 0)).data(), -5, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header.size());
        PackedDib::HeaderFields fields;
        ASSERT_EQ(PackedDib::ReadHeaderFields(reinterpret_cast<const uint8_t*>(c.header.data()),
                                              size_t(c.header.size()), fields),
                  nullptr);
        EXPECT_EQ(fields.size, uint32_t(c.header.size()));
        EXPECT_EQ(fields.width, 7);
        EXPECT_EQ(fields.height, c.height);
        EXPECT_EQ(fields.planes, 1);
        EXPECT_EQ(fields.bitCount, 16);
        EXPECT_EQ(fields.tableEntryBytes, c.tableEntryBytes);
        const bool info40 = c.header.size() >= 40;
        EXPECT_EQ(fields.compression, info40 ? 3u : 0u);
        EXPECT_EQ(fields.sizeImage, info40 ? 24u : 0u);
        EXPECT_EQ(fields.colorsUsed, info40 ? 2u : 0u);
        EXPECT_EQ(fields.colorsImportant, info40 ? 1u : 0u);
        ASSERT_EQ(fields.maskCount, c.maskCount);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(fields.masks[size_t(i)], i < c.maskCount ? U32At(masks, 4 * i) : 0u);
        }
    }
    // An unknown size, and a header cut short of its size.
    PackedDib::HeaderFields fields;
    const QByteArray unknown = Bytes().u32(41).raw(info).raw(QByteArray(1, 0));
    const QByteArray cut = Bytes().u32(108).raw(info).raw(masks);
    for (const QByteArray& data : {unknown, cut, QByteArray(3, 0)}) {
        EXPECT_NE(PackedDib::ReadHeaderFields(reinterpret_cast<const uint8_t*>(data.data()),
                                              size_t(data.size()), fields),
                  nullptr);
    }
}

// The rows of a DIB, top row first, whether it stores them bottom-up or top-down; none for
// compressed bits or bits cut short.
TEST(PackedDibTest, GivesItsRowsTopRowFirstWhateverTheStoredOrder) {
    const PackedDib bottomUp = PackedDib::FromImage(FourColours(), 24);
    QByteArray topDownBytes = bottomUp.Bytes();
    qToLittleEndian<int32_t>(-3, topDownBytes.data() + 8);
    // The rows of 5 x 3 bytes padded to 16, in reverse order.
    for (int row = 0; row < 3; ++row) {
        const QByteArray stored = bottomUp.Bytes().mid(40 + 16 * (2 - row), 16);
        std::copy(stored.begin(), stored.end(), topDownBytes.begin() + 40 + 16 * row);
    }
    const PackedDib topDown = PackedDib::FromPacked(topDownBytes);
    for (const PackedDib* dib : {&bottomUp, &topDown}) {
        const PackedDib::Rows rows = dib->PictureRows();
        ASSERT_NE(rows.top, nullptr);
        const QImage picture = FourColours();
        for (int y = 0; y < 3; ++y) {
            const uint8_t* row = rows.top + y * rows.step;
            for (int x = 0; x < 5; ++x) {
                EXPECT_EQ(qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]), picture.pixel(x, y))
                    << x << "," << y;
            }
        }
    }
    EXPECT_EQ(PackedDib::FromImage(FourColours(), 8, true).PictureRows().top, nullptr);
    EXPECT_EQ(PackedDib().PictureRows().top, nullptr);
}

// A packed DIB in the form the program writes is taken as it is; one with more bytes than
// its bits, or a stated size that differs, is made into that form.
TEST(PackedDibTest, TakesADibInItsOwnFormWithoutACopy) {
    const QByteArray own = PackedDib::FromImage(FourColours(), 8).Bytes();
    EXPECT_EQ(PackedDib::FromPacked(own).Bytes().constData(), own.constData());
    const PackedDib trimmed = PackedDib::FromPacked(own + QByteArray(7, '\x11'));
    EXPECT_TRUE(SameBytes(own, trimmed.Bytes()));
    QByteArray wrongSize = own;
    qToLittleEndian<uint32_t>(999, wrongSize.data() + 20);
    EXPECT_TRUE(SameBytes(own, PackedDib::FromPacked(wrongSize).Bytes()));
}
