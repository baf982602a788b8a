/*
 * Reads and writes single pixels of an image store at 1, 4, 8, 16, 24 or 32 bits. Reading goes
 * from picture row to stored row, RawValue pulls out the bits and Read turns them into a colour.
 * Writing goes the other way in two calls: Encode turns a colour into a stored value, and Write
 * puts that value in place and marks the point as changed. Write needs an object made from a
 * non-const store, as the const constructor leaves its two pointers null.
 */
#include "paint/DIBSectionPixels.h"

int NearestIndex(const QRgb* table, int count, QRgb color) {
    int best = 0;
    int bestDistance = INT32_MAX;
    for (int i = 0; i < count; ++i) {
        const int dr = qRed(color) - qRed(table[i]);
        const int dg = qGreen(color) - qGreen(table[i]);
        const int db = qBlue(color) - qBlue(table[i]);
        const int d = dr * dr + dg * dg + db * db;
        // Strictly less, so a later entry at the same distance doesn't replace an earlier one. The
        // largest distance, 3 x 255 x 255 = 195075, fits an int easily.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
            if (d == 0) {
                break;
            }
        }
    }
    return best;
}

namespace {

// 5 bits widened to 8 so that 31 gives 255.
int Widen5(unsigned v) {
    // The top bits are repeated below: 16 gives 128 | 4 = 132.
    return int((v << 3) | (v >> 2));
}

} // namespace

DibPixels::DibPixels(const clsDIBSection& dib) : m_dib(dib), m_bitCount(dib.GetBitCount()) {}

DibPixels::DibPixels(clsDIBSection& dib)
    : m_dib(dib), m_bits(dib.WritableBits()), m_changes(&dib.m_changes),
      m_bitCount(dib.GetBitCount()) {}

const uint8_t* DibPixels::Row(int y) const {
    return m_dib.GetRowBits(StoredRow(y));
}

int DibPixels::StoredRow(int y) const {
    return int(platform::PackedDib::StoredRow(y, m_dib.GetHeight(), false));
}

uint32_t DibPixels::RawValue(int x, int y) const {
    const uint8_t* row = Row(y);
    switch (m_bitCount) {
    case 1:
        // The leftmost pixel is the highest bit: x = 10 is bit 5 of byte 1.
        return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4:
        return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF;
    case 8:
        return row[x];
    case 16:
        // Put together byte by byte, low byte first, so the result doesn't depend on the machine's
        // byte order.
        return uint32_t(row[2 * x]) | uint32_t(row[2 * x + 1]) << 8;
    case 24:
        return uint32_t(row[3 * x]) | uint32_t(row[3 * x + 1]) << 8 |
               uint32_t(row[3 * x + 2]) << 16;
    default:
        return uint32_t(row[4 * x]) | uint32_t(row[4 * x + 1]) << 8 |
               uint32_t(row[4 * x + 2]) << 16;
    }
}

QRgb DibPixels::Read(int x, int y) const {
    const uint32_t v = RawValue(x, y);
    switch (m_bitCount) {
    case 1:
    case 4:
    case 8:
        return m_dib.m_colorTable[v] | 0xFF000000u;
    case 16:
        return qRgb(Widen5((v >> 10) & 31), Widen5((v >> 5) & 31), Widen5(v & 31));
    default:
        return qRgb(int(v >> 16) & 0xFF, int(v >> 8) & 0xFF, int(v) & 0xFF);
    }
}

uint32_t DibPixels::Encode(QRgb color) {
    if (m_bitCount <= 8) {
        // Alpha is dropped, so colours that differ only in it share one remembered index. The
        // indexes hold for the colour table as it was when they were found.
        const QRgb key = color & 0xFFFFFF;
        const auto found = m_nearest.constFind(key);
        if (found != m_nearest.constEnd()) {
            return *found;
        }
        const auto index =
            uint32_t(NearestIndex(m_dib.m_colorTable.data(), m_dib.m_colorCount, key));
        m_nearest.insert(key, index);
        return index;
    }
    if (m_bitCount == 16) {
        // The low three bits of each part are cut: (255, 128, 0) is stored as 31, 16, 0 and reads
        // back as (255, 132, 0).
        return uint32_t(qRed(color) >> 3) << 10 | uint32_t(qGreen(color) >> 3) << 5 |
               uint32_t(qBlue(color) >> 3);
    }
    return uint32_t(qBlue(color)) | uint32_t(qGreen(color)) << 8 | uint32_t(qRed(color)) << 16;
}

void DibPixels::Write(int x, int y, uint32_t value) {
    m_changes->Mark(x, y);
    // Multiplied as size_t, so the offset of a row in a large image doesn't overflow an int.
    uint8_t* row = m_bits + size_t(StoredRow(y)) * size_t(m_dib.GetRowSize());
    switch (m_bitCount) {
    case 1: {
        const auto mask = uint8_t(0x80 >> (x & 7));
        row[x >> 3] = uint8_t(value ? row[x >> 3] | mask : row[x >> 3] & ~mask);
        break;
    }
    case 4: {
        uint8_t& b = row[x >> 1];
        // Two pixels share the byte, the even x in the high half; the other pixel's half is kept.
        b = (x & 1) ? uint8_t((b & 0xF0) | (value & 0xF)) : uint8_t((b & 0x0F) | (value << 4));
        break;
    }
    case 8:
        row[x] = uint8_t(value);
        break;
    case 16:
        row[2 * x] = uint8_t(value);
        row[2 * x + 1] = uint8_t(value >> 8);
        break;
    case 24:
        row[3 * x] = uint8_t(value);
        row[3 * x + 1] = uint8_t(value >> 8);
        row[3 * x + 2] = uint8_t(value >> 16);
        break;
    default: // 32 bits: the fourth byte stays as it was
        row[4 * x] = uint8_t(value);
        row[4 * x + 1] = uint8_t(value >> 8);
        row[4 * x + 2] = uint8_t(value >> 16);
        break;
    }
}
