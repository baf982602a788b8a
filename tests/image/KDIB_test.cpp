// The DIB descriptor and the packed-DIB functions beside it.

#include "image/KDIB.h"

#include "support/Bytes.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>
#include <gtest/gtest.h>

using testsupport::Bytes;

namespace {

// Builds a 40-byte info header with one plane and a stored image size of 0. A used count of 0
// stands for the full colour table of the bit depth, so a 4-bit header needs 16 entries after it.
QByteArray Header(int32_t w, int32_t h, uint16_t bits, uint32_t compression, uint32_t used = 0) {
    return Bytes()
        .u32(40)
        .i32(w)
        .i32(h)
        .u16(1)
        .u16(bits)
        .u32(compression)
        .u32(0)
        .u32(0)
        .u32(0)
        .u32(used)
        .u32(0);
}

} // namespace

TEST(KDIBTest, WorksOutGeometryAndFormatCodes) {
    struct Case {
        const char* name;
        QByteArray dib;
        int format;
        int colours;
        int rowBytes;
        int rowStep;
        int pixelsAt; // offset of the bits from the header
    };
    // The red, green and blue masks take 12 bytes between the header and the bits, which is why
    // the rows using them expect the pixels at 40 + 12 = 52.
    const QByteArray masks565 = Bytes().u32(0xF800).u32(0x07E0).u32(0x001F);
    const QByteArray masks555 = Bytes().u32(0x7C00).u32(0x03E0).u32(0x001F);
    const QByteArray masksOther = Bytes().u32(0xF00).u32(0x0F0).u32(0x00F);
    // Rows are padded to 4 bytes: three 24-bit pixels take 9 bytes and become 12. A colour table
    // moves the bits by 4 bytes an entry, so RLE4 with 16 colours starts at 40 + 64 = 104, and
    // RLE8 with 2 used colours at 40 + 8 = 48.
    const Case cases[] = {
        {"top-down 24", Header(3, -2, 24, 0) + QByteArray(24, 0), KDIB::FMT_24_888, 0, 12, 12, 40},
        {"565", Header(1, 1, 16, 3) + masks565 + QByteArray(4, 0), KDIB::FMT_16_565, 0, 4, -4, 52},
        {"555 fields", Header(1, 1, 16, 3) + masks555 + QByteArray(4, 0), KDIB::FMT_16_555, 0, 4,
         -4, 52},
        {"other masks", Header(1, 1, 16, 3) + masksOther + QByteArray(4, 0), KDIB::FMT_16_MASKS, 0,
         4, -4, 52},
        {"RLE4", Header(2, 1, 4, 2) + QByteArray(64 + 4, 0), KDIB::FMT_4BPP_RLE, 16, 4, -4, 104},
        {"RLE8", Header(2, 1, 8, 1, 2) + QByteArray(8 + 4, 0), KDIB::FMT_8BPP_RLE, 2, 4, -4, 48},
        {"1 bit", Header(8, 8, 1, 0) + QByteArray(8 + 32, 0), KDIB::FMT_1BPP, 2, 4, -4, 48},
        {"32 bit", Header(1, 1, 32, 0) + QByteArray(4, 0), KDIB::FMT_32_888, 0, 4, -4, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KDIB dib;
        const auto* info = reinterpret_cast<const uint8_t*>(c.dib.constData());
        ASSERT_TRUE(dib.AttachDIB(info, size_t(c.dib.size())));
        EXPECT_EQ(dib.m_nFormat, c.format);
        EXPECT_EQ(dib.m_nColorCount, c.colours);
        EXPECT_EQ(dib.m_nRowBytes, c.rowBytes);
        EXPECT_EQ(dib.m_nRowStep, c.rowStep);
        EXPECT_EQ(dib.m_pPixels - info, c.pixelsAt);
        // The descriptor holds the height without its sign, even for the top-down case given as
        // -2; the direction is kept in the sign of m_nRowStep.
        EXPECT_GT(dib.m_nHeight, 0);
        // A bottom-up DIB stores its top row last. For the 8 x 8 one-bit case that is row 7, 28
        // bytes past m_pPixels; a top-down DIB starts at m_pPixels itself.
        const int lastRow = c.rowStep < 0 ? dib.m_nHeight - 1 : 0;
        EXPECT_EQ(dib.m_pFirstRow, dib.m_pPixels + lastRow * c.rowBytes);
    }
}

TEST(KDIBTest, RefusesHeadersItCannotDescribe) {
    KDIB dib;
    const QByteArray odd = Bytes().u32(20).raw(QByteArray(40, 0));
    const QByteArray bits7 = Header(1, 1, 7, 0) + QByteArray(64, 0);
    const QByteArray shortTable = Header(2, 2, 8, 0); // 256 colours missing
    const QByteArray huge = Header(0x7FFFFFFF, 0x7FFFFFFF, 32, 0);
    // A height that cannot be negated, with no rows to overflow the row arithmetic.
    const QByteArray lowest = Header(0, INT32_MIN, 24, 0);
    for (const QByteArray& data : {odd, bits7, shortTable, huge, lowest}) {
        EXPECT_FALSE(
            dib.AttachDIB(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size())));
    }
    // The length passed in counts, not the buffer behind it: 8 bytes cannot hold a 40-byte header.
    EXPECT_FALSE(dib.AttachDIB(reinterpret_cast<const uint8_t*>(odd.constData()), 8));
}

TEST(KDIBTest, SavesAOneBitPackedDibAsABmpFile) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QByteArray packed = BitmapToPackedDib(image, 1, 0);
    EXPECT_EQ(GetDibColorEntries(packed), 2u);
    EXPECT_EQ(GetDibImageSize(packed), 32u);
    QByteArray file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(SavePackedDibToFile(&buffer, packed));
    // 14 bytes of file header, 40 of info header, 8 for two colours and 32 of bits (8 rows of one
    // byte, each padded to 4) make 94. The bits start at 14 + 40 + 8 = 62.
    ASSERT_EQ(file.size(), 94);
    EXPECT_TRUE(testsupport::SameBytes(Bytes().ascii("BM").u32(94).u32(0).u32(62), file.left(14)));
    EXPECT_FALSE(SavePackedDibToFile(nullptr, packed));
    EXPECT_TRUE(BitmapToPackedDib(QImage(), 8, 0).isEmpty());

    // A damaged colour count whose table size wraps 32 bits to 0 writes no file.
    QByteArray damaged = packed;
    // Offset 32 is the header's used colour count, and 0x40000000 entries of 4 bytes make exactly
    // 2^32. Calling data() detaches the copy, so packed keeps its own count.
    qToLittleEndian<quint32>(0x40000000u, damaged.data() + 32);
    QByteArray refused;
    QBuffer refusedBuffer(&refused);
    refusedBuffer.open(QIODevice::WriteOnly);
    // The refusal has to come before the first byte is written, or the device would be left with
    // part of a file.
    EXPECT_FALSE(SavePackedDibToFile(&refusedBuffer, damaged));
    EXPECT_TRUE(refused.isEmpty());
}
