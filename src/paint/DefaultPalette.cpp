/*
 * Builds the 256-entry table once, on first use, and cuts the smaller palettes from it by
 * position, so the order and number of its entries matter.
 */
#include "paint/DefaultPalette.h"

#include <array>

namespace {

std::vector<QRgb> BuildTable() {
    std::vector<QRgb> table = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),     qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128),   qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(192, 220, 192), qRgb(166, 202, 240),
    };
    constexpr std::array<int, 6> levels = {0, 44, 86, 135, 192, 255};
    // Red runs fastest and blue slowest. Leaving out three colours that stand elsewhere in the
    // table gives 216 - 3 = 213 entries, at 10 to 222; the greys follow at 223 to 245 and the last
    // ten at 246 to 255.
    for (int b : levels) {
        for (int g : levels) {
            for (int r : levels) {
                const QRgb c = qRgb(r, g, b);
                if (c != qRgb(0, 0, 0) && c != qRgb(192, 192, 192) && c != qRgb(0, 255, 255)) {
                    table.push_back(c);
                }
            }
        }
    }
    for (int grey : {17,  24,  30,  37,  44,  52,  60,  68,  77,  86,  95, 105,
                     114, 125, 146, 157, 168, 180, 204, 216, 229, 242, 255}) {
        table.push_back(qRgb(grey, grey, grey));
    }
    for (QRgb c : {qRgb(255, 251, 240), qRgb(160, 160, 164), qRgb(128, 128, 128), qRgb(255, 0, 0),
                   qRgb(0, 255, 0), qRgb(255, 255, 0), qRgb(0, 0, 255), qRgb(255, 0, 255),
                   qRgb(0, 255, 255), qRgb(255, 255, 255)}) {
        table.push_back(c);
    }
    return table;
}

} // namespace

const std::vector<QRgb>& DefaultPaletteTable() {
    static const std::vector<QRgb> table = BuildTable();
    return table;
}

std::vector<QRgb> CreateDefaultPalette(int n) {
    const std::vector<QRgb>& table = DefaultPaletteTable();
    if (n == 1 || n == 2) {
        return {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    }
    if (n >= 3 && n <= 16) {
        std::vector<QRgb> sixteen(table.begin(), table.begin() + 8);
        // Starts at 248, so (255, 251, 240) and (160, 160, 164) at 246 and 247 are passed over.
        sixteen.insert(sixteen.end(), table.begin() + 248, table.end());
        return sixteen;
    }
    // Zero and negative counts end here too.
    return table;
}
