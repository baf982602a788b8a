/*
 * Turns pictures into packed device-independent bitmaps and BMP files, and reads such bytes back.
 * PackImage builds header, colour table and pixel bits in one buffer, with room in front for a
 * file header when one is wanted. Reading takes two steps: ReadLayout checks offsets and sizes
 * against the data and notes a fault instead of throwing, then FromLayout throws on that fault or
 * brings the bytes to the stored form, a 40-byte header followed without gaps by masks, colour
 * table and bits. PictureRows and ColorTable find their data by relying on that form.
 */
#include "platform/PackedDib.h"

#include "platform/ByteOrder.h"
#include "platform/PictureHeap.h"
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

constexpr char kBmpSignature[2] = {'B', 'M'};

// Takes the sentence fragments that ReadHeaderFields and ReadLayout give as faults, which is why
// those start in lower case and have no full stop.
[[noreturn]] void Damaged(const QString& why) {
    throw imagekit::ImageKitError(QStringLiteral("The bitmap is damaged: %1.").arg(why));
}

bool IsDibBitCount(int bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// The 16 standard colours of 4-bit pictures.
const QRgb kStandard16[16] = {
    0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFF808080,
    0xFFC0C0C0, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF,
};

// Compares squared distances in red, green and blue. Only a smaller distance replaces the best, so
// the lowest index wins a tie: 0x404040 is 3 * 64 * 64 = 12288 from both black and 0x808080 in the
// standard colours, and becomes black. An empty table answers 0.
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

// Tries an exact table first, in the order the colours appear, and falls back to a fixed or
// dithered one when the picture has more colours than the bit count can index. The scan lines are
// read as QRgb, so the picture must be in a 32-bit format.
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
                // Only a new colour beyond the limit ends the attempt: at 4 bits the 16th colour
                // still fits and the 17th gives up the exact table.
                if (size_t(seen.size()) == limit) {
                    exact = false;
                    // Leaves the row only; the outer loop stops because its condition tests
                    // `exact`.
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
            // Qt picks the table and dithers here. The indices then have to come from the
            // converted picture, as a nearest-colour search would lose the dithering.
            source = rgb.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
            const QList<QRgb> table = source.colorTable();
            // assign replaces the partly filled table of the failed exact attempt.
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
                // In the exact case every colour was entered in `seen` by the scan above, so the
                // lookup cannot miss.
                out.indices.push_back(uint8_t(exact ? seen.value(c) : Nearest(out.table, c)));
            }
        }
    }
    // A picture without pixels leaves the table empty. Its count goes into the header, where 0
    // means a full table of 2^bits entries, so one entry is added to keep header and table in
    // agreement.
    if (out.table.empty()) {
        out.table.push_back(0xFF000000);
    }
    return out;
}

// Encoded runs only (count, value), an end-of-line after each row and the end mark.
// RLE4 runs hold one index repeated.
QByteArray EncodeRle(const Indexed& px, int width, int height, bool four) {
    QByteArray out;
    // Rows are stored bottom row first, as in the uncompressed form.
    for (int row = height - 1; row >= 0; --row) {
        const uint8_t* line = px.indices.data() + size_t(row) * size_t(width);
        int x = 0;
        while (x < width) {
            int run = 1;
            // The count is a single byte, so a run stops at 255: 300 pixels of index 5 become 255,
            // 5, 45, 5. Runs never cross a row, because x + run stays below the width.
            while (x + run < width && run < 255 && line[x + run] == line[x]) {
                ++run;
            }
            out.append(char(run));
            // An RLE4 value byte holds two pixels, so the index is put in both halves: index 5
            // gives 0x55. The count is still in pixels.
            out.append(char(four ? (line[x] << 4) | line[x] : line[x]));
            x += run;
        }
        // A count of zero is an escape: 0, 0 ends a row and 0, 1 ends the picture. An encoded run
        // has a count of at least 1, so it cannot be mistaken for one.
        out.append('\0');
        out.append('\0');
    }
    out.append('\0');
    out.append('\1');
    return out;
}

} // namespace

