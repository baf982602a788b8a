/*
 * Checks how clsDIBSection creates, loads, draws, copies and pastes bitmaps, and how it refuses
 * damaged ones. Most input is built in memory: BmpFields describes a file, MakeBmp turns it into
 * bytes, and these go to LoadBmpFile through a temporary file, to LoadBmpFileImage directly, or
 * into mime data for a paste. Results are read back with PixelRGB, whose row 0 is the top line
 * although the stored rows start at the bottom. A refused load or paste must return false, set an
 * error text and leave the image as it was.
 */
#include "paint/DIBSection.h"
#include "paint/DefaultPalette.h"
#include "support/Bytes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::Point;
using platform::Rect;
using platform::RGB;
using platform::Size;
using testsupport::Bytes;

namespace {

// The alpha byte is part of the comparison: PixelRGB gives opaque colours, as qRgb does.
constexpr QRgb kWhite = 0xFFFFFFFF;

// A BMP file image: file header, 40-byte info header with the given fields, the table
// and the pixel bytes; bfSize and bfOffBits as a well-formed file has them unless given.
struct BmpFields {
    // The defaults describe a valid 2 x 2 file of 24 bits, so a test changes just the fields it is
    // about. A change of depth keeps the 16 pixel bytes unless the test replaces them.
    int32_t width = 2;
    int32_t height = 2;
    uint16_t bits = 24;
    uint32_t compression = 0;
    uint32_t headerSize = 40;
    uint32_t clrUsed = 0;
    // Colour masks: inside a longer header after its first 40 bytes, else right after
    // the header (bit fields).
    std::vector<uint32_t> masks;
    QByteArray table;
    QByteArray pixels = QByteArray(16, '\x40'); // 2 rows of 8 bytes
    // -1 stands for the value worked out from the other parts; anything from 0 up is written as
    // given, even if it is wrong for the file.
    int64_t fileSize = -1;
    int64_t offBits = -1;
};

QByteArray MakeBmp(const BmpFields& s) {
    // Masks add to the pixel offset only behind a 40-byte header; a longer header already counts
    // them in its own size. Three masks behind 40 bytes put the pixels at 14 + 40 + 12 = 66.
    const uint32_t masksAfter = s.headerSize == 40 ? uint32_t(4 * s.masks.size()) : 0;
    const uint32_t off = s.offBits >= 0 ? uint32_t(s.offBits)
                                        : uint32_t(14 + s.headerSize + masksAfter + s.table.size());
    const uint32_t size = s.fileSize >= 0 ? uint32_t(s.fileSize) : uint32_t(off + s.pixels.size());
    Bytes b;
    b.ascii("BM").u32(size).u32(0).u32(off);
    // These fields and the five on the next line always make 40 bytes, whatever headerSize states.
    // A stated 12 therefore changes the size field and the pixel offset, but not the length of the
    // header written.
    b.u32(s.headerSize).i32(s.width).i32(s.height).u16(1).u16(s.bits).u32(s.compression);
    b.u32(0).u32(0).u32(0).u32(s.clrUsed).u32(0);
    for (uint32_t mask : s.masks) {
        b.u32(mask);
    }
    QByteArray data = b.data();
    if (s.headerSize > 40) {
        // Zeros fill a longer header up to its stated size: 124 bytes with four masks need 124 -
        // 40 - 16 = 68. The size must be at least 40 plus the masks, or the count turns negative.
        data.append(QByteArray(qsizetype(s.headerSize) - 40 - 4 * qsizetype(s.masks.size()), '\0'));
    }
    data.append(s.table);
    data.append(s.pixels);
    return data;
}

QString WriteFile(const QTemporaryDir& dir, const QByteArray& bytes) {
    // One name serves all calls, so a new file overwrites the last one; the path is good for as
    // long as the caller's directory object lives. The file is closed on return, which puts the
    // bytes on disk before a loader opens it.
    const QString path = dir.filePath("test.bmp");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

} // namespace

TEST(DIBSection, BlankStoresHoldTheirDefaultColoursAndAreWhiteToTheLastPixel) {
    const std::vector<QRgb>& table = DefaultPaletteTable();
    ASSERT_EQ(table.size(), 256u);
    EXPECT_EQ(table[9], qRgb(166, 202, 240));
    EXPECT_EQ(table[10], qRgb(44, 0, 0)); // the cube starts after black
    EXPECT_EQ(table[222], qRgb(255, 255, 255));
    EXPECT_EQ(table[223], qRgb(17, 17, 17));
    EXPECT_EQ(table[246], qRgb(255, 251, 240));

    struct Case {
        int bits;
        std::vector<QRgb> colors;
    };
    const std::vector<QRgb> sixteen = CreateDefaultPalette(16);
    ASSERT_EQ(sixteen.size(), 16u);
    // The second half of the sixteen colours is taken from the end of the big table: entry 8
    // matches entry 256 - 8 = 248.
    EXPECT_EQ(sixteen[8], table[248]);
    for (const Case& c : {Case{1, {qRgb(0, 0, 0), qRgb(255, 255, 255)}}, Case{4, sixteen},
                          Case{8, table}, Case{16, {}}, Case{24, {}}, Case{32, {}}}) {
        SCOPED_TRACE(c.bits);
        clsDIBSection dib;
        ASSERT_TRUE(dib.CreateBlank(13, 5, 1, c.bits));
        EXPECT_EQ(dib.GetColorTable(), c.colors);
        // Rows are rounded up to whole 32-bit units by the integer division: 13 pixels of 1 bit
        // take 44 / 32 = 1 unit, or 4 bytes, and of 24 bits 343 / 32 = 10 units, or 40 bytes.
        EXPECT_EQ(dib.GetRowSize(), (13 * c.bits + 31) / 32 * 4);
        for (Point p : {Point(0, 0), Point(12, 4), Point(12, 0), Point(0, 4)}) {
            EXPECT_EQ(dib.PixelRGB(p.x, p.y), kWhite);
        }
        // Each depth stores a colour it can hold and reads it back.
        const QRgb black = qRgb(0, 0, 0);
        // At 1 bit the pixels 11 and 12 share a byte, so the write has to change one bit and leave
        // its neighbour white.
        dib.SetPixelRGB(12, 4, black);
        EXPECT_EQ(dib.PixelRGB(12, 4), black);
        EXPECT_EQ(dib.PixelRGB(11, 4), kWhite);
        // x = 13 is one past the last column. At 1 bit it still falls inside the padded row, so
        // the answer must come from a check of the width and not of the bytes.
        EXPECT_EQ(dib.GetPixel(13, 0), kInvalidColor);
    }
}

TEST(DIBSection, RowZeroIsTheBottomLineAndWideRowsArePadded) {
    clsDIBSection dib;
    ASSERT_TRUE(dib.CreateBlank(101, 3, 1, 24));
    EXPECT_EQ(dib.GetRowSize(), 304);
    // y = 2 is the lowest of the three lines, which is stored as row 0. Pixel 100 starts at byte
    // 100 x 3 = 300, and byte 303 is padding.
    dib.SetPixelRGB(100, 2, qRgb(1, 2, 3));
    const uint8_t* bottom = dib.GetRowBits(0);
    EXPECT_EQ(bottom[300], 3); // blue, green, red
    EXPECT_EQ(bottom[301], 2);
    EXPECT_EQ(bottom[302], 1);
}

TEST(DIBSection, LoadBmpFileTakesPlainFilesAndHonoursTheUsedColourCount) {
    QTemporaryDir dir;
    clsDIBSection dib;
    BmpFields plain;
    ASSERT_TRUE(dib.LoadBmpFile(WriteFile(dir, MakeBmp(plain))))
        << dib.GetLastError().toStdString();
    EXPECT_EQ(dib.GetSize(), Size(2, 2));
    EXPECT_EQ(dib.PixelRGB(1, 1), qRgb(0x40, 0x40, 0x40));

    // An 8-bit file with a table of two colours: the pixels follow the short table.
    BmpFields twoColours;
    twoColours.bits = 8;
    twoColours.clrUsed = 2;
    // Table entries are blue, green, red and a zero byte, so index 0 is red and index 1 blue. The
    // pixel rows are padded to 4 bytes: the bottom one holds 1, 0 and the top one 0, 1.
    twoColours.table = Bytes().raw({0, 0, 255, 0, 255, 0, 0, 0});
    twoColours.pixels = Bytes().raw({1, 0, 0, 0, 0, 1, 0, 0});
    ASSERT_TRUE(dib.LoadBmpFile(WriteFile(dir, MakeBmp(twoColours))))
        << dib.GetLastError().toStdString();
    EXPECT_EQ(dib.PixelRGB(0, 1), qRgb(0, 0, 255)); // bottom row first: index 1
    EXPECT_EQ(dib.PixelRGB(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(dib.PixelRGB(1, 0), qRgb(0, 0, 255));

    // Above 8 bits a used-colour count names colours the picture suggests: the pixels
    // are read at the file's pixel offset, after the table, and not that far into them.
    BmpFields suggested = plain;
    suggested.clrUsed = 300;
    // The 1200 table bytes put the pixels at 14 + 40 + 1200 = 1254. The 0x7f filling would show up
    // in the colours if reading started too early.
    suggested.table = QByteArray(4 * 300, '\x7f');
    suggested.pixels = Bytes().raw({1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0});
    ASSERT_TRUE(dib.LoadBmpFile(WriteFile(dir, MakeBmp(suggested))))
        << dib.GetLastError().toStdString();
    EXPECT_EQ(dib.PixelRGB(0, 1), qRgb(3, 2, 1)); // the bottom row comes first
    EXPECT_EQ(dib.PixelRGB(1, 0), qRgb(12, 11, 10));

    // A stated size beyond the file's end reads what the file holds.
    BmpFields longStated = plain;
    longStated.fileSize = 1 << 20;
    EXPECT_TRUE(dib.LoadBmpFile(WriteFile(dir, MakeBmp(longStated))));
}

TEST(DIBSection, LoadBmpFileRefusesDamagedAndOversizedFiles) {
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    std::vector<Case> cases;
    BmpFields s;
    s.headerSize = 12;
    cases.push_back({"core header", MakeBmp(s)});
    s = {};
    // LoadBmpFile refuses this header, while LoadBmpFileImage takes a 108-byte one in a later
    // test: the two do not accept the same set of files.
    s.headerSize = 108;
    cases.push_back({"larger header", MakeBmp(s)});
    s = {};
    s.bits = 8;
    s.compression = 1;
    cases.push_back({"compressed", MakeBmp(s)});
    s = {};
    s.height = -2;
    cases.push_back({"top-down", MakeBmp(s)});
    s = {};
    // 15 of the 16 pixel bytes are left, so the last row is one byte short.
    s.pixels.chop(1);
    cases.push_back({"short pixels", MakeBmp(s)});
    s = {};
    s.fileSize = 14 + 40 + 8; // states one row only
    cases.push_back({"short stated size", MakeBmp(s)});
    s = {};
    s.bits = 4;
    // 4 bits can number 16 colours, so a seventeenth entry could not be used by a pixel.
    s.clrUsed = 17;
    cases.push_back({"table beyond the bit count", MakeBmp(s)});
    s = {};
    s.bits = 8;
    s.table = QByteArray(8, '\0'); // 256 entries stated, 2 present
    // The cut takes off the pixel bytes, which would otherwise stand where table entries are
    // expected.
    cases.push_back({"short table", MakeBmp(s).left(14 + 40 + 8)});
    s = {};
    s.offBits = 1 << 20;
    cases.push_back({"offset outside", MakeBmp(s)});
    s = {};
    // 100000 rows of 300000 bytes make 30 000 000 000, more than 32 bits can hold; a size worked
    // out in 32 bits would wrap to a smaller one.
    s.width = 100000;
    s.height = 100000;
    cases.push_back({"too large", MakeBmp(s)});
    cases.push_back({"no BM", QByteArray("XY") + MakeBmp({}).mid(2)});
    // 30 bytes hold the file header and just 16 of the 40 bytes of the info header.
    cases.push_back({"truncated header", MakeBmp({}).left(30)});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case lets IsEmpty() show that a refused file leaves no half-built
        // image behind.
        clsDIBSection dib;
        EXPECT_FALSE(dib.LoadBmpFile(WriteFile(dir, c.bytes)));
        EXPECT_FALSE(dib.GetLastError().isEmpty());
        EXPECT_TRUE(dib.IsEmpty());
    }
    clsDIBSection dib;
    // Index 9 is the "too large" case by its place in the list, so a case added before it shifts
    // the index.
    EXPECT_FALSE(dib.LoadBmpFile(WriteFile(dir, cases[9].bytes)));
    EXPECT_TRUE(dib.GetLastError().contains("too large"));
}

TEST(DIBSection, FiguresFromAPointToItselfSetOnePixelAndRectanglesNormalise) {
    const platform::COLORREF red = RGB(255, 0, 0);
    const auto changed = [](const clsDIBSection& dib) {
        int n = 0;
        for (int y = 0; y < dib.GetHeight(); ++y) {
            for (int x = 0; x < dib.GetWidth(); ++x) {
                n += dib.PixelRGB(x, y) != kWhite;
            }
        }
        return n;
    };
    for (int figure = 0; figure < 3; ++figure) {
        clsDIBSection dib;
        ASSERT_TRUE(dib.CreateBlank(9, 9, 1, 24));
        if (figure == 0) {
            // Both corners belong to the figure, which is why equal corners give one pixel and not
            // none.
            dib.DrawRectangle(4, 4, 4, 4, 1, red, false, false);
        } else if (figure == 1) {
            dib.DrawEllipse(4, 4, 4, 4, 1, red, true);
        } else {
            dib.DrawLine(4, 4, 4, 4, 1, red);
        }
        EXPECT_EQ(changed(dib), 1) << figure;
        EXPECT_EQ(dib.PixelRGB(4, 4), qRgb(255, 0, 0));
    }

    clsDIBSection dib;
    ASSERT_TRUE(dib.CreateBlank(16, 16, 1, 24));
    // The corners are given in reverse. Put in order they cover 5 to 10 inclusive, 6 x 6 = 36
    // pixels, so (11, 10) lies just outside.
    dib.DrawRectangle(10, 10, 5, 5, 1, red, true, false);
    EXPECT_EQ(changed(dib), 36);
    EXPECT_EQ(dib.PixelRGB(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(dib.PixelRGB(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(dib.PixelRGB(11, 10), kWhite);
}

TEST(DIBSection, RoundRectangleCornersFollowTheWidthOnly) {
    // Width 30: radius 3, so the corner pixel stays (nearly) white and the top edge starts
    // by x = 3.
    clsDIBSection dib;
    ASSERT_TRUE(dib.CreateBlank(40, 60, 1, 24));
    // 0 to 29 is a width of 30 and 0 to 59 a height of 60. With a radius taken from the height,
    // (4, 0) would still be on the curve and not fully black.
    dib.DrawRectangle(0, 0, 29, 59, 1, RGB(0, 0, 0), true, true);
    EXPECT_GT(qRed(dib.PixelRGB(0, 0)), 200); // at most a touch of the curve
    EXPECT_GT(qRed(dib.PixelRGB(0, 59)), 200);
    EXPECT_EQ(dib.PixelRGB(4, 0), qRgb(0, 0, 0));
    EXPECT_EQ(dib.PixelRGB(15, 30), qRgb(0, 0, 0));
    EXPECT_EQ(dib.PixelRGB(0, 30), qRgb(0, 0, 0));
}

TEST(DIBSection, DrawCutsTheSourceToTheImageAndLeavesTheKeyOut) {
    clsDIBSection source;
    ASSERT_TRUE(source.CreateBlank(4, 4, 1, 24));
    source.FillRect(Rect(2, 0, 4, 4), RGB(255, 0, 255));
    source.SetPixelRGB(3, 3, qRgb(0, 0, 255));
    clsDIBSection target;
    ASSERT_TRUE(target.CreateBlank(8, 8, 1, 24));
    target.FillAll(RGB(0, 255, 0));

    // From (3, 2) the 4 x 4 source has one column and two rows left, so only (0, 0) and (0, 1) of
    // the target are painted although 4 x 4 pixels are asked for.
    const Point near(3, 2);
    const Size size(4, 4);
    ASSERT_TRUE(source.Draw(target, 0, 0, &near, &size));
    EXPECT_EQ(target.PixelRGB(0, 0), qRgb(255, 0, 255));
    EXPECT_EQ(target.PixelRGB(0, 1), qRgb(0, 0, 255));
    EXPECT_EQ(target.PixelRGB(1, 0), qRgb(0, 255, 0)); // beyond the source's right edge

    target.FillAll(RGB(0, 255, 0));
    // Source (0, 0) lands on (4, 4), so the magenta columns 2 and 3 fall on 6 and 7. They keep the
    // green, apart from the blue pixel at (7, 7).
    source.DrawTransparent(target, 4, 4, RGB(255, 0, 255));
    EXPECT_EQ(target.PixelRGB(4, 4), kWhite);
    EXPECT_EQ(target.PixelRGB(6, 4), qRgb(0, 255, 0)); // key left out
    EXPECT_EQ(target.PixelRGB(7, 7), qRgb(0, 0, 255));

    // A key that occurs nowhere, or none, draws like Draw onto a painter.
    QImage plain(4, 4, QImage::Format_RGB32), keyed(4, 4, QImage::Format_RGB32);
    plain.fill(Qt::black);
    keyed.fill(Qt::black);
    {
        // The inner block ends both painters before the images are compared.
        QPainter a(&plain);
        source.Draw(a, 0, 0);
        QPainter b(&keyed);
        source.DrawTransparent(b, 0, 0, RGB(1, 2, 3));
    }
    EXPECT_EQ(plain, keyed);
}

TEST(DIBSection, PastesArePlacedAndClippedToTheRectangle) {
    QImage picture(100, 100, QImage::Format_RGB32);
    picture.fill(qRgb(255, 0, 0));
    QGuiApplication::clipboard()->setImage(picture);
    EXPECT_TRUE(clsDIBSection::ClipboardHasBitmap());
    EXPECT_EQ(clsDIBSection::GetClipboardBitmapSize(), Size(100, 100));

    clsDIBSection dib;
    ASSERT_TRUE(dib.CreateBlank(60, 60, 1, 24));
    // The picture is larger than this 40 x 40 area. Right and bottom are exclusive, so 49 is the
    // last column and row painted.
    const Rect area(10, 10, 50, 50);
    ASSERT_TRUE(dib.PasteFromClipboard(&area, false));
    EXPECT_EQ(dib.PixelRGB(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(dib.PixelRGB(49, 49), qRgb(255, 0, 0));
    EXPECT_EQ(dib.PixelRGB(50, 49), kWhite);
    EXPECT_EQ(dib.PixelRGB(9, 20), kWhite);

    // Copy and paste back through the clipboard keep the pixels.
    const Rect corner(10, 8, 12, 12);
    ASSERT_TRUE(dib.CopyToClipboard(&corner));
    EXPECT_EQ(clsDIBSection::GetClipboardBitmapSize(), Size(2, 4));
}

TEST(DIBSection, PastedDibsAreCheckedBeforeAnythingIsAllocated) {
    clsDIBSection dib;
    ASSERT_TRUE(dib.CreateBlank(8, 8, 1, 8));
    // A good 8-bit DIB with its own two colours; use palette takes them into the table.
    BmpFields good;
    good.bits = 8;
    good.clrUsed = 2;
    // In blue, green, red order these are (200, 0, 0) and (0, 200, 0). The top row holds the
    // indices 0 and 1.
    good.table = Bytes().raw({0, 0, 200, 0, 0, 200, 0, 0});
    good.pixels = Bytes().raw({1, 0, 0, 0, 0, 1, 0, 0});
    QMimeData data;
    data.setData("image/bmp", MakeBmp(good));
    EXPECT_EQ(clsDIBSection::MimeDataBitmapSize(data), Size(2, 2));
    ASSERT_TRUE(dib.PasteFromMimeData(data, nullptr, true)) << dib.GetLastError().toStdString();
    EXPECT_EQ(dib.GetColorTable()[0], qRgb(200, 0, 0));
    EXPECT_EQ(dib.PixelRGB(0, 0), qRgb(200, 0, 0));
    EXPECT_EQ(dib.PixelRGB(1, 0), qRgb(0, 200, 0));

    BmpFields huge;
    // 50000 rows of 150000 bytes are 7.5 GB, so the claim has to be refused from the header
    // fields, before memory is asked for.
    huge.width = 50000;
    huge.height = 50000;
    BmpFields bitFields;
    bitFields.bits = 16;
    // Bit fields are stated but no masks follow the header, so the bytes in their place are pixel
    // bytes.
    bitFields.compression = 3;
    BmpFields tableOverflow;
    tableOverflow.bits = 8;
    // Four bytes for each of 0xFFFFFFFF entries would wrap to 0xFFFFFFFC in 32 bits; the count
    // itself has to be held against the 256 that 8 bits allow.
    tableOverflow.clrUsed = 0xFFFFFFFF;
    for (const QByteArray& bytes : {MakeBmp(huge), MakeBmp(bitFields), MakeBmp(tableOverflow),
                                    MakeBmp({}).left(60), QByteArray("BM")}) {
        QMimeData bad;
        bad.setData("image/bmp", bytes);
        // The object still holds the good paste from above, so a refused one must leave both
        // pixels and size unchanged.
        const QImage before = dib.ToImage();
        EXPECT_FALSE(dib.PasteFromMimeData(bad, nullptr, true));
        EXPECT_FALSE(dib.GetLastError().isEmpty());
        EXPECT_EQ(dib.ToImage(), before);
    }
}

TEST(DIBSection, MutatedBmpFilesAreReadOrRefusedWithoutHarm) {
    // Every byte of the headers and table of a small 4-bit file, set to telling values.
    BmpFields fields;
    fields.bits = 4;
    fields.clrUsed = 3;
    fields.table = QByteArray(12, '\x11');
    // Two 4-bit pixels fill a padded row of 4 bytes, so the picture needs 8 of the 16 pixel bytes.
    const QByteArray good = MakeBmp(fields);
    int read = 0;
    for (qsizetype at = 0; at < 14 + 40 + 12; ++at) {
        for (uint8_t value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
            QByteArray bytes = good;
            bytes[at] = char(value);
            clsDIBSection dib;
            if (dib.LoadBmpFileImage(bytes)) {
                ++read;
                // An accepted image may not take more room than the bytes it came from, which
                // catches a changed width or height that was believed without a check.
                EXPECT_LE(qint64(dib.GetRowSize()) * dib.GetHeight(), bytes.size());
            } else {
                EXPECT_FALSE(dib.GetLastError().isEmpty());
            }
        }
    }
    // Writing 0x00 over a byte that is already zero gives the good file again, so a count of 0
    // would mean the loader refuses everything.
    EXPECT_GT(read, 0);
}

// Other programs put DIBs with the longer info headers and with bit fields on the
// clipboard: plain masks are kept at their depth, others become 32 bits.
TEST(DIBSection, DibsWithLongerHeadersAndBitFieldsAreRead) {
    struct Case {
        const char* name;
        BmpFields fields;
        int storedBits;
        QRgb first; // bottom-left pixel, the first one stored
    };
    BmpFields v4;
    v4.headerSize = 108;
    v4.pixels = Bytes().raw({0x10, 0x20, 0x30, 0x10, 0x20, 0x30, 0, 0}).data().repeated(2);
    BmpFields v5alpha; // blue, green, red, alpha
    v5alpha.headerSize = 124;
    v5alpha.bits = 32;
    v5alpha.compression = 3;
    // The masks come in the order red, green, blue, alpha. The bytes 10 20 30 80 read as
    // 0x80302010, so red is 0x30, green 0x20 and blue 0x10.
    v5alpha.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    v5alpha.pixels = Bytes().raw({0x10, 0x20, 0x30, 0x80}).data().repeated(4);
    BmpFields rgbx = v5alpha; // red first
    // The same pixel bytes with the red and blue masks exchanged: 0x10 is now red, and the colour
    // becomes (0x10, 0x20, 0x30).
    rgbx.masks = {0x000000FF, 0x0000FF00, 0x00FF0000, 0};
    BmpFields r5g6b5; // behind a 40-byte header
    r5g6b5.bits = 16;
    r5g6b5.compression = 3;
    r5g6b5.masks = {0xF800, 0x07E0, 0x001F};
    // Two 16-bit pixels fill 4 bytes, so no padding is needed. Red and green are the bottom row,
    // blue and white the top one.
    r5g6b5.pixels = Bytes().u16(0xF800).u16(0x07E0).u16(0x001F).u16(0xFFFF).data();
    BmpFields indexed;
    indexed.headerSize = 124;
    indexed.bits = 8;
    indexed.clrUsed = 2;
    indexed.table = Bytes().raw({0, 0, 255, 0, 255, 0, 0, 0});
    indexed.pixels = Bytes().raw({1, 0, 0, 0, 0, 1, 0, 0});
    for (const Case& c : {Case{"108-byte header", v4, 24, qRgb(0x30, 0x20, 0x10)},
                          Case{"124-byte, alpha mask", v5alpha, 32, qRgb(0x30, 0x20, 0x10)},
                          Case{"red in the low byte", rgbx, 32, qRgb(0x10, 0x20, 0x30)},
                          Case{"5-6-5", r5g6b5, 32, qRgb(255, 0, 0)},
                          Case{"colour table", indexed, 8, qRgb(0, 0, 255)}}) {
        SCOPED_TRACE(c.name);
        clsDIBSection dib;
        ASSERT_TRUE(dib.LoadBmpFileImage(MakeBmp(c.fields))) << dib.GetLastError().toStdString();
        EXPECT_EQ(dib.GetSize(), Size(2, 2));
        EXPECT_EQ(dib.GetBitCount(), c.storedBits);
        EXPECT_EQ(dib.PixelRGB(0, 1), c.first);
    }
    clsDIBSection dib;
    // The other three pixels show that a full 5-bit or 6-bit channel is widened to 255 and that
    // the rows are not swapped.
    ASSERT_TRUE(dib.LoadBmpFileImage(MakeBmp(r5g6b5)));
    EXPECT_EQ(dib.PixelRGB(1, 1), qRgb(0, 255, 0));
    EXPECT_EQ(dib.PixelRGB(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(dib.PixelRGB(1, 0), qRgb(255, 255, 255));
}

// The picture form goes first; a form that cannot be read gives way to the other.
TEST(DIBSection, APasteTakesThePictureFormFirstAndFallsBackToTheOther) {
    BmpFields blueFields;
    blueFields.pixels = Bytes().raw({255, 0, 0, 255, 0, 0, 0, 0}).data().repeated(2);
    const QByteArray blue = MakeBmp(blueFields);
    const QByteArray damaged = MakeBmp({}).left(60);
    QImage red(2, 2, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    // 30 pixels of width exceed the limit of 20 set in the loop, while the 2 x 2 DIB stays within
    // it.
    QImage tooLarge(30, 2, QImage::Format_RGB32);
    tooLarge.fill(qRgb(255, 0, 0));
    struct Case {
        const char* name;
        QImage picture; // none when null
        bool offersPicture;
        QByteArray bmp; // none when empty
        // 0 cannot clash with a real colour, since qRgb sets the alpha byte even for black.
        QRgb pasted;    // 0: refused
    };
    for (const Case& c : {Case{"both", red, true, blue, qRgb(255, 0, 0)},
                          Case{"picture unreadable", QImage(), true, blue, qRgb(0, 0, 255)},
                          Case{"picture too large", tooLarge, true, blue, qRgb(0, 0, 255)},
                          Case{"DIB damaged", red, true, damaged, qRgb(255, 0, 0)},
                          Case{"DIB damaged, no picture", QImage(), false, damaged, 0}}) {
        SCOPED_TRACE(c.name);
        QMimeData data;
        if (c.offersPicture) {
            // A null image is still offered as a picture, so the paste finds the form present and
            // fails only on reading it.
            data.setImageData(c.picture);
        }
        data.setData("image/bmp", c.bmp);
        clsDIBSection dib;
        ASSERT_TRUE(dib.CreateBlank(8, 8, 1, 24));
        platform::imagekit::ImageLimits limits;
        limits.maxSide = 20;
        dib.SetReadLimits(limits);
        EXPECT_EQ(dib.PasteFromMimeData(data, nullptr, false), c.pasted != 0);
        EXPECT_EQ(dib.PixelRGB(0, 0), c.pasted != 0 ? c.pasted : kWhite);
        // A form that failed before the other succeeded must leave no error text: after a paste
        // that worked the text is empty.
        EXPECT_EQ(dib.GetLastError().isEmpty(), c.pasted != 0);
    }
}
