#include "support/Pictures.h"

#include "support/Bytes.h"

namespace testsupport {

QImage RedBlue() {
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 0, 255));
    return image;
}

QString WriteOneColourPng(const QString& path, int width, int height, QRgb colour) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    EXPECT_TRUE(picture.save(path, "PNG")) << path.toStdString();
    return path;
}

QByteArray RedBlueBmp() {
    return Bytes()
        .ascii("BM")
        .u32(62) // file size
        .u32(0)
        .u32(54) // bits offset
        .u32(40) // header size
        .i32(2)
        .i32(1)
        .u16(1)
        .u16(24)
        .u32(0)
        .u32(8) // image size: one row of 6 bytes padded to 8
        .u32(0)
        .u32(0)
        .u32(0)
        .u32(0)
        .raw({0, 0, 255, 255, 0, 0, 0, 0});
}

QByteArray HugeClaimBmp() {
    return Bytes()
        .ascii("BM")
        .u32(70)
        .u32(0)
        .u32(54)
        .u32(40)
        .i32(16000)
        .i32(16000)
        .u16(1)
        .u16(24)
        .raw(QByteArray(24, '\0')) // uncompressed, the sizes left to the reader
        .raw(QByteArray(16, '\x40'));
}

} // namespace testsupport