// Builds 14 bytes: the signature, the file size, four reserved zero bytes and the offset of the
// bits from the start of the file.
QByteArray PackedDib::BmpFileHeader(uint32_t fileSize, uint32_t bitsAt) {
    QByteArray head(kBmpSignature, sizeof kBmpSignature);
    PutU32(head, fileSize);
    PutU32(head, 0);
    PutU32(head, bitsAt);
    return head;
}

bool PackedDib::HasBmpSignature(const QByteArray& bytes) {
    return bytes.size() >= qsizetype(sizeof kBmpSignature) &&
           HasBmpSignature(reinterpret_cast<const uint8_t*>(bytes.constData()));
}

// Reads two bytes without a length check; the caller makes sure they are there.
bool PackedDib::HasBmpSignature(const uint8_t* p) {
    return p[0] == uint8_t(kBmpSignature[0]) && p[1] == uint8_t(kBmpSignature[1]);
}

// Overwrites the first two bytes in place, so the array must already hold them.
void PackedDib::PutBmpSignature(QByteArray& bytes) {
    bytes[0] = kBmpSignature[0];
    bytes[1] = kBmpSignature[1];
}

// Leaves both outputs untouched when it answers false. The stated file size is handed on without
// being compared with the real one.
bool PackedDib::ReadBmpFileHeader(const QByteArray& bytes, uint32_t& fileSize, uint32_t& bitsAt) {
    if (bytes.size() < qsizetype(kFileHeaderSize) || !HasBmpSignature(bytes)) {
        return false;
    }
    fileSize = U32At(bytes, 2);
    bitsAt = U32At(bytes, 10);
    return true;
}

bool PackedDib::IsInfoHeaderSize(uint32_t size) {
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// Answers null on success, else the reason as a fragment for the damage message. The OS/2 headers
// of 12, 16 and 64 bytes are understood here too, although ReadLayout turns them down. Bit count,
// dimensions and compression are passed on without judgement.
const char* PackedDib::ReadHeaderFields(const uint8_t* p, size_t size, HeaderFields& fields) {
    fields = HeaderFields();
    // The first four bytes state the header's own length and have to be readable before that
    // length can be checked.
    if (size < 4) {
        return "its header is incomplete";
    }
    fields.size = U32(p);
    const bool os2 = fields.size == 12 || fields.size == 16 || fields.size == 64;
    if (!os2 && !IsInfoHeaderSize(fields.size)) {
        return "its header size is unknown";
    }
    if (size < fields.size) {
        return "its header is incomplete";
    }
    // The 12-byte header has 16-bit dimensions, ends after the bit count and is followed by colour
    // entries of three bytes instead of four.
    if (fields.size == 12) {
        fields.width = U16(p + 4);
        fields.height = int16_t(U16(p + 6));
        fields.planes = U16(p + 8);
        fields.bitCount = U16(p + 10);
        fields.tableEntryBytes = 3;
        return nullptr;
    }
    fields.width = int32_t(U32(p + 4));
    fields.height = int32_t(U32(p + 8));
    fields.planes = U16(p + 12);
    fields.bitCount = U16(p + 14);
    // A 16-byte header ends at the bit count, so the later fields keep their defaults.
    if (fields.size >= kInfoHeaderSize) {
        fields.compression = U32(p + 16);
        fields.sizeImage = U32(p + 20);
        fields.colorsUsed = U32(p + 32);
        fields.colorsImportant = U32(p + 36);
    }
    // The 64-byte OS/2 header is longer than 40 bytes as well, but carries other fields where the
    // longer info headers have their masks.
    if (fields.size > kInfoHeaderSize && !os2) {
        // A 52-byte header has room for three masks after its first 40 bytes; from 56 bytes on a
        // fourth, for alpha, follows.
        fields.maskCount = fields.size >= 56 ? 4 : 3;
        for (int i = 0; i < fields.maskCount; ++i) {
            fields.masks[size_t(i)] = U32(p + kInfoHeaderSize + 4 * i);
        }
    }
    return nullptr;
}

// Writes exactly 40 bytes with one plane and no resolution. ColorEntries and ImageSize read the
// fields back by their offsets, so the order and widths here must stay as they are.
void PackedDib::AppendInfoHeader(QByteArray& out, const InfoHeader& header) {
    PutU32(out, kInfoHeaderSize);
    PutU32(out, uint32_t(header.width));
    PutU32(out, uint32_t(header.height));
    PutU16(out, 1);
    PutU16(out, uint16_t(header.bitCount));
    PutU32(out, header.compression);
    PutU32(out, header.sizeImage);
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, header.colorsUsed);
    PutU32(out, 0);
}

