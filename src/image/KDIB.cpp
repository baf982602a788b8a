/*
 * Turns the header of a DIB already in memory into ready geometry, pointers and one format code,
 * and converts or saves packed DIBs. Attaching reads the header, finds the masks and colour table
 * behind it, checks the sizes, then derives the pixel start, the row step and the format. Fields
 * are filled along the way, so they describe a DIB only after a true result, and their pointers
 * stay valid only as long as the caller's memory. The other functions keep no state and work
 * through PackedDib.
 */
#include "image/KDIB.h"

#include "platform/ByteOrder.h"
#include "platform/PackedDib.h"
#include "platform/imagekit/ImageLimits.h"

#include <QIODevice>
#include <QImage>
#include <climits>
#include <cstdlib>

namespace {

using enum platform::PackedDib::Compression;

using platform::U16;
using platform::U32;

} // namespace

bool KDIB::AttachDIB(const uint8_t* info, size_t size, const uint8_t* bits) {
    if (info == nullptr || size < 12) {
        return false;
    }
    m_pInfo = info;
    // An object can be attached again. Each pointer is set later only if its table exists, so one
    // left from an earlier DIB would name the wrong table.
    m_pCoreColors = m_pColors = m_pMasks = nullptr;
    // The core header and the info headers of 40 and 108 bytes.
    platform::PackedDib::HeaderFields fields;
    if (platform::PackedDib::ReadHeaderFields(info, size, fields) != nullptr ||
        (fields.size != 12 && fields.size != 40 && fields.size != 108)) {
        return false;
    }
    const uint32_t headerSize = fields.size;
    const uint32_t compression = fields.compression;
    m_nWidth = fields.width;
    m_nHeight = fields.height;
    m_nPlanes = fields.planes;
    m_nBitsPerPlane = fields.bitCount;
    size_t tableEnd = 0;
    if (headerSize == 12) {
        m_nPixelBytes = 0;
        m_nColorCount = m_nImportantColors = m_nBitsPerPlane <= 8 ? (1 << m_nBitsPerPlane) : 0;
        if (m_nColorCount > 0) {
            m_pCoreColors = info + 12;
        }
        // Core entries take 3 bytes: at 4 bits the 16 colours end at 12 + 48 = 60.
        tableEnd = 12 + size_t(m_nColorCount) * 3;
    } else {
        m_nPixelBytes = int(fields.sizeImage);
        const uint32_t used = fields.colorsUsed;
        if (used > 256) {
            return false;
        }
        m_nColorCount = int(used);
        m_nImportantColors = int(fields.colorsImportant);
        if (m_nBitsPerPlane <= 8 && m_nColorCount == 0) {
            m_nColorCount = 1 << m_nBitsPerPlane;
        }
        // The masks follow the header (also after a 108-byte one), then the table.
        size_t at = headerSize;
        if (compression == BI_BITFIELDS) {
            // With a 40-byte header the masks fill bytes 40 to 51, so the colour table, or the
            // pixels when there is none, starts at 52.
            m_pMasks = info + at;
            at += 12;
        }
        if (m_nColorCount > 0) {
            // A zero important count means that every colour matters.
            if (m_nImportantColors == 0) {
                m_nImportantColors = m_nColorCount;
            }
            m_pColors = info + at;
        }
        tableEnd = at + size_t(m_nColorCount) * 4;
    }
    // Sides within the image kit's limit (so that the height can be negated), and rows
    // and the whole image countable in the int fields.
    const int64_t rows = std::max<int64_t>(1, std::abs(int64_t(m_nHeight)));
    if (m_nWidth < 0 || m_nWidth > platform::imagekit::kMaxImageSide ||
        rows > platform::imagekit::kMaxImageSide) {
        return false;
    }
    const int64_t rowBytes = platform::PackedDib::RowBytes(m_nWidth, m_nBitsPerPlane);
    // Dividing the limit by the rows keeps the test itself from overflowing, and lets the int
    // products below be formed without a check.
    if (m_nPlanes < 1 || rowBytes > INT32_MAX || rowBytes * m_nPlanes > INT32_MAX / rows) {
        return false;
    }
    if (bits == nullptr && tableEnd > size) {
        return false;
    }
    m_pPixels = bits != nullptr ? bits : info + tableEnd;
    m_nBitsPerPixel = m_nPlanes * m_nBitsPerPlane;
    m_nRowBytes = int(rowBytes);
    // The sign of the height is the only mark of row order, so it is read before the height is
    // made positive.
    const bool topDown = m_nHeight < 0;
    m_nHeight = std::abs(m_nHeight);
    // A bottom-up DIB stores its top row last: with 3 rows of 16 bytes in one plane, the first row
    // is at offset 32 and the step is -16. The minimum of 1 keeps a zero height from giving row
    // -1.
    m_pFirstRow =
        m_pPixels + ptrdiff_t(platform::PackedDib::StoredRow(0, std::max(m_nHeight, 1), topDown)) *
                        m_nRowBytes * m_nPlanes;
    m_nRowStep = topDown ? m_nRowBytes : -m_nRowBytes;
    // Core headers carry no image size and info headers may leave it 0; a size that is stored is
    // kept as given.
    if (m_nPixelBytes == 0) {
        m_nPixelBytes = m_nRowBytes * m_nPlanes * m_nHeight;
    }
    switch (m_nBitsPerPlane) {
    case 0:
    case 1:
        m_nFormat = FMT_1BPP;
        break;
    case 2:
        m_nFormat = FMT_2BPP;
        break;
    case 4:
        m_nFormat = compression == BI_RLE4 ? FMT_4BPP_RLE : FMT_4BPP;
        break;
    case 8:
        m_nFormat = compression == BI_RLE8 ? FMT_8BPP_RLE : FMT_8BPP;
        break;
    case 16:
        m_nFormat = compression == BI_BITFIELDS ? FMT_16_MASKS : FMT_16_555;
        break;
    case 24:
        m_nFormat = FMT_24_888;
        break;
    case 32:
        m_nFormat = compression == BI_BITFIELDS ? FMT_32_MASKS : FMT_32_888;
        break;
    default:
        return false;
    }
    // Well-known masks replace the general mask code with a fixed layout; others, such as 0xF00,
    // 0xF0 and 0xF at 16 bits, keep FMT_16_MASKS. The size is tested here because a caller that
    // passes bits skips the table check above.
    if (compression == BI_BITFIELDS && m_pMasks != nullptr && size >= headerSize + 12) {
        const uint32_t red = U32(m_pMasks), green = U32(m_pMasks + 4), blue = U32(m_pMasks + 8);
        if (blue == 0x1F && green == 0x3E0 && red == 0x7C00) {
            m_nFormat = FMT_16_555;
        } else if (blue == 0x1F && green == 0x7E0 && red == 0xF800) {
            m_nFormat = FMT_16_565;
        } else if (blue == 0xFF && green == 0xFF00 && red == 0xFF0000) {
            m_nFormat = FMT_32_888;
        }
    }
    return true;
}

