// libpng reports fatal errors through its error callback, which jumps back to the
// setjmp of the running phase (png_jmpbuf). The phases hold no C++ objects with
// destructors; the image, the row table and the read structures live in DecodePng.
//
// The pixels of an 8-bit RGB picture without interlacing or transparency, as photographs and
// screenshots are, are decoded without libpng: its image data is inflated in one call by
// libdeflate, many times faster than zlib inflating a row at a time, into the picture's own
// memory, where the rows are unfiltered and then spread to 32 bits a pixel. Anything that
// does not decode exactly that way is left to libpng, which reads it or gives its message.
// An interlaced picture's seven passes are read from libpng as the small pictures they are
// and each pixel put in its place once, rather than libpng spreading every pass over whole
// rows of the picture.

#include "platform/imagekit/PngDecoder.h"

#include "platform/imagekit/ImageBudget.h"
#include "platform/imagekit/ImageKitError.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <libdeflate.h>
#include <memory>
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
    // 8-bit RGB, not interlaced, without a transparency chunk: the rows libpng would read
    // are three bytes a pixel after a filter byte, to be spread to RGB32.
    bool plainRgb;
    bool interlaced;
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
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    header->alpha = (colour & PNG_COLOR_MASK_ALPHA) != 0 || transparency;
    header->interlaced = interlace != PNG_INTERLACE_NONE;
    header->plainRgb =
        colour == PNG_COLOR_TYPE_RGB && depth == 8 && !header->interlaced && !transparency;
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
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

// The seven passes of an interlaced picture, each pass row read into `row` (a picture's row
// long) and its pixels put in their places; libpng goes past the passes that have no pixels.
bool ReadPasses(png_structp png, png_infop info, QImage* image, uint32_t* row) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    const auto width = png_uint_32(image->width());
    const auto height = png_uint_32(image->height());
    for (int pass = 0; pass < PNG_INTERLACE_ADAM7_PASSES; ++pass) {
        const png_uint_32 columns = PNG_PASS_COLS(width, pass);
        const png_uint_32 rows = PNG_PASS_ROWS(height, pass);
        if (columns == 0 || rows == 0) {
            continue;
        }
        const png_uint_32 firstColumn = PNG_PASS_START_COL(pass);
        const int columnStep = 1 << PNG_PASS_COL_SHIFT(pass);
        for (png_uint_32 passRow = 0; passRow < rows; ++passRow) {
            png_read_row(png, reinterpret_cast<png_bytep>(row), nullptr);
            auto* out = reinterpret_cast<uint32_t*>(
                image->scanLine(int(PNG_ROW_FROM_PASS_ROW(passRow, pass))));
            uint32_t* at = out + firstColumn;
            for (png_uint_32 column = 0; column < columns; ++column, at += columnStep) {
                *at = row[column];
            }
        }
    }
    png_read_end(png, info);
    return true;
}

uint32_t BigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The image data of the file (its IDAT chunks, which follow each other) in one piece:
// pointed to in the file when it is one chunk, gathered into joined otherwise. Every
// chunk up to the end chunk must be whole, and every critical chunk's checksum right, as
// libpng asks; nothing when they are not.
struct ImageData {
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    std::vector<uint8_t> joined;
};

bool FindImageData(const QByteArray& file, ImageData& data) {
    const auto* p = reinterpret_cast<const uint8_t*>(file.constData());
    const size_t size = size_t(file.size());
    std::vector<std::pair<size_t, size_t>> parts; // offset and length of each IDAT's data
    bool afterData = false;
    for (size_t at = 8;;) {
        if (size - at < 12) {
            return false; // the file ends before its end chunk
        }
        const size_t length = BigEndian32(p + at);
        if (length > size - at - 12) {
            return false;
        }
        const uint8_t* type = p + at + 4;
        const bool critical = (type[0] & 0x20) == 0;
        const auto crc = uint32_t(libdeflate_crc32(0, type, length + 4));
        if (critical && crc != BigEndian32(type + 4 + length)) {
            return false;
        }
        if (std::memcmp(type, "IDAT", 4) == 0) {
            if (afterData) {
                return false; // image data after other chunks that followed it
            }
            parts.emplace_back(at + 8, length);
        } else if (!parts.empty()) {
            afterData = true;
        }
        if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        }
        at += 12 + length;
    }
    if (parts.empty()) {
        return false;
    }
    if (parts.size() == 1) {
        data.bytes = p + parts[0].first;
        data.size = parts[0].second;
        return true;
    }
    for (const auto& [offset, length] : parts) {
        data.joined.insert(data.joined.end(), p + offset, p + offset + length);
    }
    data.bytes = data.joined.data();
    data.size = data.joined.size();
    return true;
}

