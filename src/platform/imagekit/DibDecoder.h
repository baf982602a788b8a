#pragma once
// Windows bitmaps: BMP files (.bmp, .dib, .rle) and packed DIBs (a header, a colour
// table and the pixel bits), with every header of the format (OS/2 1.x and 2.x, 40,
// 52, 56, 108 and 124 bytes), 1 to 32 bits per pixel, RLE4, RLE8, bit fields,
// bottom-up and top-down rows, and embedded JPEG or PNG data.

#include <QByteArray>
#include <QImage>
#include <cstddef>

namespace platform::imagekit {

class ImageBudget;

// A BMP file image (file header, DIB). RGB32, or ARGB32 when the bit fields give
// an alpha mask. ImageKitError when it cannot be decoded.
QImage DecodeBmp(const QByteArray& data, ImageBudget& budget);

// A packed DIB starting at offset in data; its bits follow the colour table.
QImage DecodePackedDib(const QByteArray& data, ImageBudget& budget, size_t offset = 0);

// The image inside an icon or cursor: a DIB of twice the picture's height, the colour
// bits followed by a 1-bit AND mask (set bits are transparent). A 32-bit picture with
// any alpha takes its alpha from the fourth byte. Always ARGB32.
QImage DecodeIconDib(const QByteArray& data, size_t offset, size_t size, ImageBudget& budget);

} // namespace platform::imagekit
