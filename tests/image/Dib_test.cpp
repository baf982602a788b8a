// The framework DIB: building, reading files, drawing, and its archive form.

#include "image/Dib.h"

#include "platform/Archive.h"
#include "platform/PackedDib.h"
#include "platform/imagekit/PictureReader.h"

#include "support/AllocationProbe.h"
#include "support/Bytes.h"
#include "support/Pictures.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using platform::Archive;
using platform::ArchiveError;
using testsupport::Bytes;
using testsupport::RedBlue;
using testsupport::RedBlueBmp;
using testsupport::SameBytes;
using testsupport::WriteFile;

namespace {

// Runs the given writer on a storing archive over a memory buffer and returns the bytes, so a test
// can compare them with a layout built by hand.
QByteArray Store(const std::function<void(Archive&)>& write) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Archive ar(&buffer, Archive::Mode::Store);
    write(ar);
    return bytes;
}

// A 2 x 2 icon (32-bit, no alpha) whose top-left pixel is transparent by its mask; the
// colours of the other three are given.
QByteArray Icon(QRgb a, QRgb b, QRgb c) {
    Bytes dib;
    // The height field is 4 for a picture 2 pixels high, because the DIB inside an icon counts the
    // colour rows and the mask rows together.
    dib.u32(40).i32(2).i32(4).u16(1).u16(32).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0);
    dib.u32(b & 0xFFFFFF).u32(c & 0xFFFFFF); // bottom row
    dib.u32(0).u32(a & 0xFFFFFF);            // top row: the first pixel is masked
    // The mask has one bit a pixel and rows padded to 4 bytes, bottom row first. The fifth byte
    // therefore starts the top row, and 0x80 sets its leftmost pixel.
    dib.raw({0, 0, 0, 0, 0x80, 0, 0, 0});
    // The image offset 22 is the 6-byte icon header plus one 16-byte directory entry. The DIB
    // after it takes 40 + 16 + 8 = 64 bytes.
    return Bytes()
        .u16(0)
        .u16(1)
        .u16(1)
        .raw({2, 2, 0, 0})
        .u16(1)
        .u16(32)
        .u32(uint32_t(dib.data().size()))
        .u32(22)
        .raw(dib);
}

// Counts the loader's runs, so that a test can tell which way a file was read; a test must reset
// it before it counts.
int g_loaderCalls = 0;
// Ignores the file and the key colour and always delivers the red and blue picture, so a
// successful read does not depend on the file's contents.
void CountingLoader(QFile&, platform::COLORREF*, int, QImage& bitmap) {
    ++g_loaderCalls;
    bitmap = RedBlue();
}

} // namespace

TEST(DibTest, AnEmptyObjectDrawsNothingAndArchivesAsFourZeroBytes) {
    clsDib dib;
    QImage target(4, 4, QImage::Format_RGB32);
    QPainter painter(&target);
    EXPECT_FALSE(dib.Draw(painter, 0, 0));
    EXPECT_FALSE(dib.StretchDraw(painter, 0, 0, 4, 4));
    // Starts at a size other than zero, so the check below shows that SelectIntoDC writes the size
    // even when it has no image.
    QSize size(5, 5);
    EXPECT_TRUE(dib.SelectIntoDC(&size).isNull());
    EXPECT_EQ(size, QSize(0, 0));
    EXPECT_TRUE(SameBytes(Bytes().u32(0), Store([&](Archive& ar) { dib.Serialize(ar); })));
}

TEST(DibTest, ArchivesAsAByteCountAndTheBmpBytesWithItsClassRecord) {
    clsDib dib;
    ASSERT_TRUE(dib.CreateFromBitmap(RedBlue(), 24, false));
    EXPECT_TRUE(SameBytes(RedBlueBmp(), dib.GetData()));
    const QByteArray stored = Store([&](Archive& ar) { ar.WriteObject(&dib); });
    // A new class is announced by 0xFFFF, a zero word, the name length 6 and the name. The count
    // 62 is 14 + 40 header bytes plus one row: 2 pixels of 3 bytes make 6, padded to 8.
    const QByteArray expected =
        Bytes().u16(0xFFFF).u16(0).u16(6).ascii("clsDib").u32(62).raw(RedBlueBmp());
    EXPECT_TRUE(SameBytes(expected, stored));

    // Loading starts from the class name in the record, so the classes are registered before the
    // object is read back.
    platform::RegisterArchivedClasses();
    QBuffer buffer;
    buffer.setData(stored);
    buffer.open(QIODevice::ReadOnly);
    Archive ar(&buffer, Archive::Mode::Load);
    std::unique_ptr<clsDib> back(ar.ReadObjectAs<clsDib>());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetData(), dib.GetData());
    EXPECT_EQ(back->GetBitCount(), 24);
    QSize size;
    const QImage image = back->SelectIntoDC(&size);
    EXPECT_EQ(size, QSize(2, 1));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 0, 255));
}