// Entries are stored blue, green, red and a zero byte; the colour's alpha is dropped.
void PackedDib::PutTableColor(uint8_t* entry, QRgb color) {
    entry[0] = uint8_t(qBlue(color));
    entry[1] = uint8_t(qGreen(color));
    entry[2] = uint8_t(qRed(color));
    entry[3] = 0;
}

void PackedDib::AppendColorTable(QByteArray& out, const QRgb* colors, size_t count) {
    const qsizetype at = out.size();
    out.resize(at + qsizetype(4 * count));
    // The pointer is taken after the resize, which may move the array's storage.
    auto* entry = reinterpret_cast<uint8_t*>(out.data() + at);
    for (size_t i = 0; i < count; ++i, entry += 4) {
        PutTableColor(entry, colors[i]);
    }
}

// entryBytes is the step from one entry to the next, so three-byte tables can be read as well. The
// caller has to make sure that count * entryBytes bytes are readable.
std::vector<QRgb> PackedDib::ReadColorTable(const uint8_t* table, size_t count, int entryBytes) {
    std::vector<QRgb> colors(count);
    for (size_t i = 0; i < count; ++i, table += entryBytes) {
        colors[i] = TableColor(table);
    }
    return colors;
}

uint32_t PackedDib::Field(int offset) const {
    return U32At(m_bytes, offset);
}

// Counts the four-byte units between the 40-byte header and the bits. Above 8 bits the masks are
// counted along with the table: 16-bit bit fields without a table give 3, so their bits start at
// 40 + 4 * 3 = 52.
uint32_t PackedDib::ColorEntries(const QByteArray& header) {
    const int bits = int(U32At(header, 14) & 0xFFFF);
    const uint32_t used = U32At(header, 32);
    if (bits > 8) {
        const uint32_t compression = U32At(header, 16);
        // Summed in 64 bits and capped, since a stated count near the 32-bit limit would wrap to a
        // small number once the masks are added.
        const uint64_t entries = uint64_t{used} + (compression == BI_BITFIELDS        ? 3
                                                   : compression == BI_ALPHABITFIELDS ? 4
                                                                                      : 0);
        return uint32_t(std::min<uint64_t>(entries, UINT32_MAX));
    }
    // A stated count of 0 stands for the full table, 256 entries at 8 bits.
    return used != 0 ? used : (1u << bits);
}

// Trusts a stated size and works one out only when it is 0: 5 pixels at 24 bits take 15 bytes,
// padded to 16, so 3 rows give 48. A result too large for 32 bits answers UINT32_MAX.
uint32_t PackedDib::ImageSize(const QByteArray& header) {
    const uint32_t stored = U32At(header, 20);
    if (stored != 0) {
        return stored;
    }
    // Widened before the sign is dropped, because the lowest 32-bit height, from a top-down
    // picture, has no positive 32-bit counterpart.
    const int64_t height = std::abs(int64_t(int32_t(U32At(header, 8))));
    const int bits = int(U32At(header, 14) & 0xFFFF);
    const int planes = int(U32At(header, 12) & 0xFFFF);
    // At most 2^60; the product with the height is checked before it is formed.
    const int64_t row = PackedDib::RowBytes(int32_t(U32At(header, 4)), bits) * std::max(planes, 1);
    if (row < 0 || (row != 0 && height > int64_t{UINT32_MAX} / row)) {
        return UINT32_MAX;
    }
    return uint32_t(height * row);
}

