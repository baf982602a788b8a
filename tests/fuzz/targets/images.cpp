// The archived pictures: a bitmap (byte count and BMP bytes), a picture with its file
// name and transparent colour, and a serializable image (a BMP file image). The first
// byte chooses the record; a picture that loads is decoded as it is drawn.

#include "FuzzTarget.h"
#include "ProgramFiles.h"

#include "image/Dib.h"
#include "image/ExtDib.h"
#include "image/Image.h"
#include "platform/Archive.h"
#include "platform/PackedDib.h"

#include <QBuffer>
#include <QImage>
#include <memory>

namespace {

QImage Picture() {
    QImage picture(5, 3, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    picture.setPixel(2, 1, qRgb(255, 255, 0));
    return picture;
}

QList<QByteArray> ProgramImages() {
    clsDib dib;
    dib.CreateFromBitmap(Picture(), 8, true);
    clsExtDib ext;
    ext.CreateFromBitmap(Picture(), 24, false);
    ext.SetFileName(QStringLiteral("picture.bmp"));
    ext.SetTransparentColor(0x00FFFF);
    clsImage image;
    {
        QBuffer buffer;
        buffer.setData(platform::PackedDib::FromImage(Picture(), 4).ToBmpFile());
        buffer.open(QIODevice::ReadOnly);
        image.ReadBmp(buffer);
    }
    platform::Serializable* records[] = {&dib, &ext, &image};
    QList<QByteArray> seeds;
    for (char kind = 0; kind < 3; ++kind) {
        seeds.append(QByteArray(1, kind) + fuzzsupport::Stored([&](platform::Archive& ar) {
                         records[int(kind)]->Serialize(ar);
                     }));
    }
    return seeds;
}

} // namespace

QUILLARET_FUZZ_TARGET(images, QStringList{}, ProgramImages) {
    if (input.isEmpty()) {
        return;
    }
    const QByteArray record = input.mid(1);
    const int kind = input[0] % 3;
    if (kind == 2) {
        clsImage image;
        fuzzsupport::Loaded(record, [&](platform::Archive& ar) { image.Serialize(ar); });
        return;
    }
    std::unique_ptr<clsDib> dib =
        kind == 0 ? std::make_unique<clsDib>() : std::make_unique<clsExtDib>();
    fuzzsupport::Loaded(record, [&](platform::Archive& ar) { dib->Serialize(ar); });
    QSize size;
    dib->SelectIntoDC(&size);
}
