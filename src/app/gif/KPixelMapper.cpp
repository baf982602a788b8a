/*
 * Default row walkers that turn each pixel format into MapRGB calls. Pixels of up to 8 bits pass
 * through MapIndex and the table given to SetSourceTable; the deeper formats call MapRGB directly.
 * Only the table's pointer is kept, so the table must outlive the walk.
 */
#include "app/gif/KPixelMapper.h"

#include "platform/ByteOrder.h"

void KPixelMapper::SetSourceTable(const uint8_t* table, int entrySize, int count) {
    m_pTable = table;
    m_nEntrySize = entrySize;
    // A null table counts as empty, so MapIndex answers black before it would read an entry.
    m_nColors = table ? count : 0;
}

void KPixelMapper::MapIndex(uint8_t index) {
    if (index >= m_nColors) {
        MapRGB(0, 0, 0);
        return;
    }
    const uint8_t* entry = m_pTable + index * m_nEntrySize;
    MapRGB(entry[2], entry[1], entry[0]);
}

void KPixelMapper::MapPacked(const uint8_t* row, int width, int bits) {
    const int perByte = 8 / bits;
    const uint8_t mask = uint8_t((1 << bits) - 1);
    for (int x = 0; x < width; ++x) {
        // With 2 bits, pixel 5 lies in byte 1 and gets shift 8 - 2 * (1 + 1) = 4.
        const int shift = 8 - bits * (x % perByte + 1);
        MapIndex(uint8_t((row[x / perByte] >> shift) & mask));
    }
}

void KPixelMapper::Map1bpp(const uint8_t* row, int width) {
    MapPacked(row, width, 1);
}

void KPixelMapper::Map2bpp(const uint8_t* row, int width) {
    MapPacked(row, width, 2);
}

void KPixelMapper::Map4bpp(const uint8_t* row, int width) {
    MapPacked(row, width, 4);
}

void KPixelMapper::Map8bpp(const uint8_t* row, int width) {
    for (int x = 0; x < width; ++x) {
        MapIndex(row[x]);
    }
}

void KPixelMapper::Map555(const uint8_t* row, int width) {
    for (int x = 0; x < width; ++x) {
        const uint16_t v = platform::U16(row + 2 * x);
        // Each 5-bit channel moves to the top of its byte with the low three bits zero, so white
        // (0x7FFF) comes out as 248, not 255.
        MapRGB(uint8_t((v >> 7) & 0xF8), uint8_t((v >> 2) & 0xF8), uint8_t((v << 3) & 0xF8));
    }
}

void KPixelMapper::Map565(const uint8_t* row, int width) {
    for (int x = 0; x < width; ++x) {
        const uint16_t v = platform::U16(row + 2 * x);
        MapRGB(uint8_t((v >> 8) & 0xF8), uint8_t((v >> 3) & 0xFC), uint8_t((v << 3) & 0xF8));
    }
}

void KPixelMapper::Map24bpp(const uint8_t* row, int width) {
    for (int x = 0; x < width; ++x, row += 3) {
        MapRGB(row[2], row[1], row[0]);
    }
}

void KPixelMapper::Map32bpp(const uint8_t* row, int width) {
    for (int x = 0; x < width; ++x, row += 4) {
        MapRGB(row[2], row[1], row[0]);
    }
}
