#include "platform/imagekit/DibDecoder.h"

#include "platform/ByteOrder.h"
#include "platform/PackedDib.h"
#include "platform/imagekit/ByteReader.h"
#include "platform/imagekit/ImageBudget.h"
#include "platform/imagekit/ImageKitError.h"
#include "platform/imagekit/JpegDecoder.h"
#include "platform/imagekit/PngDecoder.h"

#include <array>
#include <bit>
#include <vector>

namespace platform::imagekit {
namespace {

using enum PackedDib::Compression;
// Bits that are a JPEG or PNG file, which only this decoder reads.
constexpr uint32_t BI_JPEG = 4, BI_PNG = 5;

struct DibHeader {
    qint64 width = 0;
    qint64 height = 0; // positive
    bool topDown = false;
    int bitCount = 0;
    uint32_t compression = BI_RGB;
    uint32_t sizeImage = 0;
    std::array<uint32_t, 4> masks{}; // red, green, blue, alpha
    std::vector<QRgb> palette;
};

// Reads the header and what follows it (masks, colour table); leaves r after them.
DibHeader ReadHeader(ByteReader& r) {
    DibHeader h;
    const size_t start = r.Pos();
    PackedDib::HeaderFields fields;
    if (const char* fault = PackedDib::ReadHeaderFields(r.Data() + start, r.Left(), fields)) {
        r.Damaged(fault);
    }
    const uint32_t headerSize = fields.size;
    if (fields.planes != 1) {
        r.Damaged("the plane count is not 1");
    }
    h.width = fields.width;
    h.height = fields.height;
    h.bitCount = fields.bitCount;
    h.compression = fields.compression;
    h.sizeImage = fields.sizeImage;
    h.masks = fields.masks;
    if (headerSize >= PackedDib::kInfoHeaderSize) {
        const uint32_t used = fields.colorsUsed;
        // OS/2 2.x: compression 3 and 4 mean Huffman and RLE24 there.
        if (headerSize == 64 && (h.compression == 3 || h.compression == 4)) {
            r.Damaged("OS/2 Huffman and RLE24 compression are not supported");
        }
        if (h.bitCount <= 8 && used > (1u << h.bitCount)) {
            r.Damaged("the colour table is larger than the bit count allows");
        }
        if (used > 256) {
            r.Damaged("the colour table is too large");
        }
        h.palette.resize(used);
    }
    if (h.height < 0) {
        h.height = -h.height;
        h.topDown = true;
    }
    if (h.width <= 0 || h.height == 0) {
        r.Damaged("the picture has no pixels");
    }
    switch (h.bitCount) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        r.Damaged("the bit count is not supported");
    }
    const bool rle = h.compression == BI_RLE8 || h.compression == BI_RLE4;
    if ((h.compression == BI_RLE8 && h.bitCount != 8) ||
        (h.compression == BI_RLE4 && h.bitCount != 4) ||
        ((h.compression == BI_BITFIELDS || h.compression == BI_ALPHABITFIELDS) &&
         h.bitCount != 16 && h.bitCount != 32) ||
        h.compression > BI_ALPHABITFIELDS) {
        r.Damaged("the compression does not fit the bit count");
    }
    if (rle && h.topDown) {
        r.Damaged("compressed rows cannot be top-down");
    }
    r.Seek(start + headerSize);
    if (headerSize == 40 && h.compression == BI_BITFIELDS) {
        for (int i = 0; i < 3; ++i) {
            h.masks[static_cast<size_t>(i)] = r.U32();
        }
    } else if (headerSize == 40 && h.compression == BI_ALPHABITFIELDS) {
        for (uint32_t& m : h.masks) {
            m = r.U32();
        }
    }
    if (h.bitCount <= 8) {
        if (h.palette.empty()) {
            h.palette.resize(size_t(1) << h.bitCount);
        }
        const auto entryBytes = size_t(fields.tableEntryBytes);
        h.palette = PackedDib::ReadColorTable(r.Take(h.palette.size() * entryBytes),
                                              h.palette.size(), int(entryBytes));
    } else {
        // A colour table of a true-colour picture is only a hint for palette devices.
        r.Skip(std::min(r.Left(), h.palette.size() * 4));
        h.palette.clear();
    }
    if (h.compression == BI_RGB && h.bitCount == 16) {
        h.masks = {0x7C00, 0x03E0, 0x001F, 0};
    } else if (h.compression == BI_RGB && h.bitCount == 32) {
        h.masks = {0xFF0000, 0x00FF00, 0x0000FF, 0};
    }
    return h;
}

// One channel of a bit-field pixel, scaled to 0..255.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;
    explicit Channel(uint32_t m) : mask(m) {
        if (m != 0) {
            shift = std::countr_zero(m);
            max = m >> shift;
        }
    }
    int Get(uint32_t px, int absent) const {
        if (max == 0) {
            return absent;
        }
        return static_cast<int>(static_cast<uint64_t>((px & mask) >> shift) * 255 / max);
    }
};

