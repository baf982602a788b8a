// Windows metafiles and enhanced metafiles built record by record, played onto a
// white picture and probed.

#include "platform/imagekit/ImageBudget.h"
#include "platform/imagekit/ImageKitError.h"
#include "platform/imagekit/MetafileDecoder.h"

#include "support/Bytes.h"
#include "support/Pictures.h"

#include <gtest/gtest.h>

using namespace platform::imagekit;
using testsupport::Bytes;
using testsupport::ExpectRefused;

namespace {

constexpr QRgb kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF,
               kBlack = 0xFF000000;

// WMF records: size in words, function, then the 16-bit parameters.
class Wmf {
public:
    Wmf& Record(uint16_t function, std::initializer_list<int> words) {
        m_body.u32(uint32_t(3 + words.size())).u16(function);
        for (int w : words) {
            m_body.u16(uint16_t(w));
        }
        return *this;
    }
    Wmf& Raw(uint16_t function, const QByteArray& params) {
        m_body.u32(uint32_t(3 + params.size() / 2)).u16(function).raw(params);
        return *this;
    }
    // Placeable header with the box in logical units and units per inch, then the
    // metafile header with room for 4 objects.
    QByteArray Placeable(int right, int bottom, int inch) const {
        Bytes b;
        b.u32(0x9AC6CDD7).u16(0).i16(0).i16(0).i16(int16_t(right)).i16(int16_t(bottom));
        b.u16(uint16_t(inch)).u32(0).u16(0);
        return b.raw(Plain());
    }
    QByteArray Plain() const {
        Bytes b;
        b.u16(1).u16(9).u16(0x300).u32(0).u16(4).u32(0).u16(0);
        return b.raw(m_body).u32(3).u16(0);
    }

private:
    Bytes m_body;
};

} // namespace

TEST(WmfPlayerTest, DrawsShapesWithTheObjectTableAndMapping) {
    ImageBudget budget;
    Wmf wmf;
    wmf.Record(0x020B, {0, 0}).Record(0x020C, {200, 200}); // window: 200 units on 100 pixels
    wmf.Raw(0x02FC, Bytes().u16(0).u32(0x0000FF).u16(0));  // red brush -> slot 0
    wmf.Record(0x012D, {0});
    wmf.Raw(0x02FA, Bytes().u16(5).u16(0).u16(0).u32(0)); // null pen -> slot 1
    wmf.Record(0x012D, {1});
    wmf.Record(0x041B, {100, 100, 20, 20});               // rectangle 20..100 -> pixels 10..50
    wmf.Record(0x01F0, {0});                              // frees slot 0
    wmf.Raw(0x02FC, Bytes().u16(0).u32(0x00FF00).u16(0)); // green brush takes slot 0
    wmf.Record(0x012D, {0});
    wmf.Record(0x0418, {180, 180, 120, 120}); // ellipse -> pixels 60..90
    // A 2 x 1 DIB (red, blue) stretched over logical (0, 140)-(80, 180).
    const QByteArray dib =
        Bytes().u32(40).i32(2).i32(1).u16(1).u16(24).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0).raw(
            {0, 0, 255, 255, 0, 0, 0, 0});
    wmf.Raw(0x0F43, Bytes()
                        .u32(0x00CC0020)
                        .u16(0)
                        .i16(1)
                        .i16(2)
                        .i16(0)
                        .i16(0)
                        .i16(40)
                        .i16(80)
                        .i16(140)
                        .i16(0)
                        .raw(dib));
    const QImage image = DecodeWmf(wmf.Placeable(200, 200, 192), budget);
    ASSERT_EQ(image.size(), QSize(100, 100));
    EXPECT_EQ(image.pixel(5, 5), kWhite);
    EXPECT_EQ(image.pixel(30, 30), kRed);
    EXPECT_EQ(image.pixel(75, 75), kGreen);
    EXPECT_EQ(image.pixel(61, 61), kWhite); // outside the ellipse's curve
    EXPECT_EQ(image.pixel(10, 80), kRed);
    EXPECT_EQ(image.pixel(30, 80), kBlue);
}

