#include "platform/PackedDib.h"

#include "platform/ByteOrder.h"
#include "platform/SaveFile.h"
#include "platform/imagekit/DibDecoder.h"
#include "platform/imagekit/ImageBudget.h"
#include "platform/imagekit/ImageKitError.h"

#include <QHash>
#include <QIODevice>
#include <QSaveFile>
#include <algorithm>
#include <vector>

namespace platform {
namespace {

// Negative for a negative width; at most 2^44 for any header's width and bit count.
int64_t RowBytes(int width, int bitCount) {
    return (int64_t(width) * bitCount + 31) / 32 * 4;
}

[[noreturn]] void Damaged(const char* why) {
    throw imagekit::ImageKitError(
        QStringLiteral("The bitmap is damaged: %1.").arg(QLatin1String(why)));
}

// The 16 standard colours of 4-bit pictures.
const QRgb kStandard16[16] = {
    0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFF808080,
    0xFFC0C0C0, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF,
};

int Nearest(const std::vector<QRgb>& table, QRgb c) {
    int best = 0;
    int bestDistance = INT32_MAX;
    for (size_t i = 0; i < table.size(); ++i) {
        const int dr = qRed(c) - qRed(table[i]), dg = qGreen(c) - qGreen(table[i]),
                  db = qBlue(c) - qBlue(table[i]);
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = int(i);
        }
    }
    return best;
}

// Colour indices of every pixel (top row first) and their table, for 1, 4 or 8 bits.
struct Indexed {
    std::vector<QRgb> table;
    std::vector<uint8_t> indices;
};

Indexed ToIndexed(const QImage& rgb, int bitCount) {
    const size_t limit = size_t(1) << bitCount;
    Indexed out;
    QHash<QRgb, int> seen;
    // One bit is always black and white, as the system's conversion gives it.
    bool exact = bitCount > 1;
    for (int y = 0; exact && y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = line[x] | 0xFF000000u;
            if (!seen.contains(c)) {
                if (size_t(seen.size()) == limit) {
                    exact = false;
                    break;
                }
                seen.insert(c, int(out.table.size()));
                out.table.push_back(c);
            }
        }
    }
    QImage source = rgb;
    if (!exact) {
        if (bitCount == 8) {
            source = rgb.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
            const QList<QRgb> table = source.colorTable();
            out.table.assign(table.begin(), table.end());
        } else if (bitCount == 4) {
            out.table.assign(std::begin(kStandard16), std::end(kStandard16));
        } else {
            out.table = {0xFF000000, 0xFFFFFFFF};
        }
    }
    out.indices.reserve(size_t(rgb.width()) * size_t(rgb.height()));
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            if (source.format() == QImage::Format_Indexed8) {
                out.indices.push_back(uint8_t(source.pixelIndex(x, y)));
            } else {
                const QRgb c = rgb.pixel(x, y) | 0xFF000000u;
                out.indices.push_back(uint8_t(exact ? seen.value(c) : Nearest(out.table, c)));
            }
        }
    }
    if (out.table.empty()) {
        out.table.push_back(0xFF000000);
    }
    return out;
}

// Encoded runs only (count, value), an end-of-line after each row and the end mark.
// RLE4 runs hold one index repeated.
QByteArray EncodeRle(const Indexed& px, int width, int height, bool four) {
    QByteArray out;
    for (int row = height - 1; row >= 0; --row) {
        const uint8_t* line = px.indices.data() + size_t(row) * size_t(width);
        int x = 0;
        while (x < width) {
            int run = 1;
            while (x + run < width && run < 255 && line[x + run] == line[x]) {
                ++run;
            }
            out.append(char(run));
            out.append(char(four ? (line[x] << 4) | line[x] : line[x]));
            x += run;
        }
        out.append('\0');
        out.append('\0');
    }
    out.append('\0');
    out.append('\1');
    return out;
}

} // namespace

uint32_t PackedDib::Field(int offset) const {
    return U32At(m_bytes, offset);
}

uint32_t PackedDib::ColorEntries(const QByteArray& header) {
    const int bits = int(U32At(header, 14) & 0xFFFF);
    const uint32_t used = U32At(header, 32);
    if (bits > 8) {
        const uint64_t entries = uint64_t{used} + (U32At(header, 16) == BI_BITFIELDS ? 3 : 0);
        return uint32_t(std::min<uint64_t>(entries, UINT32_MAX));
    }
    return used != 0 ? used : (1u << bits);
}

uint32_t PackedDib::ImageSize(const QByteArray& header) {
    const uint32_t stored = U32At(header, 20);
    if (stored != 0) {
        return stored;
    }
    const int64_t height = std::abs(int64_t(int32_t(U32At(header, 8))));
    const int bits = int(U32At(header, 14) & 0xFFFF);
    const int planes = int(U32At(header, 12) & 0xFFFF);
    // At most 2^60; the product with the height is checked before it is formed.
    const int64_t row = RowBytes(int32_t(U32At(header, 4)), bits) * std::max(planes, 1);
    if (row < 0 || (row != 0 && height > int64_t{UINT32_MAX} / row)) {
        return UINT32_MAX;
    }
    return uint32_t(height * row);
}