namespace {

// The rows of the picture, bottom row first, each padded with zeros to rowBytes.
void PackRows(const QImage& rgb, const Indexed& indexed, int bitCount, uint32_t rowBytes,
              uint8_t* bits) {
    const int w = rgb.width(), h = rgb.height();
    for (int y = 0; y < h; ++y) {
        uint8_t* out = bits + size_t(PackedDib::StoredRow(y, h, false)) * rowBytes;
        const auto* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        size_t used = 0;
        switch (bitCount) {
        case 1:
        case 4:
        case 8: {
            // The buffer arrives uninitialized and the pixels are merged in with OR, so the row
            // must be cleared first.
            std::fill_n(out, rowBytes, uint8_t(0));
            const uint8_t* line = indexed.indices.data() + size_t(y) * size_t(w);
            for (int x = 0; x < w; ++x) {
                const int bit = x * bitCount;
                // The leftmost pixel takes the highest bits of its byte. At 4 bits, pixel 3 has
                // bit = 12, which is byte 1 with shift 8 - 4 - 4 = 0, the low half; pixel 2 has
                // shift 4, the high half.
                out[bit / 8] |= uint8_t(line[x] << (8 - bitCount - bit % 8));
            }
            used = rowBytes;
            break;
        }
        case 16:
            for (int x = 0; x < w; ++x) {
                const QRgb c = in[x];
                // Keeps the top five bits of each colour and leaves the highest bit zero: 0xFF8000
                // gives 31 << 10 | 16 << 5 | 0 = 0x7E00.
                const unsigned v = unsigned(qRed(c) >> 3) << 10 | unsigned(qGreen(c) >> 3) << 5 |
                                   unsigned(qBlue(c) >> 3);
                qToLittleEndian(uint16_t(v), out + 2 * x);
            }
            used = size_t(w) * 2;
            break;
        case 24: {
            // Four pixels (B, G, R each) at a time as three little-endian words.
            int x = 0;
            for (; x + 4 <= w; x += 4) {
                const uint32_t a = in[x], b = in[x + 1], c = in[x + 2], d = in[x + 3];
                // The first word holds pixel a and the blue of b, the second the green and red of
                // b and the blue and green of c, the third the red of c and all of d. The shifts
                // and masks drop each pixel's top byte.
                qToLittleEndian((a & 0xFFFFFFu) | b << 24, out + 3 * x);
                qToLittleEndian((b >> 8 & 0xFFFFu) | c << 16, out + 3 * x + 4);
                qToLittleEndian((c >> 16 & 0xFFu) | d << 8, out + 3 * x + 8);
            }
            // The one to three pixels left over are written byte by byte, because a whole group of
            // words could run past the row.
            for (; x < w; ++x) {
                const QRgb c = in[x];
                out[3 * x] = uint8_t(qBlue(c));
                out[3 * x + 1] = uint8_t(qGreen(c));
                out[3 * x + 2] = uint8_t(qRed(c));
            }
            used = size_t(w) * 3;
            break;
        }
        default:
            // Blue, green, red and a zero byte: the pixel as a little-endian word without its
            // top byte.
            for (int x = 0; x < w; ++x) {
                qToLittleEndian(uint32_t(in[x] & 0xFFFFFFu), out + 4 * x);
            }
            used = size_t(w) * 4;
            break;
        }
        // Clears the padding after the pixels, which would otherwise hold whatever was in the
        // uninitialized buffer.
        std::fill(out + used, out + rowBytes, uint8_t(0));
    }
}

// FromImage's DIB after lead bytes left for the caller, in one buffer.
QByteArray PackImage(const QImage& image, int bitCount, bool rle, qsizetype lead) {
    // An unsupported bit count is packed as 24 bits rather than refused.
    if (!IsDibBitCount(bitCount)) {
        bitCount = 24;
    }
    // An ARGB32 picture is packed from its own pixels at 16 bits and more, which take no
    // alpha; any other is converted once.
    const bool asItIs = image.format() == QImage::Format_RGB32 ||
                        (image.format() == QImage::Format_ARGB32 && bitCount > 8);
    const QImage rgb = asItIs ? image : image.convertToFormat(QImage::Format_RGB32);
    const int w = rgb.width(), h = rgb.height();
    Indexed indexed;
    if (bitCount <= 8) {
        indexed = ToIndexed(rgb, bitCount);
    }
    // Run-length encoding exists for 4 and 8 bits only; at other bit counts the request is
    // ignored.
    const bool encode = rle && (bitCount == 4 || bitCount == 8);
    // Encoded before the buffer is allocated, since the length of the runs is known only
    // afterwards.
    const QByteArray runs = encode ? EncodeRle(indexed, w, h, bitCount == 4) : QByteArray();
    const auto rowBytes = uint32_t(PackedDib::RowBytes(w, bitCount));
    const qsizetype bitsSize = encode ? runs.size() : qsizetype(rowBytes) * h;
    PackedDib::InfoHeader info;
    info.width = w;
    info.height = h;
    info.bitCount = bitCount;
    info.compression =
        encode ? (bitCount == 4 ? PackedDib::BI_RLE4 : PackedDib::BI_RLE8) : PackedDib::BI_RGB;
    info.sizeImage = uint32_t(bitsSize);
    info.colorsUsed = bitCount <= 8 ? uint32_t(indexed.table.size()) : 0;
    QByteArray header;
    PackedDib::AppendInfoHeader(header, info);
    PackedDib::AppendColorTable(header, indexed.table.data(), indexed.table.size());
    // Left uninitialized because the header, table and bits written below cover everything after
    // the lead bytes. Those lead bytes are the caller's to fill.
    QByteArray out(lead + header.size() + bitsSize, Qt::Uninitialized);
    MakePicturePages(out.data(), size_t(out.size()));
    std::copy(header.cbegin(), header.cend(), out.begin() + lead);
    auto* bits = reinterpret_cast<uint8_t*>(out.data() + lead + header.size());
    if (encode) {
        std::copy(runs.cbegin(), runs.cend(), reinterpret_cast<char*>(bits));
    } else {
        PackRows(rgb, indexed, bitCount, rowBytes, bits);
    }
    return out;
}

} // namespace

