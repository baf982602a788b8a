#pragma once
// Colours as stored in documents: 32-bit 0x00BBGGRR. All bits set means "none"
// (no fill, no line, no transparent colour). QRgb is 0xAARRGGBB: the byte order
// differs, so always convert through these helpers.

#include <QtGui/qrgb.h>
#include <cstdint>

class QColor;

namespace platform {

using COLORREF = uint32_t;

inline constexpr COLORREF kColorNone = 0xFFFFFFFFu;

constexpr COLORREF RGB(int r, int g, int b) {
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int GetGValue(COLORREF c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int GetBValue(COLORREF c) {
    return static_cast<int>((c >> 16) & 0xFF);
}
constexpr bool IsColorNone(COLORREF c) {
    return c == kColorNone;
}

// Opaque QRgb of the colour's red, green and blue bytes (the top byte is ignored).
QRgb ToQRgb(COLORREF c);
COLORREF FromQRgb(QRgb rgb);
// The none colour converts to an invalid QColor and back.
QColor ToQColor(COLORREF c);
COLORREF FromQColor(const QColor& color);

} // namespace platform
