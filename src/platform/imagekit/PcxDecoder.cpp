/*
 * Turns a PCX file held in memory into a 32-bit image. The 128-byte header is read in field order
 * and checked, and the claimed size is weighed against the bytes present before the budget is
 * asked for the image. A palette is then filled, and the pixel data is unpacked one picture line
 * at a time into a buffer holding that line's planes one after another. Each buffer becomes one
 * row, either as direct colour or through palette indexes.
 */
#include "platform/imagekit/PcxDecoder.h"

#include "platform/imagekit/ByteReader.h"
#include "platform/imagekit/ImageBudget.h"

#include <vector>

namespace platform::imagekit {

QImage DecodePcx(const QByteArray& data, ImageBudget& budget) {
    ByteReader r(data, "PCX");
    // The length is tested first, so the header fields below lie within the data.
    if (r.Left() < 128 || r.U8() != 0x0A) {
        r.Damaged("it does not start with a PCX header");
    }
    r.Skip(1); // version
    const uint8_t encoding = r.U8();
    const int bits = r.U8();
    const int xMin = r.U16(), yMin = r.U16(), xMax = r.U16(), yMax = r.U16();
    r.Skip(4); // resolution
    const uint8_t* headerPalette = r.Take(48);
    r.Skip(1);
    const int planes = r.U8();
    const int bytesPerLine = r.U16();
    if (encoding > 1) {
        r.Damaged("the encoding is not supported");
    }
    // For these combinations an index has at most 8 bits, or 4 when a plane has fewer than 8, so
    // it stays inside the 256 palette entries.
    const bool supported = (bits == 1 && planes >= 1 && planes <= 4) ||
                           ((bits == 2 || bits == 4) && planes == 1) ||
                           (bits == 8 && (planes == 1 || planes == 3 || planes == 4));
    if (!supported) {
        r.Damaged("the bit and plane counts are not supported");
    }
    if (xMax < xMin || yMax < yMin) {
        r.Damaged("the picture has no pixels");
    }
    // Both corners belong to the picture: xMin 0 and xMax 639 give 640 columns.
    const int width = xMax - xMin + 1, height = yMax - yMin + 1;
    // Keeps the pixel loop inside each plane's part of the line. Ten pixels of 1 bit need two
    // bytes: one byte gives 8 < 10 and is refused.
    if (bytesPerLine == 0 || qint64(bytesPerLine) * 8 < qint64(width) * bits) {
        r.Damaged("the line length is too small for the width");
    }
    // A two-byte run gives at most 63 bytes: more lines than that cannot be in the file.
    const qint64 lineBytes = qint64(bytesPerLine) * planes;
    const qint64 reach = encoding == 1 ? qint64(r.Left()) * 32 : qint64(r.Left());
    if (lineBytes * height > reach + 128 * 32) {
        r.Damaged("the pixel data ends too early");
    }
    QImage image = budget.AllocateImage(
        width, height, bits == 8 && planes == 4 ? QImage::Format_ARGB32 : QImage::Format_RGB32,
        "PCX");

    // The colours: a 256-colour table after the pixels for 8-bit pictures (grey when
    // the file has none), two-colour black and white, else the header's 16 colours.
    std::vector<QRgb> palette(256);
    for (int i = 0; i < 256; ++i) {
        palette[static_cast<size_t>(i)] = qRgb(i, i, i);
    }
    if (bits == 8 && planes == 1) {
        // The table is 768 bytes at the very end, with its 0x0C marker just before it.
        if (r.Size() >= 128 + 769 && r.Data()[r.Size() - 769] == 0x0C) {
            const uint8_t* p = r.Data() + r.Size() - 768;
            for (int i = 0; i < 256; ++i) {
                palette[static_cast<size_t>(i)] = qRgb(p[3 * i], p[3 * i + 1], p[3 * i + 2]);
            }
        }
    } else if (bits == 1 && planes == 1) {
        palette[0] = qRgb(0, 0, 0);
        palette[1] = qRgb(255, 255, 255);
    } else if (bits * planes <= 4) {
        for (int i = 0; i < 16; ++i) {
            const uint8_t* p = headerPalette + 3 * i;
            palette[static_cast<size_t>(i)] = qRgb(p[0], p[1], p[2]);
        }
    }

    // The fields read above stop short of the header's end, so the position is set to the first
    // pixel byte.
    r.Seek(128);
    std::vector<uint8_t> line(static_cast<size_t>(lineBytes));
    uint8_t runValue = 0;
    int runLeft = 0; // a run may continue into the next line
    for (int y = 0; y < height; ++y) {
        size_t i = 0;
        while (i < line.size()) {
            if (encoding == 0) {
                line[i++] = r.U8();
                continue;
            }
            if (runLeft == 0) { // an empty run (0xC0) holds no byte
                const uint8_t b = r.U8();
                const bool run = (b & 0xC0) == 0xC0;
                // The byte 0xC5 followed by 0x11 gives five bytes of 0x11, while a byte below 0xC0
                // is its own value, once.
                runLeft = run ? b & 0x3F : 1;
                runValue = run ? r.U8() : b;
                continue;
            }
            line[i++] = runValue;
            --runLeft;
        }
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if (bits == 8 && planes >= 3) {
                const int a = planes == 4 ? line[size_t(3 * bytesPerLine + x)] : 255;
                out[x] = qRgba(line[size_t(x)], line[size_t(bytesPerLine + x)],
                               line[size_t(2 * bytesPerLine + x)], a);
                continue;
            }
            unsigned index = 0;
            for (int p = 0; p < planes; ++p) {
                const qint64 bit = qint64(x) * bits;
                const unsigned byte = line[size_t(p * bytesPerLine + bit / 8)];
                // Leftmost pixels sit in the highest bits. With 2 bits and x = 5, bit is 10: byte
                // 1, shifted right by 4, masked with 3.
                const unsigned value = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                // Plane 0 supplies the lowest bit: four 1-bit planes holding 1, 0, 1, 0 give index
                // 5.
                index |= value << (p * bits);
            }
            out[x] = palette[index];
        }
    }
    return image;
}

} // namespace platform::imagekit