TEST(WmfPlayerTest, DrawsLinesAndText) {
    ImageBudget budget;
    Wmf wmf;
    wmf.Raw(0x02FA, Bytes().u16(0).u16(3).u16(0).u32(0x0000FF)); // red pen, 3 units wide
    wmf.Record(0x012D, {0});
    wmf.Record(0x0214, {10, 0}).Record(0x0213, {10, 99}); // MoveTo (0, 10), LineTo (99, 10)
    wmf.Raw(0x02FB, Bytes()
                        .i16(-40)
                        .i16(0)
                        .i16(0)
                        .i16(0)
                        .i16(700)
                        .raw(QByteArray(8, 0))
                        .ascii("DejaVu Sans")
                        .u8(0));
    wmf.Record(0x012D, {1});
    wmf.Raw(0x0521, Bytes().u16(2).ascii("WW").i16(40).i16(10)); // top-left at (10, 40)
    const QImage image = DecodeWmf(wmf.Placeable(100, 100, 96), budget);
    EXPECT_EQ(image.pixel(50, 10), kRed);
    EXPECT_EQ(image.pixel(50, 20), kWhite);
    int dark = 0;
    for (int y = 40; y < 85; ++y) {
        for (int x = 10; x < 90; ++x) {
            dark += qGray(image.pixel(x, y)) < 64 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 30);
    EXPECT_EQ(image.pixel(5, 95), kWhite);
}

TEST(WmfPlayerTest, TakesItsSizeFromTheWindowWithoutAPlaceableHeader) {
    ImageBudget budget;
    Wmf wmf;
    wmf.Record(0x0103, {8}).Record(0x020C, {3000, 4000});
    EXPECT_EQ(DecodeWmf(wmf.Plain(), budget).size(), QSize(kMetafileDefaultSide, 768));
    ExpectRefused(DecodeWmf, Wmf().Plain()); // no size at all
}

TEST(WmfPlayerTest, RefusesDamagedRecordsAndHeaders) {
    QByteArray overrun = Wmf().Record(0x041B, {1, 1, 0, 0}).Placeable(10, 10, 96);
    overrun[22 + 18] = char(0x7F); // the record claims more words than the file holds
    QByteArray tiny = Wmf().Placeable(10, 10, 96);
    tiny[22 + 18] = 1; // a record of one word
    const QByteArray noInch = Wmf().Placeable(10, 10, 0);
    const QByteArray huge = Wmf().Placeable(30000, 30000, 1);
    for (const QByteArray& data : {overrun, tiny, noInch, huge, QByteArray("junk")}) {
        ExpectRefused(DecodeWmf, data);
    }
}

namespace {

class Emf {
public:
    Emf& Record(uint32_t type, const QByteArray& params) {
        m_body.u32(type).u32(uint32_t(8 + params.size())).raw(params);
        ++m_records;
        return *this;
    }
    // 100 x 100 pixels at 96 dpi; a reference device of 960 pixels on 254 mm.
    QByteArray File() const {
        Bytes b;
        b.u32(1).u32(88).i32(0).i32(0).i32(99).i32(99).i32(0).i32(0).i32(2646).i32(2646);
        b.u32(0x464D4520).u32(0x10000).u32(0).u32(m_records + 2).u16(4).u16(0);
        b.u32(0).u32(0).u32(0).i32(960).i32(960).i32(254).i32(254);
        return b.raw(m_body).u32(14).u32(20).u32(0).u32(0).u32(20);
    }

private:
    Bytes m_body;
    uint32_t m_records = 0;
};

QByteArray Rect(int l, int t, int r, int b) {
    return Bytes().i32(l).i32(t).i32(r).i32(b);
}

} // namespace

TEST(EmfPlayerTest, DrawsWithStockObjectsWorldTransformsAndPaths) {
    ImageBudget budget;
    Emf emf;
    emf.Record(39, Bytes().u32(1).u32(0).u32(0x0000FF).u32(0)); // red brush, handle 1
    emf.Record(37, Bytes().u32(1));
    emf.Record(37, Bytes().u32(0x80000008)); // NULL_PEN
    emf.Record(43, Rect(10, 10, 40, 40));
    // World transform: move by (50, 0); a black stock brush.
    emf.Record(36,
               Bytes().u32(0x3F800000).u32(0).u32(0).u32(0x3F800000).u32(0x42480000).u32(0).u32(4));
    emf.Record(37, Bytes().u32(0x80000004));
    emf.Record(43, Rect(10, 10, 40, 40));
    emf.Record(36, Bytes().raw(QByteArray(24, 0)).u32(1)); // back to identity
    // A filled path: a triangle in the lower half, green.
    emf.Record(39, Bytes().u32(2).u32(0).u32(0x00FF00).u32(0));
    emf.Record(37, Bytes().u32(2));
    emf.Record(59, {});
    emf.Record(27, Bytes().i32(10).i32(60));
    emf.Record(89, Bytes().raw(Rect(0, 0, 0, 0)).u32(2).i16(90).i16(60).i16(50).i16(95));
    emf.Record(61, {});
    emf.Record(60, {});
    emf.Record(62, Rect(0, 0, 0, 0));
    const QImage image = DecodeEmf(emf.File(), budget);
    ASSERT_EQ(image.size(), QSize(100, 100));
    EXPECT_EQ(image.pixel(25, 25), kRed);
    EXPECT_EQ(image.pixel(75, 25), kBlack);
    EXPECT_EQ(image.pixel(50, 70), kGreen);
    EXPECT_EQ(image.pixel(15, 90), kWhite);
    EXPECT_EQ(DecodeMetafile(emf.File(), budget).size(), QSize(100, 100));
}

TEST(EmfPlayerTest, RefusesDamagedRecordsAndCountsBeyondTheirRecords) {
    QByteArray overrun = Emf().Record(43, Rect(0, 0, 1, 1)).File();
    overrun[88 + 4] = char(0x7F);
    QByteArray odd = Emf().Record(43, Rect(0, 0, 1, 1)).File();
    odd[88 + 4] = 9; // not a multiple of 4
    const QByteArray bigCount =
        Emf().Record(87, Bytes().raw(Rect(0, 0, 0, 0)).u32(0x10000000).i16(1).i16(1)).File();
    QByteArray noFrame = Emf().File();
    noFrame[32] = 0; // frame right = 0
    noFrame[33] = 0;
    for (const QByteArray& data : {overrun, odd, bigCount, noFrame, Emf().File().left(60)}) {
        ExpectRefused(DecodeEmf, data);
    }
}

TEST(MetafilePlayersTest, StayWithinTheWorkAndRecordLimitsOfTheirBudget) {
    // 250 rectangles over the whole 100 x 100 picture: 2.5 million pixels drawn.
    Wmf wmf;
    Emf emf;
    for (int i = 0; i < 250; ++i) {
        wmf.Record(0x041B, {100, 100, 0, 0});
        emf.Record(43, Rect(0, 0, 99, 99));
    }
    ImageLimits work;
    work.maxWork = 1000000;
    ImageLimits records;
    records.maxRecords = 200;
    const QByteArray files[] = {wmf.Placeable(100, 100, 96), emf.File()};
    for (const QByteArray& file : files) {
        ImageBudget budget;
        EXPECT_EQ(DecodeMetafile(file, budget).size(), QSize(100, 100));
        ExpectRefused(DecodeMetafile, file, work);
        ExpectRefused(DecodeMetafile, file, records);
    }
}