PackedDib PackedDib::FromImage(const QImage& image, int bitCount, bool rle) {
    return PackedDib(PackImage(image, bitCount, rle, 0));
}

QByteArray PackedDib::BmpFileFromImage(const QImage& image, int bitCount, bool rle) {
    QByteArray file = PackImage(image, bitCount, rle, kFileHeaderSize);
    // Reads the entry count back from the header just written: with 2 entries the bits start at 14
    // + 40 + 8 = 62, and at 24 bits with none at 54.
    const uint32_t entries = ColorEntries(file.sliced(kFileHeaderSize, kInfoHeaderSize));
    const QByteArray head =
        BmpFileHeader(uint32_t(file.size()), kFileHeaderSize + kInfoHeaderSize + 4 * entries);
    std::copy(head.cbegin(), head.cend(), file.begin());
    return file;
}

// True for the 5-5-5 layout at 16 bits and the 8-8-8 layout at 32, the ones assumed when a header
// names no masks. The alpha mask is not looked at, and other bit counts answer false.
bool PackedDib::Layout::HasPlainMasks() const {
    return (bitCount == 16 && masks[0] == 0x7C00 && masks[1] == 0x03E0 && masks[2] == 0x001F) ||
           (bitCount == 32 && masks[0] == 0xFF0000 && masks[1] == 0x00FF00 && masks[2] == 0x0000FF);
}

