/*
 * Reads and writes a picture as BMP bytes directly on an archive's device. The info header and
 * colour table are kept in one block and the pixel bits in another. ReadBmp empties the object,
 * takes the header block, derives image size, colour count and palette from it, and reads the bits
 * last; a check that fails leaves the object empty. Serialize turns failures into archive errors.
 */
#include "image/Image.h"

#include "platform/Archive.h"
#include "platform/ByteOrder.h"
#include "platform/PackedDib.h"
#include "platform/imagekit/ImageLimits.h"

#include <QIODevice>
#include <algorithm>
#include <cstdlib>
#include <new>

QUILLARET_IMPLEMENT_SERIAL(clsImage, platform::Serializable, 0);

namespace {

using platform::U32At;

constexpr uint32_t kFileHeader = platform::PackedDib::kFileHeaderSize;
constexpr uint32_t kInfoHeader = platform::PackedDib::kInfoHeaderSize;

// A sequential device has no usable size or position, so only what is available now can be
// counted.
qint64 BytesLeft(const QIODevice& device) {
    return device.isSequential() ? device.bytesAvailable() : device.size() - device.pos();
}

} // namespace

uint32_t clsImage::Field(int offset) const {
    return U32At(m_header, offset);
}

void clsImage::Release() {
    m_header.clear();
    m_bits.clear();
    m_nImageSize = 0;
    m_nColors = 0;
    m_palette.clear();
}

void clsImage::CountColors(int bitCount) {
    const uint32_t used = Field(32);
    // A count stated in the header wins over the full table of the depth. An unlisted depth keeps
    // the 0 set by Release.
    if (used != 0) {
        m_nColors = used;
        return;
    }
    switch (bitCount) {
    case 1:
        m_nColors = 2;
        break;
    case 4:
        m_nColors = 16;
        break;
    case 8:
        m_nColors = 256;
        break;
    case 16:
    case 24:
    case 32:
        m_nColors = 0;
        break;
    default:
        break;
    }
}

bool clsImage::HasReadableSize() const {
    const int64_t width = int32_t(Field(4));
    // Widened before abs, because the magnitude of the lowest 32-bit height does not fit 32 bits.
    const int64_t height = std::abs(int64_t(int32_t(Field(8))));
    const int bitCount = int(Field(14) & 0xFFFF);
    return bitCount >= 1 && bitCount <= 32 && platform::imagekit::IsAcceptableSize(width, height);
}

void clsImage::ComputeImageSize() {
    if (Field(0) != kInfoHeader) {
        return;
    }
    // A size stated in the header is taken as it is; only 0 leads to the calculation.
    m_nImageSize = Field(20);
    // The size is computed only from a size the image kit accepts, so that it cannot
    // overflow.
    if (m_nImageSize == 0 && HasReadableSize()) {
        const int64_t height = int32_t(Field(8));
        const int64_t rowBytes =
            platform::PackedDib::RowBytes(int32_t(Field(4)), int(Field(14) & 0xFFFF));
        m_nImageSize = uint32_t(std::clamp<int64_t>(height * rowBytes, 0, UINT32_MAX));
    }
}

bool clsImage::CreatePaletteFromTable() {
    if (m_nColors == 0) {
        return false;
    }
    m_palette.clear();
    // The entries the header block holds.
    const auto held = uint32_t(std::max<qsizetype>(m_header.size() - kInfoHeader, 0) / 4);
    for (const QRgb color : platform::PackedDib::ReadColorTable(
             reinterpret_cast<const uint8_t*>(m_header.constData()) + kInfoHeader,
             std::min(m_nColors, held))) {
        m_palette.append(color);
    }
    return true;
}

bool clsImage::WriteBmp(QIODevice& file) const {
    if (m_header.isEmpty()) {
        return false;
    }
    // The archived form states no file size.
    const QByteArray head =
        platform::PackedDib::BmpFileHeader(0, kFileHeader + kInfoHeader + 4 * m_nColors);
    // Cut to exactly the length the bits offset promises, dropping anything that stood between the
    // colour table and the bits.
    const QByteArray header = m_header.left(kInfoHeader + 4 * m_nColors);
    const QByteArray bits = m_bits.left(m_nImageSize);
    return file.write(head) == head.size() && file.write(header) == header.size() &&
           file.write(bits) == bits.size();
}

bool clsImage::ReadBmp(QIODevice& file) {
    Release();
    uint32_t fileSize = 0; // not used
    uint32_t offBits = 0;
    if (!platform::PackedDib::ReadBmpFileHeader(file.read(kFileHeader), fileSize, offBits)) {
        return false;
    }
    // The lower bound keeps the subtraction from wrapping, and the upper one refuses an offset
    // beyond the data before memory is taken for it.
    if (offBits < kFileHeader + kInfoHeader || offBits - kFileHeader > BytesLeft(file)) {
        return false;
    }
    try {
        m_header = file.read(offBits - kFileHeader);
        if (m_header.size() != qsizetype(offBits - kFileHeader) || Field(0) != kInfoHeader ||
            !HasReadableSize()) {
            Release();
            return false;
        }
        // Both calls read fields of m_header, so they must follow its checks and come before the
        // limits tested below.
        ComputeImageSize();
        CountColors(int(Field(14) & 0xFFFF));
        // The cap of 256 is tested first, so 4 * m_nColors cannot overflow in the next test.
        if (m_nColors > 256 || kInfoHeader + 4 * m_nColors > uint32_t(m_header.size()) ||
            m_nImageSize > BytesLeft(file)) {
            Release();
            return false;
        }
        CreatePaletteFromTable();
        m_bits = file.read(m_nImageSize);
        if (m_bits.size() != qsizetype(m_nImageSize)) {
            Release();
            return false;
        }
    } catch (const std::bad_alloc&) {
        Release();
        return false;
    }
    // The device now stands just past the bits, where the next archived value begins.
    return true;
}

void clsImage::Serialize(platform::Archive& ar) {
    // The BMP bytes bypass the archive, so it is flushed first to keep them in order with values
    // already written.
    ar.Flush();
    if (ar.IsStoring()) {
        if (m_header.isEmpty()) {
            throw platform::ArchiveError(platform::ArchiveError::Kind::generic,
                                         QStringLiteral("the picture cannot be written"));
        }
        if (!WriteBmp(*ar.Device())) {
            ar.WriteFailed();
        }
    } else if (!ReadBmp(*ar.Device())) {
        throw platform::ArchiveError(platform::ArchiveError::Kind::generic,
                                     QStringLiteral("a picture in it is damaged"));
    }
}