// The Paeth predictor of the filter: of left, up and upper left, the one nearest to
// left + up - upper left, ties going to left, then up. Written without branches, which the
// picture's bytes would make hard to foresee.
int Paeth(int left, int up, int upLeft) {
    const int toLeft = std::abs(up - upLeft), toUp = std::abs(left - upLeft),
              toUpLeft = std::abs(left + up - 2 * upLeft);
    const int second = toUp <= toUpLeft ? up : upLeft;
    return toLeft <= std::min(toUp, toUpLeft) ? left : second;
}

// Undoes the filter of one row of bytes (three a pixel) against the row above it
// (nullptr for the first row, which has zeros above). False for an unknown filter.
bool Unfilter(uint8_t filter, uint8_t* row, const uint8_t* above, size_t bytes) {
    constexpr size_t kPixel = 3;
    // Of the first row, with zeros above, Up adds nothing and Paeth takes the left byte.
    if (above == nullptr && (filter == 2 || filter == 4)) {
        filter = filter == 2 ? 0 : 1;
    }
    switch (filter) {
    case 0:
        return true;
    case 1:
        for (size_t i = kPixel; i < bytes; ++i) {
            row[i] = uint8_t(row[i] + row[i - kPixel]);
        }
        return true;
    case 2:
        for (size_t i = 0; i < bytes; ++i) {
            row[i] = uint8_t(row[i] + above[i]);
        }
        return true;
    case 3:
        for (size_t i = 0; i < std::min(kPixel, bytes); ++i) {
            row[i] = uint8_t(row[i] + (above != nullptr ? above[i] >> 1 : 0));
        }
        for (size_t i = kPixel; i < bytes; ++i) {
            const int up = above != nullptr ? above[i] : 0;
            row[i] = uint8_t(row[i] + ((row[i - kPixel] + up) >> 1));
        }
        return true;
    case 4:
        // The first pixel has zeros on its left: Paeth takes the byte above.
        for (size_t i = 0; i < std::min(kPixel, bytes); ++i) {
            row[i] = uint8_t(row[i] + above[i]);
        }
        // Pixel by pixel, each channel's left byte kept from the last pixel.
        if (bytes >= kPixel) {
            std::array<int, kPixel> left = {row[0], row[1], row[2]};
            for (size_t i = kPixel; i < bytes; i += kPixel) {
                for (size_t c = 0; c < kPixel; ++c) {
                    left[c] =
                        uint8_t(row[i + c] + Paeth(left[c], above[i + c], above[i + c - kPixel]));
                    row[i + c] = uint8_t(left[c]);
                }
            }
        }
        return true;
    default:
        return false;
    }
}

struct Decompressor {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// The pixels of a plain RGB picture (Header::plainRgb) into the RGB32 image of its size.
// The rows as stored (a filter byte and three bytes a pixel) fit in the image's memory:
// they are inflated there, unfiltered from the top, and spread to four bytes a pixel from
// the bottom, each row from its right end, so no byte is overwritten before it is read.
// False when the data does not inflate to exactly those rows or a row's filter is unknown.
bool DecodePlainRgb(const QByteArray& file, QImage& image) {
    ImageData data;
    if (!FindImageData(file, data)) {
        return false;
    }
    const size_t width = size_t(image.width()), height = size_t(image.height());
    const size_t stored = 1 + 3 * width;
    if (size_t(image.bytesPerLine()) != 4 * width ||
        stored * height > size_t(image.sizeInBytes())) {
        return false;
    }
    const std::unique_ptr<libdeflate_decompressor, Decompressor> inflater(
        libdeflate_alloc_decompressor());
    uint8_t* const bits = image.bits();
    if (!inflater || libdeflate_zlib_decompress(inflater.get(), data.bytes, data.size, bits,
                                                stored * height, nullptr) != LIBDEFLATE_SUCCESS) {
        return false;
    }
    for (size_t y = 0; y < height; ++y) {
        uint8_t* row = bits + y * stored;
        if (!Unfilter(row[0], row + 1, y > 0 ? row + 1 - stored : nullptr, stored - 1)) {
            return false;
        }
    }
    // Each row is copied aside first, so that its pixels are spread in order of their bytes.
    std::vector<uint8_t> rowBytes(3 * width);
    for (size_t y = height; y-- > 0;) {
        std::copy_n(bits + y * stored + 1, 3 * width, rowBytes.data());
        uint8_t* to = bits + y * 4 * width;
        for (size_t x = 0; x < width; ++x) {
            const uint8_t* from = rowBytes.data() + 3 * x;
            const uint32_t pixel =
                0xFF000000u | (uint32_t(from[0]) << 16) | (uint32_t(from[1]) << 8) | from[2];
            std::memcpy(to + 4 * x, &pixel, 4);
        }
    }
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
    if (header.plainRgb && DecodePlainRgb(data, image)) {
        return image;
    }
    if (header.interlaced) {
        std::vector<uint32_t> row(header.width);
        if (!ReadPasses(r.png, r.info, &image, row.data())) {
            r.Fail();
        }
        return image;
    }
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
