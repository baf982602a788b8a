#include "platform/imagekit/TgaDecoder.h"

#include "platform/ByteOrder.h"
#include "platform/imagekit/ByteReader.h"
#include "platform/imagekit/ImageBudget.h"

#include <algorithm>
#include <vector>

namespace platform::imagekit {
namespace {

// The alpha of a true-colour pixel from its attribute bits (the descriptor's count): the
// top bit of a 16-bit pixel; the low bits of the fourth byte of a 32-bit one, which become
// the top bits of the alpha (four bits 0xA give 0xA0); no attribute bits make the pixel
// opaque.
int AttributeAlpha(const uint8_t* p, int depth, int alphaBits) {
    if (alphaBits == 0) {
        return 255;
    }
    if (depth < 32) {
        return (U16(p) & 0x8000) != 0 ? 255 : 0;
    }
    if (alphaBits >= 8) {
        return p[3];
    }
    return (p[3] << (8 - alphaBits)) & 0xFF;
}

QRgb FromBytes(const uint8_t* p, int depth, bool grey, int alphaBits) {
    switch (depth) {
    case 8:
        return qRgb(p[0], p[0], p[0]);
    case 15:
    case 16: {
        if (grey) { // grey and alpha bytes
            return qRgba(p[0], p[0], p[0], p[1]);
        }
        const int v = U16(p);
        const int r = (v >> 10) & 0x1F, g = (v >> 5) & 0x1F, b = v & 0x1F;
        return qRgba(r * 255 / 31, g * 255 / 31, b * 255 / 31, AttributeAlpha(p, depth, alphaBits));
    }
    case 24:
        return qRgb(p[2], p[1], p[0]);
    default:
        return qRgba(p[2], p[1], p[0], AttributeAlpha(p, depth, alphaBits));
    }
}

} // namespace

QImage DecodeTga(const QByteArray& data, ImageBudget& budget) {
    ByteReader r(data, "TGA");
    const uint8_t idLength = r.U8();
    const uint8_t mapType = r.U8();
    const uint8_t imageType = r.U8();
    const uint16_t mapFirst = r.U16();
    const uint16_t mapLength = r.U16();
    const uint8_t mapDepth = r.U8();
    r.Skip(4); // origin on screen: not used
    const uint16_t width = r.U16();
    const uint16_t height = r.U16();
    const uint8_t depth = r.U8();
    const uint8_t descriptor = r.U8();
    const int kind = imageType & 7; // 1 colour-mapped, 2 true colour, 3 grey
    const bool rle = (imageType & 8) != 0;
    if (kind < 1 || kind > 3 || (imageType & ~0xB) != 0 || mapType > 1) {
        r.Damaged("the image type is not supported");
    }
    const bool mapped = kind == 1, grey = kind == 3;
    if ((mapped && (mapType != 1 || (depth != 8 && depth != 16))) ||
        (kind == 2 && depth != 15 && depth != 16 && depth != 24 && depth != 32) ||
        (grey && depth != 8 && depth != 16)) {
        r.Damaged("the pixel depth does not fit the image type");
    }
    const int alphaBits = descriptor & 0x0F;
    r.Skip(idLength);
    std::vector<QRgb> map;
    if (mapType == 1) {
        if (mapDepth != 15 && mapDepth != 16 && mapDepth != 24 && mapDepth != 32) {
            r.Damaged("the colour map depth is not supported");
        }
        // A 32-bit entry holds its own alpha in its fourth byte, whatever the descriptor
        // says of the pixels (which are indices).
        const int mapAlphaBits = mapDepth == 32 ? 8 : alphaBits;
        map.resize(mapLength);
        for (QRgb& c : map) {
            c = FromBytes(r.Take((mapDepth + 7) / 8), mapDepth, false, mapAlphaBits);
        }
    }
    const int bytes = (depth + 7) / 8;
    const qint64 total = qint64(width) * height;
    // A raw picture needs all its bytes; an RLE packet of at most 1 + bytes gives at
    // most 128 pixels. Both are checked before the picture is allocated.
    const qint64 reach = rle ? qint64(r.Left()) * 128 / (1 + bytes) : qint64(r.Left()) / bytes;
    if (total > reach) {
        r.Damaged("the pixel data ends too early");
    }
    QImage image = budget.AllocateImage(width, height, QImage::Format_ARGB32, "TGA");
    auto pixel = [&](const uint8_t* p) -> QRgb {
        if (!mapped) {
            return FromBytes(p, depth, grey, alphaBits);
        }
        const int index = (depth == 8 ? p[0] : U16(p)) - mapFirst;
        if (index < 0 || index >= static_cast<int>(map.size())) {
            r.Damaged("a pixel uses a colour beyond the colour map");
        }
        return map[static_cast<size_t>(index)];
    };
    // Pixels come in stored order, which packets run through regardless of rows.
    const bool rightToLeft = (descriptor & 0x10) != 0, topDown = (descriptor & 0x20) != 0;
    auto store = [&](qint64 i, QRgb c) {
        const int row = static_cast<int>(i / width), col = static_cast<int>(i % width);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(topDown ? row : height - 1 - row));
        out[rightToLeft ? width - 1 - col : col] = c;
    };
    qint64 done = 0;
    while (done < total) {
        int count = 1;
        bool run = false;
        if (rle) {
            const uint8_t head = r.U8();
            count = (head & 0x7F) + 1;
            run = (head & 0x80) != 0;
        }
        count = static_cast<int>(std::min<qint64>(count, total - done));
        const QRgb first = pixel(r.Take(bytes));
        store(done++, first);
        for (int i = 1; i < count; ++i) {
            store(done++, run ? first : pixel(r.Take(bytes)));
        }
    }
    return image;
}

} // namespace platform::imagekit