qint64 RowBytes(const DibHeader& h) {
    return PackedDib::RowBytes(h.width, h.bitCount);
}

// The scan line of the picture that stored row row (counted from the start of the bits)
// fills.
int PictureRow(const DibHeader& h, qint64 row) {
    return static_cast<int>(PackedDib::StoredRow(row, h.height, h.topDown));
}

// Whether RLE data of the byte count can cover the picture: two bytes code at most 255
// pixels (a run, or a delta of at most 255 rows or columns). Pixels the data leaves to
// end-of-line, delta and end-of-picture codes take colour 0, so without this bound a few
// bytes could open a picture of any size; with it a byte opens at most 128 pixels.
bool RleCanReach(const DibHeader& h, size_t bytes) {
    return h.width * h.height <= 255 * (static_cast<qint64>(bytes) / 2);
}

QRgb PaletteColour(const DibHeader& h, ByteReader& r, unsigned index) {
    if (index >= h.palette.size()) {
        r.Damaged("a pixel uses a colour beyond the colour table");
    }
    return h.palette[index];
}

void DecodeRows(const DibHeader& h, ByteReader& r, QImage& image) {
    const qint64 rowBytes = RowBytes(h);
    const Channel red(h.masks[0]), green(h.masks[1]), blue(h.masks[2]), alpha(h.masks[3]);
    // The format is chosen once a row, so that each row is one tight loop over its pixels.
    for (qint64 row = 0; row < h.height; ++row) {
        const uint8_t* src = r.Take(static_cast<size_t>(rowBytes));
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(PictureRow(h, row)));
        switch (h.bitCount) {
        case 1:
        case 2:
        case 4:
        case 8:
            for (qint64 x = 0; x < h.width; ++x) {
                const qint64 bit = x * h.bitCount;
                const unsigned byte = src[bit / 8];
                const unsigned index =
                    (byte >> (8 - h.bitCount - bit % 8)) & ((1u << h.bitCount) - 1);
                out[x] = PaletteColour(h, r, index);
            }
            break;
        case 24:
            for (qint64 x = 0; x < h.width; ++x) {
                out[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
            }
            break;
        case 16:
        case 32:
            for (qint64 x = 0; x < h.width; ++x) {
                const uint32_t px = h.bitCount == 16 ? U16(src + 2 * x) : U32(src + 4 * x);
                out[x] =
                    qRgba(red.Get(px, 0), green.Get(px, 0), blue.Get(px, 0), alpha.Get(px, 255));
            }
            break;
        default:
            break;
        }
    }
}

// RLE4 and RLE8: runs and literal stretches, end of line, end of picture and deltas.
// Pixels the data does not reach take colour index 0; a run that crosses the end of a
// row is cut there, as the system decoder does; data past the last row is ignored.
void DecodeRle(const DibHeader& h, ByteReader& r, QImage& image) {
    const bool four = h.compression == BI_RLE4;
    std::vector<uint8_t> indices(static_cast<size_t>(h.width * h.height), 0);
    qint64 x = 0, y = 0; // y counts rows from the bottom
    auto put = [&](unsigned index) {
        if (x < h.width && y < h.height) {
            indices[static_cast<size_t>(y * h.width + x)] = static_cast<uint8_t>(index);
        }
        ++x;
    };
    while (y < h.height && !r.AtEnd()) {
        const unsigned count = r.U8();
        const unsigned value = r.U8();
        if (count > 0) {
            for (unsigned i = 0; i < count && x < h.width; ++i) {
                put(four ? (i % 2 == 0 ? value >> 4 : value & 0xF) : value);
            }
        } else if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            x += r.U8();
            y += r.U8();
        } else {
            const size_t bytes = four ? (value + 1) / 2 : value;
            const uint8_t* p = r.Take(bytes + (bytes & 1));
            for (unsigned i = 0; i < value; ++i) {
                put(four ? (i % 2 == 0 ? p[i / 2] >> 4 : p[i / 2] & 0xF) : p[i]);
            }
        }
    }
    for (qint64 row = 0; row < h.height; ++row) {
        // Compressed rows are always bottom-up.
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(PictureRow(h, row)));
        for (qint64 col = 0; col < h.width; ++col) {
            out[col] = PaletteColour(h, r, indices[static_cast<size_t>(row * h.width + col)]);
        }
    }
}

