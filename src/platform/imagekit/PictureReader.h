#pragma once
// The image kit's front door: which decoder reads a picture file, chosen by its
// extension, and reading a file through it.

#include "platform/imagekit/ImageLimits.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace platform::imagekit {

class ImageBudget;

enum class PictureFormat {
    Unknown,
    Bmp,            // .bmp .dib .rle
    Jpeg,           // .jpg .jpe .jpeg
    Png,            // .png
    Gif,            // .gif (the first image)
    Tiff,           // .tif .tiff
    Tga,            // .tga
    Pcx,            // .pcx
    Pgm,            // .pgm
    Icon,           // .ico
    Cursor,         // .cur
    AnimatedCursor, // .ani
    Metafile,       // .wmf .emf
};

// Files larger than this are not read.
inline constexpr qint64 kMaxPictureFileBytes = qint64(256) << 20;

// The format for the extension of the path (after its last '.'), in any case.
PictureFormat FormatFromExtension(const QString& path);

// The name of the format in messages ("GIF", "metafile").
const char* FormatName(PictureFormat format);

// The limits a file of the format is read within: the program's, with the work its real
// files take.
ImageLimits LimitsFor(PictureFormat format);

// The picture in the data, read within the budget; ImageKitError when it cannot be
// decoded, and for Unknown.
QImage DecodePicture(const QByteArray& data, PictureFormat format, ImageBudget& budget);

// The whole file, or ImageKitError when it cannot be read, is empty or is too large; the
// error's text does not name the file, which its reader names.
QByteArray ReadPictureFile(const QString& path);

} // namespace platform::imagekit
