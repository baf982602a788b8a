/*
 * Maps a path's extension to a picture format, and that format to a display name, a set of work
 * limits and a decoder. The file's bytes are loaded by a separate function that knows nothing of
 * formats, so a caller joins the steps: format from the path, bytes from the file, then decoding
 * within a budget. No state is kept between calls, and failures to load or to find a decoder are
 * thrown as ImageKitError.
 */
#include "platform/imagekit/PictureReader.h"

#include "platform/imagekit/DibDecoder.h"
#include "platform/imagekit/GifDecoder.h"
#include "platform/imagekit/IconDecoder.h"
#include "platform/imagekit/ImageBudget.h"
#include "platform/imagekit/ImageKitError.h"
#include "platform/imagekit/JpegDecoder.h"
#include "platform/imagekit/MetafileDecoder.h"
#include "platform/imagekit/PcxDecoder.h"
#include "platform/imagekit/PgmDecoder.h"
#include "platform/imagekit/PngDecoder.h"
#include "platform/imagekit/TgaDecoder.h"
#include "platform/imagekit/TiffDecoder.h"

#include "platform/PictureHeap.h"

#include <QFile>

namespace platform::imagekit {

PictureFormat FormatFromExtension(const QString& path) {
    // The whole path is searched, so for "a.b/file" the text after the dot is "b/file", which
    // matches no entry and gives Unknown. A path ending in a dot gives an empty extension, with
    // the same result.
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) {
        return PictureFormat::Unknown;
    }
    const QString ext = path.mid(dot + 1).toLower();
    struct Entry {
        const char* ext;
        PictureFormat format;
    };
    // The comparison below is exact and the extension has been lowered, so entries must be in
    // lower case and without the dot. "photo.JPG" is found as "jpg".
    static const Entry table[] = {
        {"bmp", PictureFormat::Bmp},      {"dib", PictureFormat::Bmp},
        {"rle", PictureFormat::Bmp},      {"jpg", PictureFormat::Jpeg},
        {"jpe", PictureFormat::Jpeg},     {"jpeg", PictureFormat::Jpeg},
        {"png", PictureFormat::Png},      {"gif", PictureFormat::Gif},
        {"tif", PictureFormat::Tiff},     {"tiff", PictureFormat::Tiff},
        {"tga", PictureFormat::Tga},      {"pcx", PictureFormat::Pcx},
        {"pgm", PictureFormat::Pgm},      {"ico", PictureFormat::Icon},
        {"cur", PictureFormat::Cursor},   {"ani", PictureFormat::AnimatedCursor},
        {"wmf", PictureFormat::Metafile}, {"emf", PictureFormat::Metafile},
    };
    for (const Entry& e : table) {
        if (ext == QLatin1String(e.ext)) {
            return e.format;
        }
    }
    return PictureFormat::Unknown;
}

// The switch has no default label, so a compiler that checks enum switches can point out a format
// added without a name. Unknown falls through to the general word at the end.
const char* FormatName(PictureFormat format) {
    switch (format) {
    case PictureFormat::Bmp:
        return "BMP";
    case PictureFormat::Jpeg:
        return "JPEG";
    case PictureFormat::Png:
        return "PNG";
    case PictureFormat::Gif:
        return "GIF";
    case PictureFormat::Tiff:
        return "TIFF";
    case PictureFormat::Tga:
        return "TGA";
    case PictureFormat::Pcx:
        return "PCX";
    case PictureFormat::Pgm:
        return "PGM";
    case PictureFormat::Icon:
        return "icon";
    case PictureFormat::Cursor:
        return "cursor";
    case PictureFormat::AnimatedCursor:
        return "animated cursor";
    case PictureFormat::Metafile:
        return "metafile";
    case PictureFormat::Unknown:
        break;
    }
    return "picture";
}

// Starts from the default limits and changes only maxWork, so the other limits are the same for
// every format.
ImageLimits LimitsFor(PictureFormat format) {
    ImageLimits limits;
    switch (format) {
    case PictureFormat::Jpeg:
        // Each scan is charged as the share of the picture's coefficients it decodes, and
        // the picture as one pass: libjpeg's progressions make about five passes of a colour
        // picture (ten scans) and six of a grey one.
        limits.maxWork = 8 * kMaxImagePixels;
        break;
    // In numbers: 1 GiB at three bytes is about 358 million pixels, and three steps for each come
    // to about 2^30.
    case PictureFormat::Gif:
        // The whole file, its further images imported as frames: each pixel of the frames
        // one import may hold (1 GiB at three bytes a pixel) decoded, drawn onto the
        // canvas and stored.
        limits.maxWork = qint64(1) << 30;
        break;
    default:
        break;
    }
    return limits;
}

// The format alone picks the decoder; the data is not examined here to confirm or correct it.
// LimitsFor is not consulted either, so the limits in force are those the budget already carries.
// A new format needs a case here as well as in the extension table, or it ends in the error below.
QImage DecodePicture(const QByteArray& data, PictureFormat format, ImageBudget& budget) {
    switch (format) {
    case PictureFormat::Bmp:
        return DecodeBmp(data, budget);
    case PictureFormat::Jpeg:
        return DecodeJpeg(data, budget);
    case PictureFormat::Png:
        return DecodePng(data, budget);
    case PictureFormat::Tiff:
        return DecodeTiff(data, budget);
    case PictureFormat::Tga:
        return DecodeTga(data, budget);
    case PictureFormat::Pcx:
        return DecodePcx(data, budget);
    case PictureFormat::Pgm:
        return DecodePgm(data, budget);
    // Still icons and cursors share one decoder, which is not told which of the two it was given.
    case PictureFormat::Icon:
    case PictureFormat::Cursor:
        return DecodeIcon(data, budget);
    case PictureFormat::AnimatedCursor:
        return DecodeAnimatedCursor(data, budget);
    case PictureFormat::Metafile:
        return DecodeMetafile(data, budget);
    case PictureFormat::Gif:
        return DecodeGif(data, budget);
    case PictureFormat::Unknown:
        break;
    }
    // Reached for Unknown and for any value without a case, so the function either returns a
    // decoder's result or throws.
    throw ImageKitError(QStringLiteral("The picture format is not supported."));
}

QByteArray ReadPictureFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw ImageKitError(QStringLiteral("The file cannot be opened."));
    }
    const qint64 size = file.size();
    // Tested before the buffer is allocated, so an oversized file costs no memory. The limit
    // itself is allowed: 268435456 bytes pass, one more does not.
    if (size > kMaxPictureFileBytes) {
        throw ImageKitError(QStringLiteral("The file is too large to be a picture."));
    }
    if (size == 0) {
        throw ImageKitError(QStringLiteral("The file is empty."));
    }
    // The read writes every byte of the buffer: its pages are made in one call rather
    // than a fault each.
    QByteArray data(qsizetype(size), Qt::Uninitialized);
    MakePicturePages(data.data(), size_t(size));
    // The buffer starts uninitialised, so a short read, as when the file shrinks after its size
    // was taken, must be an error: otherwise the decoder would be given bytes that never came from
    // the file. A failed read returns -1 and is caught by the same test.
    if (file.read(data.data(), size) != size) {
        throw ImageKitError(QStringLiteral("The file cannot be read."));
    }
    return data;
}

} // namespace platform::imagekit