// All offsets count from the start of the data, not from the header. A negative bitsAt means the
// bits follow the colour table directly. On a fault the layout holds only what was read up to
// then, so `fault` must be looked at before the other fields.
PackedDib::Layout PackedDib::ReadLayout(const QByteArray& data, qsizetype headerAt, qint64 bitsAt) {
    Layout dib;
    dib.headerAt = headerAt;
    const auto fail = [&](const char* why) {
        dib.fault = QLatin1String(why);
        return dib;
    };
    const qint64 size = data.size();
    if (headerAt < 0 || size - headerAt < 4) {
        return fail("its header is incomplete");
    }
    dib.headerSize = U32At(data, headerAt);
    if (!IsInfoHeaderSize(dib.headerSize)) {
        return fail("its header is not an info header of a known size");
    }
    HeaderFields fields;
    if (const char* fault =
            ReadHeaderFields(reinterpret_cast<const uint8_t*>(data.constData()) + headerAt,
                             size_t(size - headerAt), fields)) {
        return fail(fault);
    }
    const QByteArray header = data.mid(headerAt, kInfoHeaderSize);
    dib.width = fields.width;
    dib.height = fields.height;
    dib.bitCount = fields.bitCount;
    dib.compression = fields.compression;
    if (!IsDibBitCount(dib.bitCount)) {
        return fail("its bit count is not supported");
    }
    // A negative height is allowed and marks a picture stored top row first; a zero height would
    // also break the division by rows below.
    if (dib.width <= 0 || dib.height == 0) {
        return fail("it has no pixels");
    }
    const bool bitFields = dib.compression == BI_BITFIELDS || dib.compression == BI_ALPHABITFIELDS;
    if (bitFields && dib.bitCount != 16 && dib.bitCount != 32) {
        return fail("its bit fields do not fit its bit count");
    }
    // The masks: in a longer header after the 40 bytes (alpha from 56 on), behind a
    // 40-byte header for bit fields only.
    qint64 tableAt = headerAt + dib.headerSize;
    if (bitFields && fields.maskCount == 0) {
        const int maskCount = dib.compression == BI_ALPHABITFIELDS ? 4 : 3;
        // The masks sit between the header and the colour table, so the table moves back by 12 or
        // 16 bytes.
        tableAt += 4 * maskCount;
        if (tableAt > size) {
            return fail("its bit fields are incomplete");
        }
        for (int i = 0; i < maskCount; ++i) {
            fields.masks[size_t(i)] = U32At(data, headerAt + kInfoHeaderSize + 4 * i);
        }
    }
    if (bitFields) {
        dib.masks = fields.masks;
    } else if (dib.bitCount == 16) {
        dib.masks = {0x7C00, 0x03E0, 0x001F, 0};
    } else if (dib.bitCount == 32) {
        dib.masks = {0xFF0000, 0x00FF00, 0x0000FF, 0};
    }
    dib.tableAt = tableAt;
    const uint32_t used = fields.colorsUsed;
    // Above 8 bits a stated table is optional, but it still takes up room before the bits and has
    // to be counted.
    dib.tableEntries = used != 0 ? used : dib.bitCount <= 8 ? 1u << dib.bitCount : 0;
    if (dib.bitCount <= 8 && dib.tableEntries > (1u << dib.bitCount)) {
        return fail("its colour table is too large");
    }
    const qint64 tableEnd = tableAt + 4 * qint64{dib.tableEntries};
    if (tableEnd > size) {
        return fail("its colour table is incomplete");
    }
    dib.bitsAt = bitsAt < 0 ? tableEnd : bitsAt;
    // A gap between the table and the bits is accepted; bits that overlap the table or start
    // beyond the data are not.
    if (dib.bitsAt < tableEnd || dib.bitsAt > size) {
        return fail("the offset of its bits lies outside the data");
    }
    const bool uncompressed = dib.compression == BI_RGB || bitFields;
    const int64_t rows = std::abs(int64_t{dib.height});
    const int64_t row = PackedDib::RowBytes(dib.width, dib.bitCount);
    // Divided rather than multiplied: the product of a 32-bit width and height overflows.
    if (uncompressed ? row > (size - dib.bitsAt) / rows
                     : ImageSize(header) > uint64_t(size - dib.bitsAt)) {
        return fail("its bits are shorter than its header says");
    }
    // The check above bounds row * rows by the length of the data, so this product cannot
    // overflow.
    dib.bitsSize = qsizetype(uncompressed ? row * rows : ImageSize(header));
    return dib;
}

