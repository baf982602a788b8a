// The serializable image: its BMP file image straight through the archive's device.

#include "image/Image.h"

#include "platform/Archive.h"
#include "platform/PackedDib.h"

#include "support/Bytes.h"
#include "support/FileSizeLimit.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::Archive;
using platform::ArchiveError;
using platform::FileError;
using testsupport::Bytes;

namespace {

QByteArray FourColourBmp() {
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.setPixel(1, 1, qRgb(0, 0, 255));
    return platform::PackedDib::FromImage(image, 8).ToBmpFile();
}

} // namespace

// A picture whose bytes do not fit on the disk is a write that failed, for the reason the
// system gives, not a damaged picture.
TEST(ImageTest, APictureThatDoesNotFitOnTheDiskIsAFailedWrite) {
    QImage picture(100, 100, QImage::Format_RGB32); // 30,054 bytes as a 24-bit BMP file
    picture.fill(Qt::blue);
    clsImage image;
    {
        QBuffer buffer;
        buffer.setData(platform::PackedDib::FromImage(picture).ToBmpFile());
        buffer.open(QIODevice::ReadOnly);
        ASSERT_TRUE(image.ReadBmp(buffer));
    }
    QTemporaryDir folder;
    QFile file(folder.filePath("kept.qlr"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    testsupport::FileSizeLimit limit(20000);
    Archive ar(&file, Archive::Mode::Store);
    try {
        image.Serialize(ar);
        ADD_FAILURE() << "the picture was written";
    } catch (const FileError& error) {
        EXPECT_EQ(error.Path(), file.fileName());
        EXPECT_TRUE(error.Message().contains("File too large")) << error.Message().toStdString();
    } catch (const ArchiveError& error) {
        ADD_FAILURE() << "said as damaged: " << error.Message().toStdString();
    }
}

TEST(ImageTest, WritesAndReadsTheBmpThroughTheArchiveAndTheFieldsAfterIt) {
    clsImage image;
    {
        QBuffer buffer;
        buffer.setData(FourColourBmp());
        buffer.open(QIODevice::ReadOnly);
        ASSERT_TRUE(image.ReadBmp(buffer));
    }
    EXPECT_EQ(image.GetColorCount(), 2u);
    EXPECT_EQ(image.GetImageSize(), 8u);
    EXPECT_EQ(image.GetPalette(), (QList<QRgb>{qRgb(255, 0, 0), qRgb(0, 0, 255)}));

    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    {
        Archive ar(&out, Archive::Mode::Store);
        ar.WriteU16(0x1234);
        image.Serialize(ar);
        ar.WriteU32(0xBEEF);
    }
    // bfSize is written as 0; the rest is the file image as it was.
    const QByteArray bmp = FourColourBmp();
    QByteArray expected = Bytes().u16(0x1234).raw(bmp).u32(0xBEEF);
    for (int i = 2; i < 6; ++i) {
        expected[2 + i] = 0;
    }
    EXPECT_TRUE(testsupport::SameBytes(expected, bytes));

    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    Archive ar(&in, Archive::Mode::Load);
    EXPECT_EQ(ar.ReadU16(), 0x1234);
    clsImage back;
    back.Serialize(ar);
    EXPECT_EQ(ar.ReadU32(), 0xBEEFu);
    EXPECT_EQ(back.GetHeader(), image.GetHeader());
    EXPECT_EQ(back.GetBits(), image.GetBits());
}

TEST(ImageTest, RefusesDamagedImagesWithAnArchiveError) {
    const QByteArray bmp = FourColourBmp();
    QByteArray lowOffset = bmp;
    lowOffset[10] = 20;
    QByteArray shortTable = bmp;
    shortTable[14 + 32] = 100; // 100 colours in a 2-colour table
    QByteArray otherHeader = bmp;
    otherHeader[14] = 12;
    // Width and height 0x7FFFFFFF at 65535 bits a pixel: the size would overflow 64 bits.
    QByteArray huge = bmp;
    huge.replace(14 + 4, 12,
                 QByteArray(Bytes().i32(0x7FFFFFFF).i32(0x7FFFFFFF).u16(1).u16(0xFFFF)));
    huge.replace(14 + 20, 4, QByteArray(4, 0)); // no stored image size
    const QByteArray cases[] = {
        bmp.left(bmp.size() - 3),      lowOffset,    shortTable, otherHeader,
        QByteArray("BX") + bmp.mid(2), bmp.left(10), huge};
    for (const QByteArray& data : cases) {
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        Archive ar(&buffer, Archive::Mode::Load);
        clsImage image;
        EXPECT_THROW(image.Serialize(ar), ArchiveError);
        EXPECT_TRUE(image.GetHeader().isEmpty());
    }
    // Nothing to store is an error too.
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    Archive ar(&out, Archive::Mode::Store);
    clsImage empty;
    EXPECT_THROW(empty.Serialize(ar), ArchiveError);
}