PackedDib PackedDib::FromImage(const QImage& image, int bitCount, bool rle) {
    switch (bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        bitCount = 24;
    }
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const int w = rgb.width(), h = rgb.height();
    Indexed indexed;
    if (bitCount <= 8) {
        indexed = ToIndexed(rgb, bitCount);
    }
    const bool encode = rle && (bitCount == 4 || bitCount == 8);
    QByteArray bits;
    if (encode) {
        bits = EncodeRle(indexed, w, h, bitCount == 4);
    } else {
        const auto rowBytes = uint32_t(RowBytes(w, bitCount));
        bits = QByteArray(qsizetype(rowBytes) * h, '\0');
        for (int y = 0; y < h; ++y) {
            auto* out = reinterpret_cast<uint8_t*>(bits.data()) + size_t(h - 1 - y) * rowBytes;
            const auto* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                const QRgb c = in[x];
                switch (bitCount) {
                case 1:
                case 4:
                case 8: {
                    const unsigned index = indexed.indices[size_t(y) * size_t(w) + size_t(x)];
                    const int bit = x * bitCount;
                    out[bit / 8] |= uint8_t(index << (8 - bitCount - bit % 8));
                    break;
                }
                case 16: {
                    const unsigned v = unsigned(qRed(c) >> 3) << 10 |
                                       unsigned(qGreen(c) >> 3) << 5 | unsigned(qBlue(c) >> 3);
                    qToLittleEndian(uint16_t(v), out + 2 * x);
                    break;
                }
                default: {
                    const int step = bitCount / 8;
                    out[step * x] = uint8_t(qBlue(c));
                    out[step * x + 1] = uint8_t(qGreen(c));
                    out[step * x + 2] = uint8_t(qRed(c));
                    break;
                }
                }
            }
        }
    }
    QByteArray dib;
    PutU32(dib, kInfoHeaderSize);
    PutU32(dib, uint32_t(w));
    PutU32(dib, uint32_t(h));
    PutU16(dib, 1);
    PutU16(dib, uint16_t(bitCount));
    PutU32(dib, encode ? (bitCount == 4 ? BI_RLE4 : BI_RLE8) : BI_RGB);
    PutU32(dib, uint32_t(bits.size()));
    PutU32(dib, 0);
    PutU32(dib, 0);
    PutU32(dib, bitCount <= 8 ? uint32_t(indexed.table.size()) : 0);
    PutU32(dib, 0);
    for (QRgb c : indexed.table) {
        dib.append(char(qBlue(c)));
        dib.append(char(qGreen(c)));
        dib.append(char(qRed(c)));
        dib.append('\0');
    }
    return PackedDib(dib + bits);
}

PackedDib PackedDib::FromPacked(const QByteArray& bytes) {
    if (bytes.size() < qsizetype(kInfoHeaderSize) || U32At(bytes, 0) != kInfoHeaderSize) {
        Damaged("its header is not a 40-byte info header");
    }
    const int bits = int(U32At(bytes, 14) & 0xFFFF);
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        Damaged("its bit count is not supported");
    }
    const uint64_t colours = ColorEntries(bytes);
    if ((bits <= 8 && colours > (1u << bits)) || colours > 259) {
        Damaged("its colour table is too large");
    }
    const uint64_t needed = kInfoHeaderSize + 4 * colours + uint64_t(ImageSize(bytes));
    if (needed > uint64_t(bytes.size())) {
        Damaged("its bits are shorter than its header says");
    }
    return PackedDib(bytes.left(qsizetype(needed)));
}

PackedDib PackedDib::FromBmpFile(const QByteArray& file) {
    if (file.size() < qsizetype(kFileHeaderSize + kInfoHeaderSize) || file[0] != 'B' ||
        file[1] != 'M') {
        Damaged("it does not start with \"BM\" and a header");
    }
    PackedDib dib = FromPacked(file.mid(kFileHeaderSize));
    const uint32_t offBits = U32At(file, 10);
    if (offBits < kFileHeaderSize + dib.HeaderBytes() || offBits > uint32_t(file.size())) {
        Damaged("the offset of its bits lies outside the file");
    }
    // The bits start at bfOffBits, which may leave a gap after the colour table.
    const QByteArray header = file.mid(kFileHeaderSize, dib.HeaderBytes());
    return FromPacked(header + file.mid(offBits));
}

QImage PackedDib::ToImage() const {
    if (IsNull()) {
        return {};
    }
    imagekit::ImageBudget budget;
    return imagekit::DecodePackedDib(m_bytes, budget);
}

QByteArray PackedDib::ToBmpFile() const {
    QByteArray file;
    file.append("BM");
    PutU32(file, kFileHeaderSize + uint32_t(m_bytes.size()));
    PutU32(file, 0);
    PutU32(file, kFileHeaderSize + HeaderBytes());
    return file + m_bytes;
}

bool PackedDib::WriteBmp(QIODevice& device) const {
    const QByteArray file = ToBmpFile();
    return device.write(file) == file.size();
}

bool PackedDib::SaveDibAsBmpFile(const QString& path) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    if (!WriteBmp(file)) {
        file.cancelWriting();
        return false;
    }
    return CommitSaveFile(file);
}

} // namespace platform