QImage DecodeDib(ByteReader& r, size_t bitsOffset, bool icon, ImageBudget& budget) {
    DibHeader h = ReadHeader(r);
    if (icon) {
        h.height /= 2;
    }
    if (bitsOffset != 0) {
        r.Seek(bitsOffset);
    }
    if (h.compression == BI_JPEG || h.compression == BI_PNG) {
        const size_t size = h.sizeImage != 0 ? std::min<size_t>(h.sizeImage, r.Left()) : r.Left();
        const QByteArray inner(reinterpret_cast<const char*>(r.Data() + r.Pos()),
                               static_cast<qsizetype>(size));
        return h.compression == BI_JPEG ? DecodeJpeg(inner, budget) : DecodePng(inner, budget);
    }
    const bool rle = h.compression == BI_RLE4 || h.compression == BI_RLE8;
    // Divided rather than multiplied: a 32-bit width and height can overflow the product.
    // An icon of one row has no picture rows left; the allocation below refuses it.
    if (!rle && h.height != 0 && RowBytes(h) > static_cast<qint64>(r.Left()) / h.height) {
        r.Damaged("the pixel data ends too early");
    }
    if (rle && !RleCanReach(h, r.Left())) {
        r.Damaged("the compressed data cannot fill the picture");
    }
    const bool hasAlpha = h.masks[3] != 0;
    QImage image = budget.AllocateImage(
        h.width, h.height, hasAlpha || icon ? QImage::Format_ARGB32 : QImage::Format_RGB32,
        "bitmap");
    if (rle) {
        DecodeRle(h, r, image);
        return image;
    }
    if (icon && h.bitCount == 32) {
        h.masks[3] = 0xFF000000u;
    }
    DecodeRows(h, r, image);
    if (!icon) {
        return image;
    }
    bool anyAlpha = false;
    if (h.bitCount == 32) {
        for (int y = 0; y < image.height() && !anyAlpha; ++y) {
            const auto* px = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                anyAlpha = anyAlpha || qAlpha(px[x]) != 0;
            }
        }
    }
    if (anyAlpha) {
        return image;
    }
    // The AND mask; an icon without one (some writers leave it out) is opaque.
    const qint64 maskRow = PackedDib::RowBytes(h.width, 1);
    const bool hasMask = maskRow * h.height <= static_cast<qint64>(r.Left());
    for (qint64 row = 0; row < h.height; ++row) {
        const uint8_t* bits = hasMask ? r.Take(static_cast<size_t>(maskRow)) : nullptr;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(PictureRow(h, row)));
        for (qint64 x = 0; x < h.width; ++x) {
            const bool clear = bits != nullptr && ((bits[x / 8] >> (7 - x % 8)) & 1) != 0;
            out[x] = clear ? 0u : (out[x] | 0xFF000000u);
        }
    }
    return image;
}

} // namespace

QImage DecodeBmp(const QByteArray& data, ImageBudget& budget) {
    ByteReader r(data, "bitmap");
    uint32_t fileSize = 0; // not used
    uint32_t bitsOffset = 0;
    if (!PackedDib::ReadBmpFileHeader(data, fileSize, bitsOffset)) {
        r.Damaged(PackedDib::kNoBmpFileHeader);
    }
    r.Seek(PackedDib::kFileHeaderSize);
    if (bitsOffset < 14 + 12 || bitsOffset > r.Size()) {
        r.Damaged("the offset of the pixels lies outside the file");
    }
    return DecodeDib(r, bitsOffset, false, budget);
}

QImage DecodePackedDib(const QByteArray& data, ImageBudget& budget, size_t offset) {
    ByteReader r(data, "bitmap");
    r.Seek(offset);
    return DecodeDib(r, 0, false, budget);
}

QImage DecodeIconDib(const QByteArray& data, size_t offset, size_t size, ImageBudget& budget) {
    if (offset > static_cast<size_t>(data.size()) ||
        size > static_cast<size_t>(data.size()) - offset) {
        throw ImageKitError(
            QStringLiteral("The icon file is damaged: an image lies outside the file."));
    }
    ByteReader r(reinterpret_cast<const uint8_t*>(data.constData()) + offset, size, "icon");
    return DecodeDib(r, 0, true, budget);
}

} // namespace platform::imagekit
