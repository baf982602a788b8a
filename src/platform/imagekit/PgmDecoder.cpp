#include "platform/imagekit/PgmDecoder.h"

#include "platform/imagekit/ByteReader.h"
#include "platform/imagekit/ImageBudget.h"

#include <algorithm>

namespace platform::imagekit {
namespace {

bool IsSpace(uint8_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The next decimal number, after white space and comments ('#' to the end of the line).
uint32_t ReadNumber(ByteReader& r) {
    uint8_t c = r.U8();
    while (IsSpace(c) || c == '#') {
        if (c == '#') {
            while (c != '\n' && c != '\r') {
                c = r.U8();
            }
        }
        c = r.U8();
    }
    if (c < '0' || c > '9') {
        r.Damaged("a number was expected");
    }
    uint64_t value = 0;
    while (c >= '0' && c <= '9') {
        value = value * 10 + (c - '0');
        if (value > 0xFFFFFFFFu) {
            r.Damaged("a number is too large");
        }
        if (r.AtEnd()) {
            return static_cast<uint32_t>(value);
        }
        c = r.U8();
    }
    if (!IsSpace(c)) {
        r.Damaged("a number is followed by an unexpected character");
    }
    return static_cast<uint32_t>(value);
}

} // namespace

QImage DecodePgm(const QByteArray& data, ImageBudget& budget) {
    ByteReader r(data, "PGM");
    if (r.Left() < 2 || r.U8() != 'P') {
        r.Damaged("it does not start with \"P2\" or \"P5\"");
    }
    const uint8_t kind = r.U8();
    if (kind != '2' && kind != '5') {
        r.Damaged("it does not start with \"P2\" or \"P5\"");
    }
    const uint32_t width = ReadNumber(r);
    const uint32_t height = ReadNumber(r);
    const uint32_t maxValue = ReadNumber(r);
    if (maxValue == 0 || maxValue > 65535) {
        r.Damaged("the largest grey value is out of range");
    }
    // Every value takes at least one byte (two for binary 16-bit): checked before the
    // picture is allocated.
    const bool wide = maxValue > 255;
    // Two 32-bit sizes fit an unsigned 64-bit product; the bytes a value takes divide the
    // bytes left so that the product is not multiplied again.
    if (uint64_t(width) * height > uint64_t(r.Left()) / (kind == '5' && wide ? 2 : 1)) {
        r.Damaged("the pixel data ends too early");
    }
    QImage image = budget.AllocateImage(width, height, QImage::Format_RGB32, "PGM");
    for (uint32_t y = 0; y < height; ++y) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
        for (uint32_t x = 0; x < width; ++x) {
            uint32_t v = 0;
            if (kind == '2') {
                v = ReadNumber(r);
            } else if (wide) {
                v = uint32_t(r.U8()) << 8;
                v |= r.U8();
            } else {
                v = r.U8();
            }
            const int grey = static_cast<int>(std::min(v, maxValue) * 255u / maxValue);
            out[x] = qRgb(grey, grey, grey);
        }
    }
    return image;
}

} // namespace platform::imagekit
