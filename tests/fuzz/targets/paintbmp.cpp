// The paint editor's image store reading a BMP file image (as the editor takes a picture
// or a pasted "image/bmp"), then pasting the same bytes onto an image as a pasted DIB.

#include "FuzzTarget.h"

#include "paint/DIBSection.h"
#include "platform/ByteOrder.h"
#include "platform/PackedDib.h"

namespace {

// The stores the editor hands out: every depth it keeps, as BMP file images.
QList<QByteArray> StoreBitmaps() {
    QList<QByteArray> files;
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        clsDIBSection store;
        if (!store.CreateBlank(9, 5, 1, bits)) {
            continue;
        }
        store.SetPixelRGB(3, 2, qRgb(200, 30, 90));
        files.append(platform::PackedDib::FromPacked(store.ToPackedDib()).ToBmpFile());
    }
    // What other programs write: a 124-byte header with bit fields and an alpha mask, and
    // 5-6-5 bit fields behind a 40-byte header.
    QByteArray v5("BM\x9A\0\0\0\0\0\0\0\x8A\0\0\0", 14);
    for (uint32_t field : {124u, 2u, 2u, 0x200001u, 3u, 16u, 0u, 0u, 0u, 0u, 0x00FF0000u,
                           0x0000FF00u, 0x000000FFu, 0xFF000000u}) {
        platform::PutU32(v5, field);
    }
    v5.append(QByteArray(124 - 56, '\0')).append(QByteArray(16, '\x7F'));
    files.append(v5);
    QByteArray r5g6b5("BM\x4A\0\0\0\0\0\0\0\x42\0\0\0", 14);
    for (uint32_t field :
         {40u, 2u, 2u, 0x100001u, 3u, 8u, 0u, 0u, 0u, 0u, 0xF800u, 0x07E0u, 0x001Fu}) {
        platform::PutU32(r5g6b5, field);
    }
    r5g6b5.append(QByteArray(8, '\x5A'));
    files.append(r5g6b5);
    return files;
}

} // namespace

QUILLARET_FUZZ_TARGET(paintbmp, (QStringList{"bmp", "dib"}), StoreBitmaps) {
    clsDIBSection picture;
    picture.SetReadLimits(fuzzsupport::FuzzLimits());
    if (picture.LoadBmpFileImage(input)) {
        picture.ToImage();
    }
    clsDIBSection target;
    target.SetReadLimits(fuzzsupport::FuzzLimits());
    if (target.CreateBlank(16, 16, 1, 8)) {
        target.PasteDib(input, nullptr, true);
    }
}
