#pragma once
// A visitor of the pixels of a bitmap: an image (KImage) walks its rows in memory order
// and hands each row to the walker of its pixel format, which turns every pixel into a
// colour (MapRGB) or a colour-table index (MapIndex). The mappers of this program only read:
// the walkers never write back into the source.

#include "platform/ByteOrder.h"

#include <cstdint>

class KPixelMapper {
public:
    KPixelMapper() = default;
    KPixelMapper(const KPixelMapper&) = default;
    KPixelMapper& operator=(const KPixelMapper&) = default;
    virtual ~KPixelMapper() = default;

    // One pixel's colour.
    virtual void MapRGB(uint8_t red, uint8_t green, uint8_t blue) = 0;
    // One pixel's index into the source colour table: the entry's colour goes to MapRGB.
    // An index beyond the table reads as black.
    virtual void MapIndex(uint8_t index);
    // Called before each row; false stops the walk.
    virtual bool StartLine(int /*line*/) { return true; }

    // The walkers of one row of width pixels, one per pixel format.
    virtual void Map1bpp(const uint8_t* row, int width);
    virtual void Map2bpp(const uint8_t* row, int width);
    virtual void Map4bpp(const uint8_t* row, int width);
    virtual void Map8bpp(const uint8_t* row, int width);
    virtual void Map555(const uint8_t* row, int width);
    virtual void Map565(const uint8_t* row, int width);
    virtual void Map24bpp(const uint8_t* row, int width);
    virtual void Map32bpp(const uint8_t* row, int width);

    // The source colour table: entries of entrySize bytes (3 or 4; blue, green, red first).
    void SetSourceTable(const uint8_t* table, int entrySize, int count);

protected:
    // The colour (0xRRGGBB) of a pixel of 3 or 4 bytes, blue, green, red first.
    template <int Bytes> static uint32_t PixelColor(const uint8_t* pixel) {
        if constexpr (Bytes == 4) {
            return platform::U32(pixel) & 0x00FFFFFFu;
        } else {
            return (uint32_t(pixel[2]) << 16) | (uint32_t(pixel[1]) << 8) | pixel[0];
        }
    }

    // Walks the pixels of 1, 2 or 4 bits, most significant bits first.
    void MapPacked(const uint8_t* row, int width, int bits);

    const uint8_t* m_pTable = nullptr;
    int m_nEntrySize = 4;
    int m_nColors = 0;
};
