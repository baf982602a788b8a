#pragma once
// The colour picker's table: entries of a colour and a name, and the built-in table of 234
// colours, 18 rows of 13: twelve columns holding every web-safe colour once and a column of
// greys from white to black.

#include "platform/Color.h"

#include <array>
#include <cstdint>
#include <vector>

struct ColorTableEntry {
    static constexpr int kNameLength = 32;

    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t reserved = 0;
    std::array<char, kNameLength> name{}; // NUL-terminated

    // The first four bytes as a little-endian word.
    platform::COLORREF Color() const { return platform::RGB(red, green, blue); }
};

static_assert(sizeof(ColorTableEntry) == 36);

class ColorTable {
public:
    static constexpr int kRows = 18;
    static constexpr int kColumns = 13;
    static constexpr int kBuiltInCount = kRows * kColumns;

    // The built-in table, each entry named "#rrggbb r,g,b".
    static std::vector<ColorTableEntry> BuiltIn();
};
