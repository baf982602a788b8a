#include "platform/imagekit/TiffDecoder.h"

#include "platform/imagekit/ImageBudget.h"
#include "platform/imagekit/ImageKitError.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <tiffio.h>

namespace platform::imagekit {
namespace {

// No single buffer of libtiff's own (strips, tiles, directories) may be larger, nor
// larger than the budget's working memory.
constexpr qint64 kMaxSingleAlloc = qint64(256) << 20;

struct Source {
    const QByteArray* data;
    toff_t pos;
    QString firstError;
};

tsize_t OnRead(thandle_t h, tdata_t out, tsize_t count) {
    auto* src = static_cast<Source*>(h);
    const toff_t size = static_cast<toff_t>(src->data->size());
    if (count <= 0 || src->pos >= size) {
        return 0;
    }
    const toff_t n = std::min<toff_t>(static_cast<toff_t>(count), size - src->pos);
    std::memcpy(out, src->data->constData() + src->pos, n);
    src->pos += n;
    return static_cast<tsize_t>(n);
}

tsize_t OnWrite(thandle_t, tdata_t, tsize_t) {
    return 0;
}

toff_t OnSeek(thandle_t h, toff_t offset, int whence) {
    auto* src = static_cast<Source*>(h);
    const toff_t size = static_cast<toff_t>(src->data->size());
    toff_t base = 0;
    if (whence == SEEK_CUR) {
        base = src->pos;
    } else if (whence == SEEK_END) {
        base = size;
    }
    // Offsets are unsigned here; a negative relative seek wraps around, which the
    // sum below undoes as long as the result stays within the data.
    const toff_t target = base + offset;
    if (target > size) {
        return static_cast<toff_t>(-1);
    }
    src->pos = target;
    return target;
}

int OnClose(thandle_t) {
    return 0;
}
toff_t OnSize(thandle_t h) {
    return static_cast<toff_t>(static_cast<Source*>(h)->data->size());
}

int OnError(TIFF*, void* user, const char* module, const char* fmt, va_list ap) {
    auto* src = static_cast<Source*>(user);
    if (src->firstError.isEmpty()) {
        char text[512];
        std::vsnprintf(text, sizeof text, fmt, ap);
        src->firstError = module != nullptr
                              ? QStringLiteral("%1: %2").arg(QString::fromLocal8Bit(module),
                                                             QString::fromLocal8Bit(text))
                              : QString::fromLocal8Bit(text);
    }
    return 1;
}

int OnWarning(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

struct TiffHandle {
    TIFF* tif = nullptr;
    ~TiffHandle() {
        if (tif != nullptr) {
            TIFFClose(tif);
        }
    }
};

struct Options {
    TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
    ~Options() { TIFFOpenOptionsFree(opts); }
};

[[noreturn]] void Fail(const Source& src, const char* fallback) {
    const QString why = src.firstError.isEmpty() ? QLatin1String(fallback) : src.firstError;
    throw ImageKitError(QStringLiteral("The TIFF file cannot be read: %1.").arg(why));
}

} // namespace

QImage DecodeTiff(const QByteArray& data, ImageBudget& budget) {
    Source src{&data, 0, {}};
    Options options;
    if (options.opts == nullptr) {
        throw ImageKitError(QStringLiteral("There is not enough memory to read the TIFF picture."));
    }
    TIFFOpenOptionsSetErrorHandlerExtR(options.opts, OnError, &src);
    TIFFOpenOptionsSetWarningHandlerExtR(options.opts, OnWarning, &src);
    TIFFOpenOptionsSetMaxSingleMemAlloc(
        options.opts, tmsize_t(std::min(kMaxSingleAlloc, budget.Limits().maxLibraryBytes)));
    TiffHandle h;
    // "m": no memory mapping, there is no file.
    h.tif = TIFFClientOpenExt("memory", "rm", &src, OnRead, OnWrite, OnSeek, OnClose, OnSize,
                              nullptr, nullptr, options.opts);
    if (h.tif == nullptr) {
        Fail(src, "it is no TIFF file");
    }
    uint32_t width = 0, height = 0;
    TIFFGetField(h.tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(h.tif, TIFFTAG_IMAGELENGTH, &height);
    char why[1024] = {};
    if (!TIFFRGBAImageOK(h.tif, why)) {
        src.firstError.clear();
        throw ImageKitError(
            QStringLiteral("The TIFF file cannot be read: %1.").arg(QString::fromLocal8Bit(why)));
    }
    QImage image = budget.AllocateImage(width, height, QImage::Format_ARGB32_Premultiplied, "TIFF");
    auto* raster = reinterpret_cast<uint32_t*>(image.bits());
    // Stops at the first damaged strip or tile rather than returning a part picture.
    if (!TIFFReadRGBAImageOriented(h.tif, width, height, raster, ORIENTATION_TOPLEFT, 1)) {
        Fail(src, "the picture data is damaged");
    }
    // libtiff packs R in the low byte and A in the high byte; QImage wants A, R, G, B
    // from the high byte down. libtiff delivers alpha premultiplied.
    for (qsizetype i = 0, n = qsizetype(width) * height; i < n; ++i) {
        const uint32_t p = raster[i];
        raster[i] = qRgba(int(TIFFGetR(p)), int(TIFFGetG(p)), int(TIFFGetB(p)), int(TIFFGetA(p)));
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace platform::imagekit