TEST(DibTest, LoadingRefusesCountsBeyondTheDataAndDamagedImages) {
    // A count beyond the data: an archive error, the object unchanged.
    clsDib dib;
    dib.CreateFromBitmap(RedBlue(), 24, false);
    QBuffer shortData;
    // The count promises 1000 bytes but only 3 follow.
    shortData.setData(Bytes().u32(1000).raw({1, 2, 3}));
    shortData.open(QIODevice::ReadOnly);
    Archive shortAr(&shortData, Archive::Mode::Load);
    try {
        dib.Serialize(shortAr);
        ADD_FAILURE() << "no error";
    } catch (const ArchiveError& e) {
        EXPECT_EQ(e.kind(), ArchiveError::Kind::endOfFile);
    }
    // The picture made before the failed load is still held, byte for byte.
    EXPECT_EQ(dib.GetData(), RedBlueBmp());

    // Bits offset past the image: the object stays empty and the archive goes on.
    QByteArray damaged = RedBlueBmp();
    // Byte 10 is the low byte of the BMP header's offset to the pixel bits. 0x70 is 112, past the
    // end of the 62-byte file.
    damaged[10] = char(0x70);
    QBuffer buffer;
    // The value 0xCAFE behind the image is a marker: it reads back correctly only if the refused
    // image's bytes were consumed in full.
    buffer.setData(Bytes().u32(uint32_t(damaged.size())).raw(damaged).u32(0xCAFE));
    buffer.open(QIODevice::ReadOnly);
    Archive ar(&buffer, Archive::Mode::Load);
    clsDib loaded;
    loaded.Serialize(ar);
    EXPECT_EQ(loaded.GetDataSize(), 0u);
    EXPECT_EQ(ar.ReadU32(), 0xCAFEu);
}

TEST(DibTest, CreationFailuresLeaveTheObjectEmpty) {
    clsDib dib;
    // Each failing call comes after a successful one, so a data size of 0 shows that the old
    // picture was dropped and not kept.
    dib.CreateFromBitmap(RedBlue(), 24, false);
    EXPECT_FALSE(dib.CreateFromBitmap(QImage(), 24, false));
    EXPECT_EQ(dib.GetDataSize(), 0u);
    dib.CreateFromBitmap(RedBlue(), 24, false);
    // 30 bytes cannot hold even the 40-byte info header.
    EXPECT_FALSE(dib.CreateFromPackedDib(QByteArray(30, 1)));
    EXPECT_EQ(dib.GetDataSize(), 0u);
}

TEST(DibTest, BuildsFromPackedDibsPaintersAndOtherDibs) {
    // 3 pixels wide, 24 bits, biSizeImage 0: 12-byte rows.
    const QByteArray packed =
        Bytes().u32(40).i32(3).i32(2).u16(1).u16(24).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0).raw(
            QByteArray(24, char(0x40)));
    clsDib dib;
    ASSERT_TRUE(dib.CreateFromPackedDib(packed));
    // 54 is the 14-byte file header plus the 40-byte info header. A row of 3 x 3 = 9 bytes is
    // padded to 12, so two rows take 24, worked out although the size field is 0.
    EXPECT_EQ(dib.GetDataSize(), 54u + 24u);
    EXPECT_EQ(dib.GetSize(), QSize(3, 2));

    QImage canvas = RedBlue();
    QPainter painter(&canvas);
    clsDib fromDc(painter, 8, true);
    EXPECT_EQ(fromDc.GetBitCount(), 8);
    EXPECT_TRUE(fromDc.IsCompressed());
    QSize size;
    EXPECT_EQ(fromDc.SelectIntoDC(&size).pixel(0, 0), qRgb(255, 0, 0));

    clsDib copy;
    // Set beforehand so that the check after CopyFrom shows the flag does not survive the copy.
    copy.SetAuxFlag(true);
    copy.CopyFrom(&fromDc);
    EXPECT_EQ(copy.GetData(), fromDc.GetData());
    EXPECT_FALSE(copy.GetAuxFlag());

    clsDib mono;
    mono.CreateFromBitmap(RedBlue(), 1, false);
    platform::COLORREF c0 = 0, c1 = 0;
    // The colours are COLORREF values with red in the low byte, so these are red and green, not
    // blue and green.
    mono.SetMonoColors(0x0000FF, 0x00FF00);
    ASSERT_TRUE(mono.GetMonoColors(&c0, &c1));
    EXPECT_EQ(c0, 0x0000FFu);
    EXPECT_EQ(c1, 0x00FF00u);
    // This picture has 24 bits a pixel and so no pair of mono colours to report.
    EXPECT_FALSE(dib.GetMonoColors(&c0, &c1));
}

