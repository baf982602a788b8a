// Windows metafiles and enhanced metafiles built record by record, played onto a
// white picture and probed.

#include "platform/imagekit/ImageBudget.h"
#include "platform/imagekit/ImageKitError.h"
#include "platform/imagekit/MetafileCanvas.h"
#include "platform/imagekit/MetafileDecoder.h"

#include "support/Bytes.h"
#include "support/Pictures.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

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

namespace {

// A 24-bit DIB, bottom row first: rows[0] is the picture's bottom row.
QByteArray Dib(const std::vector<std::vector<QRgb>>& rows) {
    const int width = int(rows[0].size());
    Bytes dib;
    dib.u32(40).i32(width).i32(int(rows.size())).u16(1).u16(24).u32(0).u32(0).u32(0).u32(0).u32(0);
    dib.u32(0);
    for (const std::vector<QRgb>& row : rows) {
        for (const QRgb pixel : row) {
            dib.u8(uint8_t(qBlue(pixel))).u8(uint8_t(qGreen(pixel))).u8(uint8_t(qRed(pixel)));
        }
        for (int pad = width * 3; pad % 4 != 0; ++pad) {
            dib.u8(0);
        }
    }
    return dib;
}

QByteArray OneColourDib(int side, QRgb colour) {
    return Dib(
        std::vector<std::vector<QRgb>>(size_t(side), std::vector<QRgb>(size_t(side), colour)));
}

// PATBLT with the selected brush over (x, y, w, h).
void Fill(Wmf& wmf, int x, int y, int w, int h) {
    wmf.Raw(
        0x061D,
        Bytes().u32(0x00F00021).i16(int16_t(h)).i16(int16_t(w)).i16(int16_t(y)).i16(int16_t(x)));
}

// A POLYGON (0x0324) or POLYLINE (0x0325) record of the points.
void Points(Wmf& wmf, uint16_t function, const std::vector<QPoint>& points) {
    Bytes params;
    params.u16(uint16_t(points.size()));
    for (const QPoint p : points) {
        params.i16(int16_t(p.x())).i16(int16_t(p.y()));
    }
    wmf.Raw(function, params);
}

// CREATEFONTINDIRECT of a font `pixels` high, in slot 0 (the only object), selected.
void MakeFont(Wmf& wmf, int pixels, int weight = 400) {
    wmf.Raw(0x02FB, Bytes()
                        .i16(int16_t(-pixels))
                        .i16(0)
                        .i16(0)
                        .i16(0)
                        .i16(int16_t(weight))
                        .raw(QByteArray(8, 0))
                        .ascii("DejaVu Sans")
                        .u8(0));
    wmf.Record(0x012D, {0});
}

// TEXTOUT of `characters` characters with its top left corner at (x, y).
void TextOut(Wmf& wmf, int characters, int x, int y) {
    const QByteArray text(characters + characters % 2, 'W');
    wmf.Raw(0x0521, Bytes().u16(uint16_t(characters)).raw(text).i16(int16_t(y)).i16(int16_t(x)));
}

} // namespace