uint32_t GetDibImageSize(const QByteArray& infoHeader) {
    return platform::PackedDib::ImageSize(infoHeader);
}

uint32_t GetDibColorEntries(const QByteArray& infoHeader) {
    return platform::PackedDib::ColorEntries(infoHeader);
}

QByteArray BitmapToPackedDib(const QImage& bitmap, int bitCount, uint32_t compression) {
    if (bitmap.isNull()) {
        return {};
    }
    // Run-length coding applies only when it matches the depth; BI_RLE4 asked for at 8 bits gives
    // an uncompressed DIB.
    const bool rle =
        (compression == BI_RLE4 && bitCount == 4) || (compression == BI_RLE8 && bitCount == 8);
    return platform::PackedDib::FromImage(bitmap, bitCount, rle).Bytes();
}

bool SavePackedDibToFile(QIODevice* file, const QByteArray& info, const QByteArray& bits) {
    if (file == nullptr || info.size() < 40) {
        return false;
    }
    // In 64 bits: a damaged colour count must not wrap into a small header.
    const int64_t headerBytes = 40 + 4 * int64_t{GetDibColorEntries(info)};
    const int64_t imageSize = GetDibImageSize(info);
    if (info.size() < headerBytes) {
        return false;
    }
    const QByteArray pixels = bits.isEmpty() ? info.mid(headerBytes) : bits;
    // The BMP file header holds the sizes in 32 bits.
    constexpr int64_t fileHeader = platform::PackedDib::kFileHeaderSize;
    // Pixels may be longer than the image size, and the surplus is not written. For 256 colours
    // the bits start at 14 + 40 + 1024 = 1078.
    if (pixels.size() < imageSize || fileHeader + headerBytes + imageSize > int64_t{UINT32_MAX}) {
        return false;
    }
    const QByteArray head = platform::PackedDib::BmpFileHeader(
        uint32_t(fileHeader + headerBytes + imageSize), uint32_t(fileHeader + headerBytes));
    // Writing stops at the first short write, and what was already written stays on the device.
    return file->write(head) == head.size() &&
           file->write(info.constData(), headerBytes) == headerBytes &&
           file->write(pixels.constData(), imageSize) == imageSize;
}