TEST(DibTest, ReadsFilesThroughTheLoaderTheIconPathOrAsBmp) {
    QTemporaryDir dir;
    const QString bmp = dir.filePath(QStringLiteral("plain.bmp"));
    WriteFile(bmp, RedBlueBmp());
    const QString twoDots = dir.filePath(QStringLiteral("photo.old.bmp"));
    WriteFile(twoDots, RedBlueBmp());
    const QString junk = dir.filePath(QStringLiteral("junk.bmp"));
    // The bytes do not begin with the "BM" signature, so this is no bitmap despite its extension.
    WriteFile(junk, QByteArray(100, 'x'));

    clsDib dib;
    platform::COLORREF key = platform::kColorNone;
    QFile plain(bmp);
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    EXPECT_TRUE(dib.ReadFromFile(plain, &key, 0));
    EXPECT_EQ(dib.GetData(), RedBlueBmp());

    QFile bad(junk);
    ASSERT_TRUE(bad.open(QIODevice::ReadOnly));
    EXPECT_FALSE(dib.ReadFromFile(bad, &key, 0));
    // The picture read just before is gone: a failed read empties the object, unlike the archive
    // load that runs out of data.
    EXPECT_EQ(dib.GetDataSize(), 0u);

    // A bitmap file larger than any picture file is refused without being read (the file
    // is sparse: its size costs no disk).
    const QString huge = dir.filePath(QStringLiteral("huge.bmp"));
    // The file begins with a valid bitmap, so the refusal below comes from its size and not from
    // its contents.
    WriteFile(huge, RedBlueBmp());
    QFile large(huge);
    ASSERT_TRUE(large.resize(platform::imagekit::kMaxPictureFileBytes + 1));
    ASSERT_TRUE(large.open(QIODevice::ReadOnly));
    const qint64 largest = testsupport::LargestAllocationDuring(
        [&] { EXPECT_FALSE(dib.ReadFromFile(large, &key, 0)); });
    // No single allocation reached 1 MiB during the call, which shows that the file's contents
    // were not loaded before the refusal.
    EXPECT_LT(largest, qint64(1) << 20);
    EXPECT_EQ(dib.GetDataSize(), 0u);

    // With a loader: photo.old.bmp has the extension ".old.bmp", which goes to it;
    // ".bmp" does not.
    dib.SetLoader(CountingLoader);
    g_loaderCalls = 0;
    QFile other(twoDots);
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_TRUE(dib.ReadFromFile(other, &key, 0));
    EXPECT_EQ(g_loaderCalls, 1);
    // The file holds 24 bits a pixel, so 32 shows that the picture came from the loader.
    EXPECT_EQ(dib.GetBitCount(), 32); // a picture made by the loader
    // The first read moved the file position, so the file is rewound before it is read again.
    plain.seek(0);
    EXPECT_TRUE(dib.ReadFromFile(plain, &key, 0));
    EXPECT_EQ(g_loaderCalls, 1);
}

TEST(DibTest, IconsGetTheFirstUnusedStandardColourAsKey) {
    QTemporaryDir dir;
    struct Case {
        QRgb a, b, c;
        platform::COLORREF key;
    };
    // The key must be a colour that no visible pixel has, or that pixel would turn transparent
    // too. In the second case pixel a is already white, so the choice moves on to grey 0x808080.
    const Case cases[] = {
        {qRgb(1, 2, 3), qRgb(0, 0, 0), qRgb(9, 9, 9), 0xFFFFFF},       // no white: white
        {qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(9, 9, 9), 0x808080}, // white used
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("i.ico"));
        WriteFile(path, Icon(c.a, c.b, c.c));
        platform::COLORREF key = platform::kColorNone;
        const QImage image = clsDib::LoadIconAsDibSection(path, &key);
        // The 2 x 2 icon comes back at 32 x 32.
        ASSERT_EQ(image.size(), QSize(32, 32));
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(platform::FromQRgb(image.pixel(0, 0)), c.key); // the masked corner
    }
    // Without transparent pixels there is no key colour.
    QImage opaque(16, 16, QImage::Format_RGB32);
    opaque.fill(Qt::red);
    const QString png = dir.filePath(QStringLiteral("o.png"));
    opaque.save(png, "PNG");
    QFile pngFile(png);
    pngFile.open(QIODevice::ReadOnly);
    const QByteArray pngBytes = pngFile.readAll();
    // An icon entry may hold a whole PNG file instead of a DIB; here it starts at the same offset,
    // 22.
    WriteFile(dir.filePath(QStringLiteral("o.ico")), Bytes()
                                                         .u16(0)
                                                         .u16(1)
                                                         .u16(1)
                                                         .raw({16, 16, 0, 0})
                                                         .u16(1)
                                                         .u16(32)
                                                         .u32(uint32_t(pngBytes.size()))
                                                         .u32(22)
                                                         .raw(pngBytes));
    // An arbitrary value: finding it unchanged afterwards shows that the key is not written for an
    // opaque icon.
    platform::COLORREF key = 0x123456;
    EXPECT_FALSE(
        clsDib::LoadIconAsDibSection(dir.filePath(QStringLiteral("o.ico")), &key).isNull());
    EXPECT_EQ(key, 0x123456u);
}
