// BMP, DIB and RLE files through the bitmap decoder.

#include "FuzzTarget.h"

#include "image/KDIB.h"
#include "platform/PackedDib.h"
#include "platform/imagekit/DibDecoder.h"
#include "platform/imagekit/ImageBudget.h"

#include <QBuffer>
#include <QImage>

namespace {

// The bitmaps the program writes: packed DIBs of every depth it saves, RLE among them.
QList<QByteArray> ProgramBitmaps() {
    QImage picture(13, 7, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int x = 0; x < picture.width(); ++x) {
        picture.setPixel(x, x % picture.height(), qRgb(x * 19, 255 - x * 7, 90));
    }
    QList<QByteArray> files;
    for (int bits : {1, 4, 8, 24}) {
        files.append(platform::PackedDib::FromImage(picture, bits).ToBmpFile());
    }
    for (const auto& [bits, compression] : {std::pair{4, 2u}, std::pair{8, 1u}}) {
        QByteArray file;
        QBuffer buffer(&file);
        buffer.open(QIODevice::WriteOnly);
        SavePackedDibToFile(&buffer, BitmapToPackedDib(picture, bits, compression));
        files.append(file);
    }
    return files;
}

} // namespace

QUILLARET_FUZZ_TARGET(bmp, (QStringList{"bmp", "dib", "rle"}), ProgramBitmaps) {
    platform::imagekit::ImageBudget budget(fuzzsupport::FuzzLimits());
    platform::imagekit::DecodeBmp(input, budget);
}