// Throws when the layout has a fault. The layout must have been read from this same data, as its
// offsets are used here without another check.
PackedDib PackedDib::FromLayout(const QByteArray& data, const Layout& dib) {
    if (!dib.fault.isEmpty()) {
        Damaged(dib.fault);
    }
    const qsizetype tableEnd = dib.tableAt + 4 * qsizetype(dib.tableEntries);
    const uint32_t statedSize = U32At(data, dib.headerAt + 20);
    // A packed DIB already in the program's form is taken as it is, without a copy.
    if (dib.headerAt == 0 && dib.headerSize == kInfoHeaderSize && dib.bitsAt == tableEnd &&
        dib.bitsAt + dib.bitsSize == data.size() &&
        (statedSize == 0 || statedSize == uint32_t(dib.bitsSize))) {
        return PackedDib(data);
    }
    QByteArray header = data.mid(dib.headerAt, kInfoHeaderSize);
    const bool bitFields = dib.compression == BI_BITFIELDS || dib.compression == BI_ALPHABITFIELDS;
    // What follows the 40-byte header: the masks of bit fields, then the colour table.
    QByteArray masksAndTable;
    // With a 40-byte header the masks and table already lie in the wanted order and are copied in
    // one piece.
    if (dib.headerSize == kInfoHeaderSize) {
        masksAndTable =
            data.mid(dib.headerAt + kInfoHeaderSize, tableEnd - dib.headerAt - kInfoHeaderSize);
    } else {
        // A longer header is cut to 40 bytes and its masks are written out behind it. A 108-byte
        // header with bit fields and an alpha mask becomes 40 bytes and four masks, so its bits
        // start at 56.
        const bool alpha = bitFields && dib.masks[3] != 0;
        const bool table = dib.bitCount <= 8;
        qToLittleEndian(kInfoHeaderSize, header.data());
        // With an alpha mask the compression has to change too, or ColorEntries would count three
        // masks and place the bits four bytes early.
        qToLittleEndian(uint32_t(alpha ? BI_ALPHABITFIELDS : dib.compression), header.data() + 16);
        // Above 8 bits the optional table is dropped, and its count is set to 0 so that
        // ColorEntries does not skip entries that are gone.
        qToLittleEndian(table ? dib.tableEntries : 0u, header.data() + 32);
        if (bitFields) {
            for (size_t i = 0; i < (alpha ? 4u : 3u); ++i) {
                PutU32(masksAndTable, dib.masks[i]);
            }
        }
        if (table) {
            masksAndTable += data.mid(dib.tableAt, 4 * qsizetype(dib.tableEntries));
        }
    }
    // Uncompressed bits are the rows the header describes; a stated size says so too.
    if ((dib.compression == BI_RGB || bitFields) && U32At(header, 20) != 0) {
        qToLittleEndian(uint32_t(dib.bitsSize), header.data() + 20);
    }
    return PackedDib(header + masksAndTable + data.mid(dib.bitsAt, dib.bitsSize));
}

