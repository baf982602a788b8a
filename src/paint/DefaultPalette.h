#pragma once
// The paint editor's default colours: a 256-entry table of the system colours, a
// 6 x 6 x 6 colour cube and greys, and the palettes of 2, 16 and 256 colours taken from it.

#include <QtGui/qrgb.h>
#include <vector>

// The 256 entries in table order.
const std::vector<QRgb>& DefaultPaletteTable();

// The default palette for a colour count n: black and white for 1 or 2, sixteen
// entries (table 0..7, then 248..255) for 3 to 16, else the whole table.
std::vector<QRgb> CreateDefaultPalette(int n);
