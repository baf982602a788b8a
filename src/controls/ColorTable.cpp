/*
 * Builds the built-in table row by row. Rows come in three blocks of six: the block picks the red
 * of the left and right halves, the row within it picks the green, the column picks the blue, and
 * a grey ends the row.
 */
#include "controls/ColorTable.h"

#include <cstdio>

namespace {

constexpr uint8_t kLevels[] = {0xFF, 0xCC, 0x99, 0x66, 0x33, 0x00};
constexpr uint8_t kGreys[ColorTable::kRows] = {0xFF, 0xF8, 0xEE, 0xE8, 0xDD, 0xCC,
                                               0xC0, 0xAA, 0x99, 0x88, 0x80, 0x66,
                                               0x55, 0x44, 0x33, 0x22, 0x11, 0x00};

// Red of the block of rows for the left and right six columns.
constexpr uint8_t kRedLeft[3] = {0xFF, 0x66, 0x33};
constexpr uint8_t kRedRight[3] = {0xCC, 0x99, 0x00};

ColorTableEntry Entry(uint8_t red, uint8_t green, uint8_t blue) {
    ColorTableEntry entry;
    entry.red = red;
    entry.green = green;
    entry.blue = blue;
    // The longest name, such as "#ffffff 255,255,255", has 19 characters and fits with its NUL.
    std::snprintf(entry.name.data(), entry.name.size(), "#%02x%02x%02x %-d,%-d,%-d", red, green,
                  blue, red, green, blue);
    return entry;
}

} // namespace

std::vector<ColorTableEntry> ColorTable::BuiltIn() {
    std::vector<ColorTableEntry> table;
    table.reserve(kBuiltInCount);
    for (int row = 0; row < kRows; ++row) {
        const int block = row / 6;
        const int inBlock = row % 6;
        // Green falls through the block, except in the middle block, where it rises.
        const uint8_t green = block == 1 ? kLevels[5 - inBlock] : kLevels[inBlock];
        for (int column = 0; column < kColumns - 1; ++column) {
            const bool left = column < 6;
            const uint8_t red = left ? kRedLeft[block] : kRedRight[block];
            // Blue rises to 0xFF at column 5 and falls again from column 6. Row 7, column 2 lies
            // in block 1 and gets red 0x66, green kLevels[4] = 0x33 and blue kLevels[3] = 0x66, so
            // its name is "#663366 102,51,102".
            const uint8_t blue = left ? kLevels[5 - column] : kLevels[column - 6];
            table.push_back(Entry(red, green, blue));
        }
        table.push_back(Entry(kGreys[row], kGreys[row], kGreys[row]));
    }
    return table;
}