PackedDib PackedDib::FromPacked(const QByteArray& bytes) {
    return FromLayout(bytes, ReadLayout(bytes, 0));
}

PackedDib::Layout PackedDib::ReadBmpLayout(const QByteArray& file) {
    uint32_t fileSize = 0, bitsAt = 0;
    if (!ReadBmpFileHeader(file, fileSize, bitsAt)) {
        Layout dib;
        dib.fault = QLatin1String(kNoBmpFileHeader);
        return dib;
    }
    // The offset of the bits comes from the file header, so a gap after the colour table is
    // honoured here and closed by FromLayout.
    return ReadLayout(file, kFileHeaderSize, bitsAt);
}

PackedDib PackedDib::FromBmpFile(const QByteArray& file) {
    return FromLayout(file, ReadBmpLayout(file));
}

QImage PackedDib::ToImage() const {
    if (IsNull()) {
        return {};
    }
    imagekit::ImageBudget budget;
    return imagekit::DecodePackedDib(m_bytes, budget);
}

// The stored bytes follow the file header unchanged; only the total size and the offset of the
// bits have to be worked out.
QByteArray PackedDib::ToBmpFile() const {
    return BmpFileHeader(kFileHeaderSize + uint32_t(m_bytes.size()),
                         kFileHeaderSize + HeaderBytes()) +
           m_bytes;
}

// Gives the top row and the step to the next one down, so callers need not know the storage order.
// Empty for a null or compressed picture and when the bits are too short. The pointer leads into
// this object's bytes and holds only as long as they do.
PackedDib::Rows PackedDib::PictureRows() const {
    const int64_t rows = std::abs(int64_t{Height()});
    const int64_t rowBytes = RowBytes(Width(), BitCount());
    const bool uncompressed = CompressionType() == BI_RGB || CompressionType() == BI_BITFIELDS ||
                              CompressionType() == BI_ALPHABITFIELDS;
    const int64_t bitsAt = int64_t{kInfoHeaderSize} + 4 * int64_t{ColorEntries(m_bytes)};
    if (IsNull() || !uncompressed || rowBytes <= 0 || rows == 0 || bitsAt > m_bytes.size() ||
        (m_bytes.size() - bitsAt) / rowBytes < rows) {
        return {};
    }
    const bool topDown = Height() < 0;
    const auto* bits = reinterpret_cast<const uint8_t*>(m_bytes.constData()) + bitsAt;
    // For a bottom-up picture of 3 rows of 16 bytes the top row lies 32 bytes into the bits, and
    // the step is -16.
    return {bits + StoredRow(0, rows, topDown) * rowBytes,
            topDown ? ptrdiff_t(rowBytes) : -ptrdiff_t(rowBytes)};
}

std::vector<QRgb> PackedDib::ColorTable() const {
    if (IsNull() || BitCount() > 8) {
        return {};
    }
    const uint32_t entries = ColorEntries(m_bytes);
    // Computed in 64 bits, since four times a large stated count would not fit in 32; a table that
    // runs past the bytes gives an empty result.
    if (int64_t{kInfoHeaderSize} + 4 * int64_t{entries} > m_bytes.size()) {
        return {};
    }
    return ReadColorTable(reinterpret_cast<const uint8_t*>(m_bytes.constData()) + kInfoHeaderSize,
                          entries);
}

bool PackedDib::WriteBmp(QIODevice& device) const {
    const QByteArray file = ToBmpFile();
    // A partial write counts as failure, as does the device's error answer of -1.
    return device.write(file) == file.size();
}

bool PackedDib::SaveDibAsBmpFile(const QString& path) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    if (!WriteBmp(file)) {
        // QSaveFile writes to a temporary file, so cancelling leaves a file already at the path as
        // it was.
        file.cancelWriting();
        return false;
    }
    return CommitSaveFile(file);
}

} // namespace platform
