#pragma once
// The nearest entry of a colour table to a colour, by squared distance in RGB, ties going
// to the lowest index: FindNearestColor scans the whole table; KNearestColor gives the same
// answers faster by scanning only the entries that can be nearest to anything in the colour's
// cell (a 16 x 16 x 16 block of colours), each cell's list made when first needed.

#include <cstdint>
#include <vector>

// The index of the nearest of count RGBQUAD entries (blue, green, red, reserved) to the
// colour, each channel first clamped to 0..255; 0 when there are no entries.
uint8_t FindNearestColor(const uint8_t* table, int count, int red, int green, int blue);

class KNearestColor {
public:
    // The table (count RGBQUAD entries, at most 256) must outlive the finder.
    KNearestColor(const uint8_t* table, int count);

    uint8_t Find(uint8_t red, uint8_t green, uint8_t blue) {
        if (m_count == 0) {
            return 0;
        }
        const uint32_t cell = (uint32_t(red >> 4) << 8) | (uint32_t(green >> 4) << 4) | (blue >> 4);
        if (m_cellStart[cell] < 0) {
            BuildCell(cell);
        }
        const uint8_t* candidate = m_candidates.data() + m_cellStart[cell];
        const uint8_t* end = candidate + m_cellSize[cell];
        uint8_t result = *candidate;
        int best = INT32_MAX;
        for (; candidate != end; ++candidate) {
            const uint8_t* entry = m_table + 4 * *candidate;
            const int dr = red - entry[2], dg = green - entry[1], db = blue - entry[0];
            const int d = dr * dr + dg * dg + db * db;
            if (d < best) {
                best = d;
                result = *candidate;
            }
        }
        return result;
    }

private:
    // Lists, in index order, every entry whose nearest distance to the cell is at most the
    // smallest farthest distance of any entry: no other entry can be nearest to (or tie with
    // the nearest for) a colour in the cell.
    void BuildCell(uint32_t cell);

    const uint8_t* m_table;
    int m_count;
    std::vector<int32_t> m_cellStart; // -1 until the cell's list is made
    std::vector<uint16_t> m_cellSize;
    std::vector<uint8_t> m_candidates;
};
