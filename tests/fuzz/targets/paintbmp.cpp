// The paint editor's image store reading a BMP file image (as the editor takes a picture
// or a pasted "image/bmp"), then pasting the same bytes onto an image as a pasted DIB.

#include "FuzzTarget.h"

#include "paint/DIBSection.h"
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
