// libpng reports fatal errors through its error callback, which jumps back to the
// setjmp of the running phase (png_jmpbuf). The phases hold no C++ objects with
// destructors; the image, the row table and the read structures live in DecodePng.

#include "platform/imagekit/PngDecoder.h"

#include "platform/imagekit/ImageBudget.h"
#include "platform/imagekit/ImageKitError.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <png.h>
#include <vector>

namespace platform::imagekit {
namespace {

// The largest chunk libpng may allocate: only the palette and the transparency chunk are
// kept, and the pixel data is read in small pieces.
constexpr qint64 kMaxChunkBytes = qint64(8) << 20;

struct Source {
    const QByteArray* data;
    size_t pos;
    char message[256];
};

void OnRead(png_structp png, png_bytep out, size_t count) {
    auto* src = static_cast<Source*>(png_get_io_ptr(png));
    const size_t left = static_cast<size_t>(src->data->size()) - src->pos;
    if (count > left) {
        png_error(png, "the data ends too early");
    }
    std::memcpy(out, src->data->constData() + src->pos, count);
    src->pos += count;
}

void OnError(png_structp png, png_const_charp text) {
    auto* src = static_cast<Source*>(png_get_error_ptr(png));
    std::snprintf(src->message, sizeof src->message, "%s", text);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

struct Header {
    png_uint_32 width;
    png_uint_32 height;
    bool alpha;
};

bool ReadHeader(png_structp png, png_infop info, const ImageLimits& limits, Header* header) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    // libpng's own limits, from the budget: the picture's sides and the largest chunk.
    png_set_user_limits(png, png_uint_32(limits.maxSide), png_uint_32(limits.maxSide));
    png_set_chunk_malloc_max(png,
                             png_alloc_size_t(std::min(kMaxChunkBytes, limits.maxLibraryBytes)));
    // A chunk beyond that limit is only a warning to libpng, which then allocates what a
    // text or other ancillary chunk claims. None of them is needed for the pixels, so all
    // but the transparency chunk are passed over unread.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_read_info(png, info);
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &header->width, &header->height, &depth, &colour, &interlace, nullptr,
                 nullptr);
    // Everything becomes 8-bit B, G, R, A in memory: ARGB32 on a little-endian host.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    header->alpha =
        (colour & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(header->width) * 4) {
        png_error(png, "unexpected row layout");
    }
    return true;
}

bool ReadPixels(png_structp png, png_infop info, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_image(png, rows);
    png_read_end(png, info);
    return true;
}

struct Reader {
    Source src{};
    png_structp png = nullptr;
    png_infop info = nullptr;
    explicit Reader(const QByteArray& data) {
        src.data = &data;
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &src, OnError, OnWarning);
        if (png != nullptr) {
            info = png_create_info_struct(png);
            png_set_read_fn(png, &src, OnRead);
        }
    }
    ~Reader() { png_destroy_read_struct(&png, &info, nullptr); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    [[noreturn]] void Fail() const {
        throw ImageKitError(QStringLiteral("The PNG file cannot be read: %1.")
                                .arg(QString::fromLocal8Bit(src.message)));
    }
};

} // namespace

QImage DecodePng(const QByteArray& data, ImageBudget& budget) {
    Reader r(data);
    if (r.png == nullptr || r.info == nullptr) {
        throw ImageKitError(QStringLiteral("There is not enough memory to read the PNG picture."));
    }
    Header header{};
    if (!ReadHeader(r.png, r.info, budget.Limits(), &header)) {
        r.Fail();
    }
    QImage image =
        budget.AllocateImage(header.width, header.height,
                             header.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32, "PNG");
    std::vector<png_bytep> rows(static_cast<size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        rows[static_cast<size_t>(y)] = image.scanLine(y);
    }
    if (!ReadPixels(r.png, r.info, rows.data())) {
        r.Fail();
    }
    return image;
}

} // namespace platform::imagekit