TEST(MetafilePlayersTest, ChargeWhatARecordCostsToPlayNotOnlyThePixelsItCovers) {
    // A 400 x 400 picture within the work of ten such pictures. Each file's records cover
    // little of the picture or none of it, but cost to play: many points, edges across the
    // picture, text beside it, fonts. Of each, the records that cost four times the work
    // are refused, and those of a quarter of it (or as many of a cheaper kind) are read.
    constexpr int kSide = 400;
    ImageLimits limits;
    limits.maxWork = 10 * kSide * kSide;
    const int manyPoints = int(4 * limits.maxWork / kPointWork);
    const int fewPoints = int(limits.maxWork / (4 * kPointWork));
    // A point of a line across the picture costs the pixels its edge crosses.
    const int pointsAcross = int(4 * limits.maxWork / (kEdgeWork * kSide));
    const auto inOnePlace = [](int count) { return std::vector<QPoint>(size_t(count), {50, 50}); };
    const auto zigZag = [](int count) {
        std::vector<QPoint> points;
        for (int i = 0; i < count; ++i) {
            points.push_back({i % kSide, i % 2 == 0 ? 0 : kSide - 1});
        }
        return points;
    };
    const auto characterWork = kCharacterWork + 16 / 4;
    const int textRecords = int(4 * limits.maxWork / (100 * characterWork));
    const int fonts = int(4 * limits.maxWork / kFontWork);
    const auto file = [](const std::function<void(Wmf&)>& records) {
        Wmf wmf;
        records(wmf);
        return wmf.Placeable(kSide, kSide, 96);
    };
    struct Case {
        const char* name;
        QByteArray file;
        bool read;
    };
    const Case cases[] = {
        {"many points in one place",
         file([&](Wmf& w) { Points(w, 0x0324, inOnePlace(manyPoints)); }), false},
        {"few points in one place", file([&](Wmf& w) { Points(w, 0x0324, inOnePlace(fewPoints)); }),
         true},
        {"a line of as many points across the picture",
         file([&](Wmf& w) { Points(w, 0x0325, zigZag(pointsAcross)); }), false},
        {"a line of as many points in one place",
         file([&](Wmf& w) { Points(w, 0x0325, inOnePlace(pointsAcross)); }), true},
        {"much text beside the picture", file([&](Wmf& w) {
             MakeFont(w, 16);
             for (int i = 0; i < textRecords; ++i) {
                 TextOut(w, 100, kSide + 10, i % kSide);
             }
         }),
         false},
        {"a little text beside the picture", file([&](Wmf& w) {
             MakeFont(w, 16);
             for (int i = 0; i < textRecords / 16; ++i) {
                 TextOut(w, 100, kSide + 10, i % kSide);
             }
         }),
         true},
        {"a character in each of many fonts", file([&](Wmf& w) {
             for (int i = 0; i < fonts; ++i) {
                 MakeFont(w, 8 + i % 64, 100 + 100 * (i / 64 % 9));
                 TextOut(w, 1, 10, 10);
                 w.Record(0x01F0, {0});
             }
         }),
         false},
        {"as many characters in one font", file([&](Wmf& w) {
             MakeFont(w, 16);
             for (int i = 0; i < fonts; ++i) {
                 TextOut(w, 1, 10, 10);
             }
         }),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageBudget budget(limits);
        try {
            EXPECT_EQ(DecodeWmf(c.file, budget).size(), QSize(kSide, kSide));
            EXPECT_TRUE(c.read) << "read with " << budget.WorkSpent() << " units of work";
        } catch (const ImageKitError& e) {
            EXPECT_FALSE(c.read) << e.Text().toStdString();
            EXPECT_EQ(e.GetCause(), ImageKitError::Cause::Limit);
        }
    }
}

TEST(MetafilePlayersTest, BrushPatternsKeepNoMoreThanThePixelsOfOnePictureBesideIt) {
    // Two 64 x 64 pattern brushes, red then blue, each filling half of a 100 x 100 picture.
    Wmf wmf;
    wmf.Raw(0x0142, Bytes().u16(5).u16(0).raw(OneColourDib(64, kRed)));  // slot 0
    wmf.Raw(0x0142, Bytes().u16(5).u16(0).raw(OneColourDib(64, kBlue))); // slot 1
    wmf.Record(0x012D, {0});
    Fill(wmf, 0, 0, 50, 100);
    wmf.Record(0x012D, {1});
    Fill(wmf, 50, 0, 50, 100);
    const QByteArray file = wmf.Placeable(100, 100, 96);
    {
        ImageBudget budget;
        const QImage image = DecodeWmf(file, budget);
        EXPECT_EQ(image.pixel(25, 50), kRed);
        EXPECT_EQ(image.pixel(75, 50), kBlue);
    }
    // Where the limits leave room beside the picture for one pattern only, the second is
    // not kept: its brush fills with its plain colour.
    ImageLimits limits;
    limits.maxPixels = 100 * 100 + 64 * 64;
    ImageBudget budget(limits);
    const QImage image = DecodeWmf(file, budget);
    EXPECT_EQ(image.pixel(25, 50), kRed);
    EXPECT_EQ(image.pixel(75, 50), qRgb(128, 128, 128));
}

TEST(MetafilePlayersTest, ADibStretchedToANegativeWidthOrHeightIsMirrored) {
    // A 2 x 2 DIB: blue and white above, red and green below, stretched over the whole
    // 100 x 100 picture from the corner that the signs of the extents start at.
    const QByteArray dib = Dib({{kRed, kGreen}, {kBlue, kWhite}});
    struct Case {
        int width, height;
        QRgb topLeft, topRight, bottomLeft, bottomRight;
    };
    const Case cases[] = {
        {100, 100, kBlue, kWhite, kRed, kGreen},
        {-100, 100, kWhite, kBlue, kGreen, kRed},
        {100, -100, kRed, kGreen, kBlue, kWhite},
        {-100, -100, kGreen, kRed, kWhite, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        SCOPED_TRACE(c.height);
        Wmf wmf;
        wmf.Raw(0x0F43, Bytes()
                            .u32(0x00CC0020)
                            .u16(0)
                            .i16(2)
                            .i16(2)
                            .i16(0)
                            .i16(0)
                            .i16(int16_t(c.height))
                            .i16(int16_t(c.width))
                            .i16(int16_t(c.height < 0 ? 100 : 0))
                            .i16(int16_t(c.width < 0 ? 100 : 0))
                            .raw(dib));
        ImageBudget budget;
        const QImage image = DecodeWmf(wmf.Placeable(100, 100, 96), budget);
        EXPECT_EQ(image.pixel(25, 25), c.topLeft);
        EXPECT_EQ(image.pixel(75, 25), c.topRight);
        EXPECT_EQ(image.pixel(25, 75), c.bottomLeft);
        EXPECT_EQ(image.pixel(75, 75), c.bottomRight);
    }
}
